// run_script.h - reading a run's --script before its first frame, the same for the headless
// and the windowed run: the whole script is checked up front (its grammar, and every scene it
// loads exists in the run's scene folder), so a bad line stops the run before anything plays.
#pragma once
#include <ostream>

#include "run/command_line.h"
#include "script/script.h"

namespace runner {

// Fills `script` from options.script (nothing to do when no script is given). On a fault it
// writes every problem and a closing line to `errors` and returns false; nothing has run then.
bool readRunScript(const Options& options, std::ostream& errors, Script& script);

}  // namespace runner
