/*
 * Checks how a run gets its theme and how the theme, the lanes and the scaled art behave on
 * screen. A song's theme name is looked up among the built-in themes and falls back to the
 * default, and the tile pool then takes its tiles from the theme that was loaded. Star events are
 * raised by hand to drive the normal theme through its looks, with frames stepped for the fades.
 * The remaining tests work out lane positions and scale factors from given screen sizes.
 */
#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "PlayFixture.h"
#include "gameplay/score/GUIStartInGame.h"
#include "gameplay/themes/GamePlayThemes.h"
#include "gameplay/themes/InteractionEffect.h"
#include "gameplay/themes/NormalTheme.h"
#include "gameplay/themes/Scale2DObject.h"
#include "gameplay/themes/ThemeSetting.h"
#include "gameplay/tiles/TileLong.h"
#include "gameplay/tiles/TileShort.h"
#include "platform/core/Log.h"
#include "platform/render/SpriteRenderer.h"

using namespace playtest;

namespace {

TEST_F(PlayTest, ASongWithoutAKnownThemeLoadsTheDefaultNamedAsAsked) {
  struct Case {
    std::optional<std::string> theme;
    std::string name;
    bool normal;
  };
  // "normal" and "rain": the names the built-in catalogue's songs ask for.
  for (const Case& c :
       {Case{std::nullopt, "normal", true}, Case{"", "normal", true}, Case{"rain", "rain", false},
        Case{"normal", "normal", true}, Case{"Nowhere", "Nowhere", true}}) {
    SetUp();
    // SetUp makes a new song, so the theme is set after it, and before OnGamePlayStart loads the
    // theme.
    session.data.song->theme = c.theme;
    Load({Group(1.0f, 480)});
    ctrl->OnGamePlayStart();
    game::GamePlayThemes* theme = ctrl->themeSetting->currentTheme;
    ASSERT_NE(theme, nullptr);
    EXPECT_EQ(theme->gameObject()->name(), c.name);
    EXPECT_EQ(dynamic_cast<game::NormalTheme*>(theme) != nullptr, c.normal) << c.name;
    EXPECT_NE(theme->GetTileData<game::TileLong>(), nullptr);
    EXPECT_EQ(ctrl->tilePool->_tileShort, theme->GetTileData<game::TileShort>());
    TearDown();
  }
}

TEST(ThemeNames, EveryThemeTheBuiltInCatalogueNamesIsBuiltIn) {
  std::ifstream catalogue(LANESONG_SOURCE_DIR "/assets/Embed/songlist_global_v2.txt");
  ASSERT_TRUE(catalogue);
  // getline yields no cell after a final tab, so a row whose last cells are empty comes out
  // shorter than the header.
  auto cells = [](const std::string& line) {
    std::vector<std::string> out;
    std::stringstream row(line);
    for (std::string cell; std::getline(row, cell, '\t');) out.push_back(cell);
    return out;
  };
  std::string line;
  std::getline(catalogue, line);
  const std::vector<std::string> header = cells(line);
  // If the header has no "theme", find returns the end and column equals the header's size, which
  // the assertion below catches.
  const auto column = std::find(header.begin(), header.end(), "theme") - header.begin();
  ASSERT_LT(column, static_cast<std::ptrdiff_t>(header.size()));
  int named = 0;
  while (std::getline(catalogue, line)) {
    const std::vector<std::string> row = cells(line);
    if (column >= static_cast<std::ptrdiff_t>(row.size()) || row[column].empty()) continue;
    EXPECT_TRUE(game::ThemeSetting::HasTheme("Themes/" + row[column]))
        << row[0] << " asks for " << row[column];
    ++named;
  }
  // Without this the test would also pass on a catalogue in which no row names a theme.
  EXPECT_GT(named, 0);
}

TEST_F(PlayTest, AMissingDefaultThemeIsLoggedAndLeavesNone) {
  engine::LogCapture log;
  // The default has to be missing too, or LoadTheme would fall back to it and leave a theme in
  // place.
  ctrl->themeSetting->defaultThemeName = "Gone";
  ctrl->themeSetting->LoadTheme("AlsoGone");
  EXPECT_EQ(ctrl->themeSetting->currentTheme, nullptr);
  EXPECT_TRUE(log.Contains("Can't load theme : Themes/Gone"));
}

TEST_F(PlayTest, TheCameraSplitsThePlayfieldIntoFourLanes) {
  engine::Screen::SetSize(500, 1000);  // aspect 0.5
  scene.camera->orthographicSize = 10.0f;
  // Has to follow the two settings above, as it works from them: half the height is 10, so half
  // the width is 10 x 0.5 = 5, and the 10 units across give four lanes of 2.5 with centres 1.25 in
  // from their edges.
  scene.alignCamera->AlignCameraWithRatio(scene.camera);
  const auto& a = *scene.alignCamera;
  EXPECT_FLOAT_EQ(a.left->position().x, -5.0f);
  EXPECT_FLOAT_EQ(a.right->position().x, 5.0f);
  EXPECT_FLOAT_EQ(a.top->position().y, 10.0f);
  EXPECT_FLOAT_EQ(a.bottom->position().y, -10.0f);
  EXPECT_FLOAT_EQ(a.linePadding, 2.5f);
  EXPECT_EQ(a.lanes, (std::vector<float>{-3.75f, -1.25f, 1.25f, 3.75f}));
  // A point on the border of two lanes belongs to the left one: -2.5 is lane 0 and 0.0 is lane 1.
  for (const auto& [x, lane] :
       std::vector<std::pair<float, int>>{{-4.0f, 0}, {-2.5f, 0}, {0.0f, 1}, {0.1f, 2}, {4.9f, 3}})
    EXPECT_EQ(a.LaneAt(x), lane) << x;
}

TEST_F(PlayTest, TheNormalThemeChangesItsLookOnTheFirstStarAndTheFirstCrownOnly) {
  Load({Group(1.0f, 480)});
  ctrl->OnGamePlayStart();
  auto* theme = dynamic_cast<game::NormalTheme*>(ctrl->themeSetting->currentTheme);
  ASSERT_NE(theme, nullptr);
  // The second star comes first here, to show that it changes nothing by itself.
  game::GUIStartInGame::OnStarChange.Invoke(2);
  EXPECT_FALSE(theme->bg2->gameObject()->activeSelf());
  EXPECT_FALSE(theme->effectStar1->activeSelf());
  game::GUIStartInGame::OnStarChange.Invoke(1);
  EXPECT_TRUE(theme->bg2->gameObject()->activeSelf());
  EXPECT_TRUE(theme->effectStar1->activeSelf());
  Step(60 * 4);  // the 3.5 s fade
  EXPECT_FLOAT_EQ(theme->bg2->color.a, 1.0f);
  // The two backgrounds take turns: while bg2 covers the view, bg1 is free to take the next look.
  EXPECT_EQ(theme->nextPhaseView, theme->bg1);
  game::GUIStartInGame::OnStarChange.Invoke(4);
  EXPECT_TRUE(theme->effectCrown1->activeSelf());
  Step(60 * 4);
  EXPECT_FLOAT_EQ(theme->bg2->color.a, 0.0f);  // bg1, behind, shows the crown look as bg2 fades away
  EXPECT_EQ(theme->nextPhaseView, theme->bg2);
}

TEST_F(PlayTest, APressedControlReturnsToTheScaleItWasCreatedWith) {
  engine::GameObject* go = engine::GameObject::Create("Button");
  // Set before the effect is added, so that 2.0 is the scale to return to. The pressed scale of
  // 0.9 is absolute, not nine tenths of 2.0.
  go->transform().localScale = {2.0f, 2.0f, 1.0f};
  auto* effect = go->AddComponent<game::InteractionEffect>();
  engine::PointerEventData e;
  effect->OnPointerDown(e);
  Step(20);
  EXPECT_NEAR(go->transform().localScale.x, 0.9f, 1e-4f);
  effect->OnPointerUp(e);
  Step(20);
  EXPECT_NEAR(go->transform().localScale.x, 2.0f, 1e-4f);
}

TEST(Scale2DObjectTest, ArtKeepsItsProportionToTheScreenWidth) {
  game::Scale2DObject scaler;
  // The factor is 1 at 1080 x 2220 and grows as the screen gets wider for its height: 2220 / 1920
  // = 1.15625.
  EXPECT_NEAR(scaler.Factor(1080, 1920), 1.15625f, 1e-4f);
  EXPECT_NEAR(scaler.Factor(1080, 2220), 1.0f, 1e-5f);
}

}  // namespace
