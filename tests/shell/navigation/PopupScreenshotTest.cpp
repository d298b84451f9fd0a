/*
 * Draws a popup over a filled screen into an offscreen target and compares the result with a
 * stored picture. BuildScreen makes the camera and the list, while BuildConfirm is handed over as
 * a template and runs when the controller opens the popup. Both take their rounded shapes from the
 * same two helpers. The test steps past the zoom before saving, so that the picture shows a state
 * at rest. A change to any size, colour or text here also calls for a new reference picture.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/TextureCache.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIFactory.h"
#include "shell/navigation/Controller.h"
#include "shell/navigation/PopupController.h"
#include "shell/navigation/PopupTemplates.h"
#include "shell/navigation/ZoomAnimation.h"
#include "tests/support/PictureCompare.h"

namespace {

using engine::Color;
using engine::UIFactory;

// A border of 40 on each side of 120 leaves a middle of 40. When drawn sliced, the corners keep
// their shape and only the parts between them stretch.
std::shared_ptr<engine::Sprite> Rounded() {
  auto s = engine::Sprite::FromResource("Art/UI/rounded", {120, 120});
  s->border = {40, 40, 40, 40};
  return s;
}

engine::Image* Panel(const std::string& name, engine::Transform* parent, Color color) {
  engine::Image* image = UIFactory::CreateImage(name, parent, color, Rounded());
  // The sprite's border has no effect until the image is sliced; a simple image would stretch the
  // corners along with a row of 1000 by 220.
  image->type = engine::Image::Type::Sliced;
  return image;
}

// A song list to put the popup over.
void BuildScreen() {
  engine::GameObject::Create("Camera")->AddComponent<engine::Camera>()->backgroundColor =
      Color::FromRgb(0xf4f1ea);
  engine::GameObject* canvas = UIFactory::CreateCanvas("Screen");
  engine::Text* title =
      UIFactory::CreateText("Title", &canvas->transform(), "<b>Songs</b>", 72, Color::FromRgb(0x20232b));
  title->rectTransform()->Place({0.5f, 1}, {0.5f, 1}, {0, -60}, {1000, 100});
  // The accented letters put characters outside ASCII into the picture as well.
  const char* songs[] = {"Für Elise",   "Canon in D",       "Clair de Lune",
                         "River Flows", "Gymnopédie No. 1", "Nocturne"};
  // Rows are 220 high and 250 apart, which leaves gaps of 30. The six rows start at -200, -450 and
  // so on down to -1450.
  float y = -200;
  for (const char* song : songs) {
    engine::Image* row = Panel("Row", &canvas->transform(), Color::White());
    row->rectTransform()->Place({0.5f, 1}, {0.5f, 1}, {0, y}, {1000, 220});
    engine::Text* name = UIFactory::CreateText("Name", &row->transform(), song, 52, Color::FromRgb(0x20232b),
                                               engine::TextAnchor::MiddleLeft);
    // The 300 kept free beside the name is for the button, which is 220 wide and set in by 40, so
    // 260 in all.
    name->rectTransform()->Stretch(50, 60, 300, 0);
    engine::Button* play = UIFactory::CreateButton("Play", &row->transform(), "Play", {},
                                                   Color::FromRgb(0x3fa7ff), Color::White());
    // A button made by the factory gets its rounded look here, in the same two steps Panel uses:
    // the sprite and the sliced type.
    play->GetComponent<engine::Image>()->sprite = Rounded();
    play->GetComponent<engine::Image>()->type = engine::Image::Type::Sliced;
    play->GetComponent<engine::RectTransform>()->Place({1, 0.5f}, {1, 0.5f}, {-40, 0}, {220, 110});
    y -= 250;
  }
}

// Matches the template signature, so the controller supplies the parent. The zoom animation works
// on two canvas groups, one on the shade and one on the panel, and both are assigned before the
// root is returned.
engine::GameObject* BuildConfirm(engine::Transform* parent) {
  engine::GameObject* root = UIFactory::CreateRect("Confirm", parent)->gameObject();
  auto* popup = root->AddComponent<game::Controller>();
  auto* zoom = root->AddComponent<game::ZoomAnimation>();
  // Black at 0.55 dims the song list without hiding it. It is created before the panel and so lies
  // beneath it.
  engine::Image* shade =
      UIFactory::CreateImage("Background", &root->transform(), Color::FromRgb(0x000000, 0.55f));
  zoom->Background = shade->gameObject()->AddComponent<engine::CanvasGroup>();
  engine::Image* panel = Panel("Panel", &root->transform(), Color::White());
  panel->rectTransform()->Place({0.5f, 0.5f}, {0, 0}, {860, 620});
  zoom->Panel = panel->gameObject()->AddComponent<engine::CanvasGroup>();
  engine::Text* title =
      UIFactory::CreateText("Title", &panel->transform(), "<b>NOTICE</b>", 64, Color::FromRgb(0x20232b));
  title->rectTransform()->Place({0.5f, 1}, {0.5f, 1}, {0, -50}, {760, 90});
  engine::Text* message =
      UIFactory::CreateText("Message", &panel->transform(), "Unlock this song for <b>20</b> diamonds?", 48,
                            Color::FromRgb(0x4a4f5c));
  message->rectTransform()->Place({0.5f, 0.5f}, {0, 30}, {740, 200});
  const std::pair<const char*, Color> buttons[] = {{"Cancel", Color::FromRgb(0x9aa0ae)},
                                                   {"OK", Color::FromRgb(0x3fa7ff)}};
  // The buttons stand evenly around the centre, at -190 and 190. With a width of 330 and a
  // distance of 380, a gap of 50 remains between them.
  float x = -190;
  for (auto [label, color] : buttons) {
    engine::Button* b = UIFactory::CreateButton(label, &panel->transform(), label, {}, color, Color::White());
    b->GetComponent<engine::Image>()->sprite = Rounded();
    b->GetComponent<engine::Image>()->type = engine::Image::Type::Sliced;
    b->GetComponent<engine::RectTransform>()->Place({0.5f, 0}, {0.5f, 0}, {x, 60}, {330, 120});
    x += 380;
  }
  popup->doAnimation = true;
  popup->SceneAnimation = zoom;
  return root;
}

}  // namespace

// A confirm popup zoomed in over a song list, drawn headless and held against its reference picture.
TEST(PopupScreenshotTest, APopupOverAScreen) {
  engine::Engine::Reset();
  // The asset folders are set before anything is built, since the sprites and texts created below
  // are looked up in them.
  engine::TextureCache::SetRoot(LANESONG_SOURCE_DIR "/assets");
  engine::FontLibrary::SetFolder(LANESONG_SOURCE_DIR "/assets/fonts");
  // An assertion and not an expectation: without a target to draw into, the rest of the test has
  // no meaning.
  ASSERT_TRUE(engine::Renderer::OpenOffscreen(540, 960));
  engine::RenderSystem::Install();
  game::PopupTemplates::Clear();
  game::PopupTemplates::Register("Popups/Confirm", BuildConfirm);
  BuildScreen();
  engine::GameObject* popups = UIFactory::CreateCanvas("Popups", 50);
  auto* controller = popups->AddComponent<game::PopupController>();
  controller->_root = popups;
  engine::Engine::Step(1.0 / 60.0);

  controller->Popup("Confirm");
  // Thirty frames make 0.5 s, twice the length of the zoom.
  for (int i = 0; i < 30; ++i) engine::Engine::Step(1.0 / 60.0);  // past the 0.25 s zoom
  EXPECT_EQ(controller->Current(), "Confirm");
  // The shot goes to the build folder and the reference stays in the source tree, so a run never
  // overwrites what it is compared with.
  const std::string shot = LANESONG_BINARY_DIR "/popup_over_screen.png";
  ASSERT_TRUE(engine::Renderer::SaveScreenshot(shot));
  const auto compared = testsupport::ComparePictures(
      shot, LANESONG_SOURCE_DIR "/tests/shell/navigation/pictures/popup_over_screen.png");
  EXPECT_TRUE(compared.matches) << compared.message;

  // The scene objects go first, while the render system and the renderer are still there, and the
  // fonts are cleared last.
  engine::Engine::Reset();
  engine::RenderSystem::Uninstall();
  engine::Renderer::Close();
  engine::FontLibrary::Clear();
}
