// run_trace.cpp - the run's trace, first and last.
#include "run/run_trace.h"

#include <ostream>

#include "engine/trace.h"

namespace runner {

bool openRunTrace(const std::string& path, std::ostream& errors) {
  if (eng::trace().open(path)) return true;
  errors << "offroad: --trace " << path << ": cannot write the trace file\n";
  return false;
}

int endRun(int status) {
  eng::trace().event("runEnd", {{"status", status}});
  eng::trace().close();
  return status;
}

}  // namespace runner
