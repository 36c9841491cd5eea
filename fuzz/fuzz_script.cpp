// Fuzzes the script reader: any text is a script, parsed and checked as a run would.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "script/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> errors;
  runner::Script script = runner::parseScript(text, "fuzz.script", errors);
  runner::checkSceneNames(script, [](const std::string& name) { return name == "MainMenu" || name == "GamePlay"; },
                          errors);
  return 0;
}
