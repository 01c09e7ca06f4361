#pragma once
// What the hero camera read of the player in the current frame; rewritten every frame.

#include "platform/core/TypeOf.h"

namespace game {

struct CamInput {
  static constexpr const char* kTypeName = "CamInput";
  static void Describe(engine::ClassBuilder<CamInput>& c) {
    c.Field("mX", &CamInput::mX).Doc("horizontal look of this frame: the look area's x drag / 10");
    c.Field("mSW", &CamInput::mSW).Doc("scroll-wheel axis of this frame");
    c.Field("doFPS", &CamInput::doFPS).Doc("key \"1\" went down");
    c.Field("do3rdP", &CamInput::do3rdP).Doc("key \"3\" went down");
    c.Field("doOrbit", &CamInput::doOrbit).Doc("key \"2\" went down");
    c.Field("doLShift", &CamInput::doLShift).Doc("left shift is held");
  }

  float mX = 0;
  float mSW = 0;
  bool doFPS = false;
  bool do3rdP = false;
  bool doOrbit = false;
  bool doLShift = false;
};

}  // namespace game
