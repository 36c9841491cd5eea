// frame_trace.h - a windowed run's figures frame by frame, written as a CSV table: where each
// frame's main-thread wall time went (window_options.h FrameFigures), the main thread's CPU
// time, the physics steps it ran, the particles alive, the process's minor page faults and
// the interval to the next frame's start. For finding what the slow frames have in common;
// the benchmark writes one when OFFROAD_FRAME_TRACE names a folder.
#pragma once
#include <dirent.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <time.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/physics/physics_world.h"
#include "platform/render/world_effects.h"
#include "platform/window/window_options.h"

namespace bench {

class FrameTrace {
 public:
  // After each present: the figures and the counters read now.
  void add(const platform::WindowOptions::FrameFigures& f) {
    Row r;
    r.f = f;
    timespec cpu{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    r.threadCpu = static_cast<double>(cpu.tv_sec) + static_cast<double>(cpu.tv_nsec) * 1e-9;
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    r.minorFaults = use.ru_minflt;
    const platform::PhysicsWorld* physics = platform::PhysicsWorld::current();
    r.physicsSteps = physics ? physics->stepCount() : 0;
    r.particles = platform::worldEffects().particles.live().size();
    readOtherThreads(r.othersRun, r.othersWait);
    rows_.push_back(r);
  }

  // One line a frame; `intervals[i]` is the time from frame i + 1's start to the next's, as
  // the windowed run records them. Counters are this frame's increase. False when the file
  // cannot be written.
  bool write(const std::string& path, const std::vector<double>& intervals) const {
    FILE* out = std::fopen(path.c_str(), "w");
    if (!out) return false;
    std::fprintf(out,
                 "frame,interval_ms,busy_ms,cpu_ms,events_ms,input_ms,starts_ms,physics_ms,steps,updates_ms,"
                 "sequences_ms,render_ms,fence_wait_ms,scene_ms,gather_ms,ui_ms,end_ms,present_ms,gpu_before_ms,"
                 "scale,draw_calls,triangles,particles,minor_faults,others_run_ms,others_queued_ms\n");
    for (size_t i = 0; i < rows_.size(); ++i) {
      const Row& r = rows_[i];
      const Row* before = i > 0 ? &rows_[i - 1] : nullptr;
      const platform::WindowOptions::FrameFigures& f = r.f;
      std::fprintf(out,
                   "%zu,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%llu,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%d,"
                   "%lld,%zu,%ld,%.3f,%.3f\n",
                   i + 1, i < intervals.size() ? intervals[i] * 1e3 : 0.0, f.seconds * 1e3,
                   before ? (r.threadCpu - before->threadCpu) * 1e3 : 0.0, f.events * 1e3, f.input * 1e3,
                   f.starts * 1e3, f.physics * 1e3, before ? r.physicsSteps - before->physicsSteps : 0ull,
                   f.updates * 1e3, f.sequences * 1e3, f.render * 1e3, f.fenceWait * 1e3, f.scene * 1e3,
                   f.gather * 1e3, f.ui * 1e3, f.endOfFrame * 1e3, f.present * 1e3, f.gpuBefore * 1e3,
                   static_cast<double>(f.sceneScale), f.drawCalls, static_cast<long long>(f.triangles), r.particles,
                   before ? r.minorFaults - before->minorFaults : 0L,
                   before ? (r.othersRun - before->othersRun) * 1e3 : 0.0,
                   before ? (r.othersWait - before->othersWait) * 1e3 : 0.0);
    }
    return std::fclose(out) == 0;
  }

 private:
  // The run time and the time waiting for a core of every thread but this one (the GL
  // driver's rasterisers among them), from the kernel's schedstat; zeros where there is none.
  static void readOtherThreads(double& run, double& wait) {
    run = wait = 0;
    const std::string self = std::to_string(static_cast<long>(syscall(SYS_gettid)));
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks) return;
    while (const dirent* e = readdir(tasks)) {
      if (e->d_name[0] == '.' || self == e->d_name) continue;
      FILE* f = std::fopen(("/proc/self/task/" + std::string(e->d_name) + "/schedstat").c_str(), "r");
      if (!f) continue;
      unsigned long long ran = 0, waited = 0;
      if (std::fscanf(f, "%llu %llu", &ran, &waited) == 2) run += static_cast<double>(ran) * 1e-9, wait += static_cast<double>(waited) * 1e-9;
      std::fclose(f);
    }
    closedir(tasks);
  }

  struct Row {
    double othersRun = 0, othersWait = 0;
    platform::WindowOptions::FrameFigures f;
    double threadCpu = 0;
    long minorFaults = 0;
    unsigned long long physicsSteps = 0;
    size_t particles = 0;
  };
  std::vector<Row> rows_;
};

}  // namespace bench
