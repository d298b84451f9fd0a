#pragma once

// The base of UI and screen tests: every test starts on an engine with no objects, no pointer or key
// state, no focus and no screen stack left from the test before, and steps it frame by frame.

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/input/EventSystem.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/ScreenManager.h"

namespace testsupport {

class CleanEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::EventSystem::Reset();
    engine::InputSystem::Reset();
    engine::ScreenManager::Reset();
  }
  // Steps `frames` frames of 1/60 s.
  static void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine::Engine::Step(1.0 / 60.0);
  }
};

}  // namespace testsupport
