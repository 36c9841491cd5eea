// typewriter.h - typeforMenu: types LevelStatement into the Text on its own object at one
// 16-bit text unit per `delay` seconds of wall-clock time, with a typing sound.
//
// The text shown goes by the time since activation, not by frames: after t seconds it holds
// floor(t / delay) units at any frame rate, so a slow frame shows several new letters at once
// instead of the typing slowing down with the frame rate. Every activation starts again from
// an empty text; deactivation ends the typing. The sound stops once (length + 1) x delay has
// passed since activation, one `delay` after the whole text shows. A `delay` that is not above
// 0 (or not a number) shows the whole text at once and stops the sound on the next frame.
// The Text is told the whole statement (Text::finalText), so each letter appears where it stays.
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
