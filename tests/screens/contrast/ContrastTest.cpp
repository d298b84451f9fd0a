// Every text of the screens' layouts against what it is drawn on: 4.5 : 1 at least, 3 : 1 for large
// text (18 pt, or 14 pt bold: 48 and 37 canvas units on a 540-pixel-wide phone). What a text is drawn
// on is its outline when it has one, else the nearest ancestor with a solid fill, else the screen's
// full-size backdrop, else the paper; translucent fills are laid over the paper first. Labels of the
// world (on tiles) are left out: their backdrop is a tile's art. Texts still empty count too: the
// colour they will be filled in is set.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "gameplay/GamePlayCtrl.h"
#include "gameplay/PlayScene.h"
#include "gameplay/continue/ContinueLayout.h"
#include "gameplay/loading/LoadingPanel.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "screens/discover/DiscoverLayout.h"
#include "screens/instruments/InstrumentsLayout.h"
#include "screens/menu/MenuLayout.h"
#include "screens/menu/SonglistLayout.h"
#include "screens/mysongs/TileTrackPopup.h"
#include "screens/mysongs/TileTrackRow.h"
#include "screens/popups/ConfirmPopup.h"
#include "screens/popups/DeleteAcountPopup.h"
#include "screens/popups/FeedbackPopup.h"
#include "screens/popups/LoadingPopup.h"
#include "screens/popups/RatePopUp.h"
#include "screens/popups/SettingPopup.h"
#include "screens/practice/PracticePopup.h"
#include "screens/result/ResultLayout.h"
#include "screens/songlist/ItemSongLayout.h"
#include "screens/songlist/SongListPopup.h"
#include "shell/look/MenuStyle.h"
#include "shell/navigation/PopupController.h"
#include "shell/navigation/PopupNames.h"
#include "shell/navigation/PopupTemplates.h"
#include "tests/support/CleanEngineTest.h"

