// driver_threads.h - one core each for a software GL driver's rasteriser threads.
//
// Mesa's software rasteriser (llvmpipe) splits each frame's tiles between its worker threads,
// woken together when a frame is flushed. Woken at the same moment, both were often queued on
// one core while the other sat idle, and the scheduler left them so for the whole frame: that
// frame took twice as long (a driving run's slow frames, measured with bench/frame_trace.h:
// the rasterisers' run time unchanged, as long again spent waiting for a core). Giving each
// worker a core of its own among those the process may use stops it; the game's own threads
// keep every core. Nothing is done for a driver without such threads (a real GPU) or where
// the system has no per-thread affinity (the browser).
#pragma once

namespace platform {

// --- After the GL context is made -------------------------------------------------------------
// Puts each of this process's rasteriser threads ("llvmpipe-N") on one core of the process's
// allowed set, in N's order, when that set has as many cores as workers or one more (the
// workers and the game's own thread fill it); how many were placed. 0 and nothing changed
// when none is found, when they outnumber the cores (one each cannot be had) or when spare
// cores are left over (a woken worker finds an idle one).
int spreadRasteriserThreads();

}  // namespace platform
