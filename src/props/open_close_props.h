// open_close_props.h - the six open/close prop kinds of the walk-through scene. Each is its own
// component type with its own animator field; kOpenClosePropKinds lists their names, states and
// log lines in one table.
#pragma once
#include <array>

#include "engine/refs.h"
#include "platform/anim/animation.h"
#include "props/open_close_prop.h"

// Row order matters: the constructors below and the registrations in open_close_props.cpp pick
// rows by number, so a row moved or inserted has to be matched in both. Each row follows the
// member order of OpenClosePropKind.
inline constexpr std::array<OpenClosePropKind, 6> kOpenClosePropKinds = {{
    {"BlindOpenClose", "Blinds", "BlindOpen", "you are Opening the blinds", "BlindClose", "you are Closing the blinds"},
    {"FlipBox", "FlipOpenClose", "FlipOpen", "you are Opening", "FlipClose", "you are Closing"},
    {"openclosesecuritybox", "openandcloseSB", "Opening", "you are opening the door", "Closing",
     "you are closing the door"},
    {"openclosesejail", "openandclosejail", "Openingjail", "you are opening the door", "Closingjail",
     "you are closing the door"},
    {"opencloseslide", "openandcloseslide", "OpeningS", "you are opening the door", "ClosingS",
     "you are closing the door"},
    // The curtain's first click closes it (as authored); its flag still reads true afterwards.
    {"ShowerCurtainOC", "ShowerCurtain", "SCC", "you are Closing", "SCO", "you are Opening"},
}};

// The pattern of all six classes: the constructor hands the base its table row, and animator()
// lets the base reach a field that only the derived class has. With `open` false a click plays
// BlindOpen, and the click after that plays BlindClose.
class BlindOpenClose final : public OpenCloseProp {
 public:
  eng::CompRef<platform::Animator> Blinds;
  // The base keeps a reference to the row, not a copy, so the row must outlive the component; an
  // element of this table does, because the table lasts as long as the program.
  BlindOpenClose() : OpenCloseProp(kOpenClosePropKinds[0]) {}

 protected:
  platform::Animator* animator() const override { return Blinds.get(); }
};

class FlipBox final : public OpenCloseProp {
 public:
  eng::CompRef<platform::Animator> FlipOpenClose;
  FlipBox() : OpenCloseProp(kOpenClosePropKinds[1]) {}

 protected:
  platform::Animator* animator() const override { return FlipOpenClose.get(); }
};

// Its log lines are the same as those of rows 3 and 4, so only the state names (Opening,
// Openingjail, OpeningS) tell these three kinds apart.
class openclosesecuritybox final : public OpenCloseProp {
 public:
  eng::CompRef<platform::Animator> openandcloseSB;
  openclosesecuritybox() : OpenCloseProp(kOpenClosePropKinds[2]) {}

 protected:
  platform::Animator* animator() const override { return openandcloseSB.get(); }
};

class openclosesejail final : public OpenCloseProp {
 public:
  eng::CompRef<platform::Animator> openandclosejail;
  openclosesejail() : OpenCloseProp(kOpenClosePropKinds[3]) {}

 protected:
  platform::Animator* animator() const override { return openandclosejail.get(); }
};

class opencloseslide final : public OpenCloseProp {
 public:
  eng::CompRef<platform::Animator> openandcloseslide;
  opencloseslide() : OpenCloseProp(kOpenClosePropKinds[4]) {}

 protected:
  platform::Animator* animator() const override { return openandcloseslide.get(); }
};

// Code that reads `open` on this kind must take it the other way round: it is true after the click
// that plays SCC and false again after the one that plays SCO.
class ShowerCurtainOC final : public OpenCloseProp {
 public:
  eng::CompRef<platform::Animator> ShowerCurtain;
  ShowerCurtainOC() : OpenCloseProp(kOpenClosePropKinds[5]) {}

 protected:
  platform::Animator* animator() const override { return ShowerCurtain.get(); }
};