namespace {

using engine::Color;

// Undoes the sRGB transfer curve for one channel in 0 to 1, because the luminance weights hold
// only for linear light. Near black the curve is a straight line, above that a power: 0.5 comes
// out as about 0.214.
double Linear(float c) {
  return c <= 0.04045f ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
// The weights add up to 1, so white gives 1 and black 0. Alpha is ignored, so a translucent colour
// has to be blended with Over first.
double Luminance(Color c) {
  return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b);
}
double Contrast(Color a, Color b) {
  double la = Luminance(a), lb = Luminance(b);
  if (la < lb) std::swap(la, lb);
  return (la + 0.05) / (lb + 0.05);
}
// Blends channel by channel and treats the lower colour as opaque, whatever its alpha says. Black
// at alpha 0.5 over white gives 0.5 in each channel, with alpha 1.
Color Over(Color top, Color below) {
  const float a = top.a;
  return {top.r * a + below.r * (1 - a), top.g * a + below.g * (1 - a), top.b * a + below.b * (1 - a), 1.0f};
}

// Looks at the anchors only, so an image inset by offsets still counts as full size. An object
// without a RectTransform doesn't.
bool Stretched(const engine::GameObject* go) {
  const auto* rt = go->GetComponent<engine::RectTransform>();
  return rt && rt->anchorMin == engine::Vector2(0, 0) && rt->anchorMax == engine::Vector2(1, 1);
}

// The first solid fill above the text, or the screen's backdrop.
Color Backdrop(const engine::Text& text) {
  const Color paper = game::MenuStyle::kPaper;
  // The climb starts at the parent, so an image on the text's own object is not taken for its
  // backdrop.
  for (engine::Transform* t = text.transform().parent(); t; t = t->parent()) {
    const auto* image = t->gameObject()->GetComponent<engine::Image>();
    // A fill below half opacity is passed over and leaves no trace in the result. A stronger one
    // ends the search and is blended with paper, not with whatever lies between the two.
    if (image && image->color.a >= 0.5f) return Over(image->color, paper);
    // Only the topmost ancestor has its direct children searched, and only after no ancestor
    // turned out solid. The first full-size solid child in child order wins.
    if (!t->parent())
      for (engine::Transform* child : t->children()) {
        const auto* back = child->gameObject()->GetComponent<engine::Image>();
        if (back && back->color.a >= 0.5f && Stretched(child->gameObject())) return Over(back->color, paper);
      }
  }
  return paper;
}

// Walks up and puts each ancestor's name in front, giving a path such as "Canvas/Panel/Label" by
// which a failing text can be found.
std::string PathOf(const engine::GameObject* go) {
  std::string path = go->name();
  for (const engine::Transform* t = go->transform().parent(); t; t = t->parent())
    path = t->gameObject()->name() + "/" + path;
  return path;
}

// Judges whatever the two scenes hold at the moment Failures is called, so a test has to build its
// screen first. An empty list means that no text fell short.
class ContrastTest : public testsupport::CleanEngineTest {
 protected:
  // Every text in the scene that fails, with its ratio.
  std::vector<std::string> Failures() {
    std::vector<std::string> failures;
    std::vector<engine::Text*> texts;
    // Both scenes are walked, so a layout is judged whichever of them holds its roots.
    for (engine::Scene* scene :
         {&engine::SceneManager::PersistentScene(), &engine::SceneManager::ActiveScene()})
      for (engine::GameObject* root : scene->RootObjects()) root->GetComponentsInChildren(texts, true);
    for (const engine::Text* text : texts) {
      // Labels in the world (a tile's "Start") are drawn on their tile's art, not on a layout.
      if (!text->gameObject()->GetComponentInParent<engine::Canvas>()) continue;
      // Any style but Normal counts as bold, and one bold tag anywhere in the string makes the
      // whole text count.
      const bool bold =
          text->fontStyle != engine::FontStyle::Normal || text->text().find("<b>") != std::string::npos;
      // At size 40 a bold text is large and needs 3 : 1, while a normal one needs 4.5 : 1; from 48
      // up the weight no longer matters.
      const bool large = text->fontSize >= 48.0f || (bold && text->fontSize >= 37.0f);
      // The outline is what touches the glyphs' edges, so it replaces the backdrop however thin it
      // is.
      const Color back = text->outlineWidth > 0.0f ? text->outlineColor : Backdrop(*text);
      // The text is blended onto its backdrop before measuring, because Luminance ignores alpha: a
      // half-transparent black on white must count as grey, not as black.
      const double ratio = Contrast(Over(text->color, back), back);
      if (ratio < (large ? 3.0 : 4.5))
        failures.push_back(PathOf(text->gameObject()) + " \"" + text->text() + "\" " + std::to_string(ratio));
    }
    return failures;
  }
};

// Each entry is a builder, not a built object, because it has to run after the engine has been
// cleared for it in the loop below.
TEST_F(ContrastTest, EveryTextOfEveryScreenReadsAgainstWhatItIsDrawnOn) {
  const std::vector<std::pair<const char*, std::function<void()>>> screens = {
      {"menu", [] { game::MenuLayout::Build(); }},
      {"home", [] { game::SonglistLayout::Build(); }},
      {"song cell",
       [] {
         // The cell gets a canvas made here, because Failures skips texts with no Canvas above
         // them and the cell would pass unjudged.
         engine::GameObject* canvas = engine::UIFactory::CreateCanvas("Cells");
         engine::UIFactory::CreateImage("Background", &canvas->transform(), game::MenuStyle::kPaper);
         game::ItemSongLayout::Build(&canvas->transform());
       }},
      {"result", [] { game::ResultLayout::Build(); }},
      {"discover", [] { game::DiscoverLayout::Build(); }},
      {"instruments",
       [] {
         game::InstrumentsLayout::Build();
         engine::GameObject* canvas = engine::UIFactory::CreateCanvas("Rows");
         engine::UIFactory::CreateImage("Background", &canvas->transform(), game::MenuStyle::kPaper);
         game::InstrumentsLayout::BuildRow(&canvas->transform());  // every state's look
       }},
      {"play",
       [] {
         // The scene is built first because the continue layout needs the controller it creates.
         const auto objects = game::PlayScene::Build();
         game::ContinueLayout::Build(objects.gamePlayCtrl);
         game::LoadingPanel::Build();
       }},
      {"popups",
       [] {
         // Popups are opened by name further down, so their templates have to be registered before
         // the first Popup call.
         game::PopupTemplates::Clear();
         game::ConfirmPopup::Register();
         game::SongListPopup::Register();
         game::SettingPopup::Register();
         game::RatePopUp::Register();
         game::FeedbackPopup::Register();
         game::DeleteAcountPopup::Register();
         game::LoadingPopup::Register();
         game::PracticePopup::Register();
         game::TileTrackPopup::Register();
         engine::GameObject* canvas = engine::UIFactory::CreateCanvas("Popups", 300);
         auto* popups = canvas->AddComponent<game::PopupController>();
         popups->_root = canvas;
         popups->Popup(game::PopupNames::Confirm,
                       game::ConfirmPopupData("Quit", "Do you want to quit Lanesong?", nullptr, true));
         popups->Popup(game::PopupNames::SongList);
         // These five open without data; the others are handed the data they show.
         for (const std::string& name :
              {game::PopupNames::Setting, game::PopupNames::Rating, game::PopupNames::Feedback,
               game::PopupNames::DeleteAccount, game::PopupNames::Loading})
           popups->Popup(name);
         game::SongDataModel song(1'000'000'001, "Two Tunes", "My songs", "free", 0, "MySongs", "", "");
         popups->Popup(game::PracticePopup::kName, game::PracticePopupData{song});
         popups->Popup(game::TileTrackPopup::kName, song);
       }},
      {"tile track rows",
       [] {
         engine::GameObject* canvas = engine::UIFactory::CreateCanvas("Rows");
         // The rows are laid on kLine here, not on kPaper like the cells and rows above.
         engine::UIFactory::CreateImage("Background", &canvas->transform(), game::MenuStyle::kLine);
         // The two options cover both looks of a row: one that can be played, shown with true, and
         // one that carries a reason for having no tiles, shown with false.
         game::TileTrackOption playable{1, "Melody", {1, 0}, 40, 40, 2.0, "easy"};
         game::TileTrackOption drums{2, "Kit", {2, 9}, 40, 0, 0.0, "", game::NoTilesBecause::Drums};
         game::TileTrackRow::Build(&canvas->transform(), 880.0f)->Show(playable, true);
         game::TileTrackRow::Build(&canvas->transform(), 880.0f)->Show(drums, false);
       }},
  };
  for (const auto& [name, build] : screens) {
    // Run again for each screen, so that texts of the one before are not reported under the next
    // name.
    SetUp();
    build();
    // Comparing with an empty list, not testing for emptiness, makes a failure print the path,
    // text and ratio of each offending text.
    EXPECT_EQ(Failures(), std::vector<std::string>{}) << name;
  }
}

}  // namespace
