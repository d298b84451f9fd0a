#pragma once
// A clean engine with a 540 x 960 offscreen surface and one root canvas, for UI tests.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/EventSystem.h"
#include "platform/input/InputSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenManager.h"
#include "platform/ui/UIFactory.h"
#include "tests/support/CleanEngineTest.h"

class UiFixture : public testsupport::CleanEngineTest {
 protected:
  void SetUp() override {
    CleanEngineTest::SetUp();
    engine::FontLibrary::SetFolder(LANESONG_SOURCE_DIR "/assets/fonts");
    ASSERT_TRUE(engine::Renderer::OpenOffscreen(540, 960));
    canvas = engine::UIFactory::CreateCanvas("Canvas");
  }
  void TearDown() override {
    engine::Engine::Reset();
    engine::RenderSystem::Uninstall();
    engine::Renderer::Close();
    engine::FontLibrary::Clear();
  }
  // A rectangle placed by its centre, in canvas units (the canvas is 1080 x 1920 here).
  engine::RectTransform* Box(const std::string& name, engine::Vector2 centre, engine::Vector2 size,
                             engine::Transform* parent = nullptr) {
    engine::RectTransform* rt = engine::UIFactory::CreateRect(name, parent ? parent : &canvas->transform());
    rt->Place({0.0f, 0.0f}, {0.5f, 0.5f}, centre, size);
    return rt;
  }
  // Canvas units to screen pixels (half a pixel per unit, y flipped).
  static engine::Vector2 ScreenPoint(engine::Vector2 canvasPoint) {
    return {canvasPoint.x * 0.5f, 960.0f - canvasPoint.y * 0.5f};
  }

  engine::GameObject* canvas = nullptr;
};
