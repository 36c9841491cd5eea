// typewriter.h - typeforMenu: types LevelStatement into the Text on its own object, one
// 16-bit text unit per `delay` seconds of wall-clock time, with a typing sound.
//
// Every activation starts again from an empty text; deactivation ends the typing. The sound
// stops one `delay` after the whole text shows, (length + 1) x delay after activation.
#pragma once
#include <string>

#include "engine/component.h"
#include "engine/refs.h"
#include "engine/task.h"
#include "platform/audio/audio_source.h"

class typeforMenu : public eng::Component {
 public:
  float delay = 0.1f;
  std::string LevelStatement;
  eng::CompRef<platform::AudioSource> TypingSound;

  void onEnable() override;
  eng::Task ShowText(std::string CurrentStatement);

  const std::string& typedSoFar() const { return currentText; }

 private:
  std::string currentText;
};
