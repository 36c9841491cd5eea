// Fuzzes the settings reader: any text as settings/game.json.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/game_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> errors;
  frame::GameSettings::parse(text, "game.json", errors);
  return 0;
}
