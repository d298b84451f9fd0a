/*
 * Draws the gallery scene in an offscreen renderer, compares a saved screenshot with a stored
 * picture, then scrolls the scene's list and looks for the wanted row among its live cells. The
 * engine state, asset folders and renderer have to be set up before the scene loads, and the last
 * lines take down the engine, renderer and fonts so that a later test in the same process does not
 * inherit them.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/input/EventSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextureCache.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/RecyclingListView.h"
#include "screens/gallery/GalleryScene.h"
#include "tests/support/PictureCompare.h"

// The gallery drawn headless, held against its reference picture; its list scrolls.
TEST(GalleryTest, DrawsEveryWidgetAndItsThousandRowListScrolls) {
  engine::Engine::Reset();
  engine::EventSystem::Reset();
  engine::TextureCache::SetRoot(LANESONG_SOURCE_DIR "/assets");
  engine::FontLibrary::SetFolder(LANESONG_SOURCE_DIR "/assets/fonts");
  ASSERT_TRUE(engine::Renderer::OpenOffscreen(540, 960));
  engine::RenderSystem::Install();
  game::GalleryScene::Register();
  // Capture starts before the load so that errors logged while the scene is being built are
  // counted too.
  engine::LogCapture log;
  ASSERT_TRUE(engine::SceneManager::LoadSceneImmediate(game::GalleryScene::kName));
  // Fixed time steps, a sixth of a second in total, keep the picture independent of how fast the
  // machine runs.
  for (int i = 0; i < 10; ++i) engine::Engine::Step(1.0 / 60.0);
  const std::string shot = LANESONG_BINARY_DIR "/gallery.png";
  ASSERT_TRUE(engine::Renderer::SaveScreenshot(shot));
  const auto compared =
      testsupport::ComparePictures(shot, LANESONG_SOURCE_DIR "/tests/screens/gallery/pictures/gallery.png");
  EXPECT_TRUE(compared.matches) << compared.message;
  EXPECT_EQ(log.Count("", engine::LogLevel::Error), 0);  // every picture and font was found

  auto* list = engine::GameObject::Find("Canvas/List")->GetComponent<engine::RecyclingListView>();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->numberOfCells(), 1000);
  list->ScrollToIndex(500);
  // The frame after the scroll lets the list bind row 500 to a cell before the cells are read.
  engine::Engine::Step(1.0 / 60.0);
  bool rowShown = false;
  for (auto* cell : list->activeCells()) rowShown = rowShown || cell->dataIndex == 500;
  EXPECT_TRUE(rowShown);

  engine::Engine::Reset();
  engine::RenderSystem::Uninstall();
  engine::Renderer::Close();
  engine::FontLibrary::Clear();
}
