// windowed_shot.h - runs the game program (OFFROAD_RUNNER) in a window drawn off screen, on a
// script, and reads the pictures its `shot` lines write back as RGB bytes.
//
// Each WindowedShot owns a fresh temporary folder (removed when it goes) for the script, the
// program's stderr and the pictures. A run that ends with status 1 saying "cannot start the
// window" had no GL: the test ends with GL_UNAVAILABLE() (gl_required.h), as a window test does.
//
//   windowed_shot::WindowedShot shots("scene-shot");
//   const auto r = shots.run({.script = "frames 20\nshot " + shots.shotFile() + "\n",
//                             .args = {"--scene", "GamePlay", "--prefs", ":memory:", "--screen", "320x180"}});
//   if (r.noGl) GL_UNAVAILABLE() << r.errors;
//   ASSERT_EQ(r.status, 0) << r.errors;
//   ... r.picture.at(0.5f, 0.1f) ...
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace windowed_shot {

// One pixel, each channel 0..255.
struct Rgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// A picture as RGB bytes, top row first; empty (not loaded) when the file was no PNG.
struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;

  bool loaded() const { return !rgb.empty(); }
  // The pixel in column x, row y (both inside the picture).
  Rgb pixel(int x, int y) const {
    const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return {p[0], p[1], p[2]};
  }
  // The pixel at (fx, fy) in 0..1 of the picture from its top-left corner; 1 is the last one.
  Rgb at(float fx, float fy) const {
    return pixel(static_cast<int>(fx * (width - 1)), static_cast<int>(fy * (height - 1)));
  }
};

// Reads a PNG as RGB; an empty Picture when there is none or it does not decode.
inline Picture loadPicture(const std::filesystem::path& file) {
  Picture p;
  int w = 0, h = 0, n = 0;
  if (unsigned char* data = stbi_load(file.string().c_str(), &w, &h, &n, 3)) {
    p.width = w;
    p.height = h;
    p.rgb.assign(data, data + static_cast<size_t>(w) * h * 3);
    stbi_image_free(data);
  }
  return p;
}

// The game program ctest names, or null when the test runs outside ctest.
inline const char* runner() { return std::getenv("OFFROAD_RUNNER"); }

// How to start the program. `env` comes first after env(1) (e.g. "DISPLAY=:0", or "-u" "DISPLAY"),
// then SDL is told to draw off screen with no sound device.
struct Launch {
  std::string script;             // written to the folder and passed as --script; none when empty
  std::vector<std::string> args;  // the program's other options
  std::vector<std::string> env;
};

// What a run left: its exit status (-1 when it did not exit, or without OFFROAD_RUNNER), its
// stderr, whether it failed for want of GL, and the picture in shotFile() when it wrote one.
struct ShotRun {
  int status = -1;
  std::string errors;
  bool noGl = false;
  Picture picture;
};

// A run's folder and the runs in it. Not copyable: the folder is removed once, with the object.
class WindowedShot {
 public:
  // The folder is offroad-<name>-<pid> in the system's temporary folder, emptied first.
  explicit WindowedShot(const std::string& name)
      : folder_(std::filesystem::temp_directory_path() / ("offroad-" + name + "-" + std::to_string(getpid()))) {
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  ~WindowedShot() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  WindowedShot(const WindowedShot&) = delete;
  WindowedShot& operator=(const WindowedShot&) = delete;

  const std::filesystem::path& folder() const { return folder_; }
  // A file in the folder, as the text a script or an option names it by.
  std::string path(const std::string& file) const { return (folder_ / file).string(); }
  // The picture a run reads back into ShotRun::picture.
  std::string shotFile() const { return path("shot.png"); }
  // Any other picture a script wrote in the folder.
  Picture picture(const std::string& file) const { return loadPicture(folder_ / file); }

  // Runs the program as `launch` says and waits for it. Each run replaces the last one's script,
  // stderr and shotFile(); other files in the folder stay.
  ShotRun run(const Launch& launch) const {
    ShotRun r;
    const char* program = runner();
    if (!program) {
      r.errors = "OFFROAD_RUNNER is not set (run through ctest)";
      return r;
    }
    std::filesystem::remove(folder_ / "shot.png");
    std::string cmd = "env";
    for (const std::string& e : launch.env) cmd += " " + quote(e);
    cmd += " SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + quote(program);
    for (const std::string& a : launch.args) cmd += " " + quote(a);
    if (!launch.script.empty()) {
      std::ofstream(folder_ / "s.script", std::ios::binary) << launch.script;
      cmd += " --script " + quote(path("s.script"));
    }
    const std::filesystem::path err = folder_ / "stderr.txt";
    cmd += " 2>" + quote(err.string());
    const int raw = std::system(cmd.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(err, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    r.errors = text.str();
    r.noGl = r.status == 1 && r.errors.find("cannot start the window") != std::string::npos;
    r.picture = loadPicture(folder_ / "shot.png");
    return r;
  }

 private:
  // One shell word, whatever it holds.
  static std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
  }

  std::filesystem::path folder_;
};

}  // namespace windowed_shot
