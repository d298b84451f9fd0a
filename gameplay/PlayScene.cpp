/*
 * Builds the play scene's objects in code and wires them together by pointer. Build makes the
 * camera first, then the theme holder, the tile parents and templates, the controller, and last
 * the canvas with its score, stars, song panel, tutorial and pause menu; the helpers above it each
 * make one group of objects. The order matters, since later parts take pointers to earlier ones,
 * and the canvas graphics are made deaf to taps just before the pause menu is added. What rides
 * with the view hangs under the camera, while the tiles get a root of their own.
 */
#include "gameplay/PlayScene.h"

#include <string>
#include <vector>

#include "data/config/DevSwitches.h"
#include "gameplay/AlignCamera.h"
#include "gameplay/GamePlayConfig.h"
#include "gameplay/GamePlayCtrl.h"
#include "gameplay/KeyboardLanes.h"
#include "gameplay/bonus/BonusController.h"
#include "gameplay/bonus/TileBonus.h"
#include "gameplay/pause/PauseLayout.h"
#include "gameplay/score/GUIScore.h"
#include "gameplay/score/GUISong.h"
#include "gameplay/score/GUIStartInGame.h"
#include "gameplay/score/HitErrorBar.h"
#include "gameplay/score/PerfectGroup.h"
#include "gameplay/score/StepBox.h"
#include "gameplay/themes/PlayArt.h"
#include "gameplay/themes/ThemeSetting.h"
#include "gameplay/tiles/TileLong.h"
#include "gameplay/tiles/TilePool.h"
#include "gameplay/tiles/TilePrefabs.h"
#include "gameplay/tiles/TileShort.h"
#include "gameplay/tiles/TileStart.h"
#include "gameplay/tiles/TileWrong.h"
#include "gameplay/tutorial/TutorialHint.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Gradient.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/MultiStateVisual.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIFactory.h"
#include "session/l10n/LocalizedText.h"
#include "shell/look/MenuStyle.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector2;

constexpr engine::Color kText = engine::Color::FromRgb(0x20232B);
constexpr engine::Color kAccent = engine::Color::FromRgb(0x3FA7FF);
constexpr engine::Color kGold = engine::Color::FromRgb(0xFFC53D);

Transform* Node(const char* name, Transform* parent) {
  return &GameObject::Create(name, parent)->transform();
}

// Hangs the edge markers, the music line and the lane separators under the camera, so they travel
// with it up the playfield. Only the music line is given a position here; the markers and
// separators are just created and handed to AlignCamera through its fields.
AlignCamera* BuildPlayfield(engine::Camera* camera) {
  Transform* cam = &camera->transform();
  auto* align = camera->gameObject()->AddComponent<AlignCamera>();
  align->top = Node("Top", cam);
  align->bottom = Node("Bottom", cam);
  align->left = Node("Left", cam);
  align->right = Node("Right", cam);
  GameObject* line = GameObject::Create("MusicLine", cam);
  line->transform().localPosition = {0.0f, PlayScene::kMusicLineFromCamera, 0.0f};
  align->musicLine = &line->transform();
  if (DevSwitches::On(DevSwitch::PerfectBand)) {
    // A tap is perfect while the middle of the tile's first tile height is within LIMIT_PERFECT of
    // the line, so the band reaches that far on each side; as wide as the widest playfield.
    auto* band =
        GameObject::Create("PerfectBand", &line->transform())->AddComponent<engine::SpriteRenderer>();
    band->SetSprite(
        engine::Sprite::Plain({PlayScene::kCameraHalfHeight * 2.0f * GamePlayConfig::kMaxPlayfieldAspect,
                               GamePlayConfig::LIMIT_PERFECT * 2.0f}));
    band->color = kGold.WithAlpha(0.35f);
    band->sortingOrder = -6;  // under the lane separators and the tiles
  }
  // Separators stand between lanes, so there is one fewer than lanes: four lanes get Line0 to
  // Line2.
  for (int i = 0; i < GamePlayConfig::kLaneCount - 1; ++i) {
    GameObject* separator = GameObject::Create("Line" + std::to_string(i), cam);
    auto* r = separator->AddComponent<engine::SpriteRenderer>();
    // Twice the camera's half height is the whole view, so a separator runs from the bottom edge
    // to the top one.
    r->SetSprite(engine::Sprite::Plain({0.04f, PlayScene::kCameraHalfHeight * 2.0f}));
    r->color = engine::Color::FromRgb(0x9AA0AE, 0.6f);
    r->sortingOrder = -5;
    align->lines.push_back(&separator->transform());
  }
  return align;
}

// Makes the score text and, under it, the badge with the tap's verdict and the streak count.
// GUIScore keeps the pointer to the badge's PerfectGroup, so the caller needs only the returned
// score to reach both.
GUIScore* BuildScore(Transform* canvas, GamePlayCtrl* ctrl) {
  auto* score = TextFromData::Mark(engine::UIFactory::CreateText("Score", canvas, "0", 130.0f, kText));
  score->fontStyle = engine::FontStyle::Bold;
  score->outlineWidth = 8.0f;  // a white rim: the score reads over dark tiles too
  score->drawnByGlyph = true;  // a new value on every tap
  // Anchored to the top edge, where a negative offset goes down, so the score keeps its distance
  // from the top whatever the canvas height.
  score->rectTransform()->Place({0.5f, 1.0f}, {0.0f, -140.0f}, {600.0f, 160.0f});
  auto* gui = score->gameObject()->AddComponent<GUIScore>();
  gui->scoreTM = score;
  gui->gamePlayCtrl = ctrl;

  auto* badgeRect = engine::UIFactory::CreateRect("Perfect", canvas);
  badgeRect->Place({0.5f, 1.0f}, {0.0f, -290.0f}, {500.0f, 120.0f});
  auto* perfect = badgeRect->gameObject()->AddComponent<PerfectGroup>();
  // The canvas group covers the plate and the two words only. The streak count is made further
  // down as a child of the badge itself, beside this node, so fading the group leaves the count's
  // own visibility alone.
  auto* status = engine::UIFactory::CreateRect("Status", badgeRect->gameObject());
  perfect->status = status->gameObject()->AddComponent<engine::CanvasGroup>();
  PlayArt::Paint(engine::UIFactory::CreateImage("Plate", &status->transform()), PlayArt::kBadge,
                 {120.0f, 120.0f}, 50.0f);
  auto* plain = LocalizedText::Attach(
      engine::UIFactory::CreateText("Great", &status->transform(), "GREAT", 64.0f, engine::Color::White()),
      "110");
  plain->fontStyle = engine::FontStyle::Bold;
  plain->outlineColor = kText;  // a dark rim: the words read over the badge and the tiles behind it
  plain->outlineWidth = 4.0f;
  auto* shiny = LocalizedText::Attach(engine::UIFactory::CreateText("PerfectText", &status->transform(),
                                                                    "PERFECT", 68.0f, engine::Color::White()),
                                      "111");
  shiny->fontStyle = engine::FontStyle::BoldItalic;
  shiny->outlineColor = kText;
  shiny->outlineWidth = 4.0f;
  auto* shine = shiny->gameObject()->AddComponent<engine::Gradient>();
  shine->from = engine::Color::FromRgb(0xFFF1B0);
  shine->to = kGold;
  // Both words lie at the same spot on the plate and would overlap if shown together, so each is
  // listed under its own state. The state names are the keys to switch by and must match the ones
  // used by the code that picks a state.
  perfect->visualState = status->gameObject()->AddComponent<engine::MultiStateVisual>();
  perfect->visualState->AddState("plain", {plain->gameObject()});
  perfect->visualState->AddState("perfect", {shiny->gameObject()});
  perfect->combo =
      TextFromData::Mark(engine::UIFactory::CreateText("Combo", &badgeRect->transform(), "", 60.0f, kGold));
  perfect->combo->fontStyle = engine::FontStyle::Bold;
  perfect->combo->outlineColor = kText;
  perfect->combo->outlineWidth = 5.0f;
  perfect->combo->drawnByGlyph = true;
  // U+2716 is the heavy multiplication sign. The count's text starts empty, so the sign cannot be
  // found there and is named here to be prepared ahead of the first streak.
  perfect->combo->preparedGlyphs = "\u2716";
  // Clear of the pill's lower edge: a long streak's count ("x122") reads as a line of its own.
  perfect->combo->rectTransform()->Place({0.5f, 0.0f}, {0.0f, -56.0f}, {400.0f, 80.0f});
  gui->perfectGroup = perfect;
  return gui;
}

// Makes the progress bar with its step icons, and below it the award display with one row of icons
// per level. GUIStartInGame sits on the bar's object and holds pointers to both.
GUIStartInGame* BuildStars(Transform* canvas) {
  auto* barRect = engine::UIFactory::CreateRect("StarBar", canvas);
  barRect->Place({0.5f, 1.0f}, {0.0f, -40.0f}, {1000.0f, 40.0f});
  auto* stars = barRect->gameObject()->AddComponent<GUIStartInGame>();
  auto* track =
      engine::UIFactory::CreateImage("Track", &barRect->transform(), engine::Color::FromRgb(0xD8DCE4));
  PlayArt::Paint(track, PlayArt::kBarTrack, {120.0f, 40.0f}, 20.0f);
  // The tint is set after Paint, so it holds whatever colour Paint leaves on the image.
  track->color = engine::Color::FromRgb(0xD8DCE4);
  stars->currentPercent = engine::UIFactory::CreateImage("Fill", &barRect->transform(), kAccent);
  PlayArt::Paint(stars->currentPercent, PlayArt::kBarFill);
  // Progress is shown by how much of the image is filled, not by resizing it; zero starts the run
  // with an empty bar.
  stars->currentPercent->type = engine::Image::Type::Filled;
  stars->currentPercent->fillAmount = 0.0f;
  for (int i = 0; i < GUIStartInGame::kMaxStar; ++i) {
    auto* icon = engine::UIFactory::CreateImage("Step" + std::to_string(i), &barRect->transform(),
                                                engine::Color::White());
    // Each step is anchored one sixth of the bar's width further on, then moved 30 units left. On
    // the 1000-unit bar the anchor of step 0 is at about 167 and that of step 5 at the right end.
    icon->rectTransform()->Place({(i + 1) / 6.0f, 0.5f}, {-30.0f, 0.0f}, {72.0f, 72.0f});
    auto* box = icon->gameObject()->AddComponent<StepBox>();
    // Steps 0 to 2 are stars and the later ones crowns, the same split at three that the level
    // rows below use. Every box still gets all four sprites, whichever type it is.
    box->type = i < 3 ? StepBox::TYPE::STAR : StepBox::TYPE::CROWN;
    box->icon = icon;
    const Vector2 size{72.0f, 72.0f};
    box->starActive = PlayArt::UiSprite(PlayArt::kStarOn, size);
    box->starDeactive = PlayArt::UiSprite(PlayArt::kStarOff, size);
    box->crownActive = PlayArt::UiSprite(PlayArt::kCrownOn, size);
    box->crownDeactive = PlayArt::UiSprite(PlayArt::kCrownOff, size);
    // Comes after the type, icon and sprites are set, so the reset has them to work with.
    box->ResetStep();
    stars->listStepBox.push_back(box);
  }
  auto* levels = engine::UIFactory::CreateRect("Level", canvas);
  // Below the streak's count (its lowest edge 446 under the top): the award's burst never covers it.
  levels->Place({0.5f, 1.0f}, {0.0f, -600.0f}, {400.0f, 100.0f});
  stars->starVS = levels->gameObject()->AddComponent<engine::MultiStateVisual>();
  // Starts fully transparent, so nothing shows until its alpha is raised, and is made before the
  // level rows, which puts it ahead of them among the children.
  auto* flash =
      engine::UIFactory::CreateImage("Flash", &levels->transform(), engine::Color::White().WithAlpha(0.0f));
  flash->sprite = PlayArt::UiSprite(PlayArt::kFlash, {100.0f, 100.0f});
  // The flash is much larger than the 100-unit level rect it is centred on: it reaches 90 units
  // past it above and below, which the rect's distance from the streak count has to allow for.
  flash->rectTransform()->Place({0.5f, 0.5f}, {0.0f, 0.0f}, {280.0f, 280.0f});
  // Level n shows n stars, or three stars' worth as n - 3 crowns.
  for (int level = 1; level <= GUIStartInGame::kMaxStar; ++level) {
    auto* row = engine::UIFactory::CreateRect("Level" + std::to_string(level), &levels->transform());
    // Levels 1 to 3 give 1 to 3 stars; level 4 starts again at one crown, so level 5 gives two.
    const int count = level <= 3 ? level : level - 3;
    for (int k = 0; k < count; ++k) {
      auto* icon = engine::UIFactory::CreateImage("Icon", &row->transform());
      PlayArt::Paint(icon, level <= 3 ? PlayArt::kStarOn : PlayArt::kCrownOn);
      // Centres the row for any count: three icons sit at -96, 0 and 96, two at -48 and 48. At 88
      // units wide they leave gaps of 8.
      icon->rectTransform()->Place({0.5f, 0.5f}, {(k - (count - 1) * 0.5f) * 96.0f, 0.0f}, {88.0f, 88.0f});
    }
    // The state's name is the level number as text, so "4" shows the row with one crown.
    stars->starVS->AddState(std::to_string(level), {row->gameObject()});
  }
  stars->start_crowns.push_back(flash);
  return stars;
}

void BuildSongPanel(Transform* canvas) {
  auto* panel = engine::UIFactory::CreateRect("SongPanel", canvas);
  panel->Place({0.5f, 0.5f}, {0.0f, 200.0f}, {900.0f, 260.0f});
  panel->gameObject()->SetActive(false);  // enabled once its texts are set: it fills them when enabled
  auto* song = panel->gameObject()->AddComponent<GUISong>();
  auto* bg = engine::UIFactory::CreateImage("Bg", &panel->transform());
  PlayArt::Paint(bg, PlayArt::kPanel, {120.0f, 120.0f}, 40.0f);
  song->bg = bg->gameObject();
  song->songNameUI =
      TextFromData::Mark(engine::UIFactory::CreateText("SongName", &panel->transform(), "", 56.0f, kText));
  song->songNameUI->fontStyle = engine::FontStyle::Bold;
  // With wrapping off a long title stays on one line and has to shrink, instead of breaking into
  // lines that the 80-unit height cannot hold.
  song->songNameUI->wrap = false;
  song->songNameUI->bestFit = true;  // long titles shrink to the panel's width
  song->songNameUI->rectTransform()->Place({0.5f, 0.5f}, {0.0f, 50.0f}, {860.0f, 80.0f});
  song->highScoreUI =
      TextFromData::Mark(engine::UIFactory::CreateText("Best", &panel->transform(), "", 48.0f, kText));
  song->highScoreUI->rectTransform()->Place({0.5f, 0.5f}, {0.0f, -50.0f}, {860.0f, 80.0f});
  panel->gameObject()->SetActive(true);
}

// Makes the hint panel and the word for the first tile, both hidden at first. TutorialHint itself
// goes on the controller's object rather than on either of them, so it stays active while they are
// switched off and can switch them on.
void BuildTutorialHint(Transform* canvas, GamePlayCtrl* ctrl) {
  auto* tutorial = ctrl->gameObject()->AddComponent<TutorialHint>();
  tutorial->gamePlayCtrl = ctrl;
  // Above the start tile, whose middle is on the music line a quarter of the height up.
  auto* hint = engine::UIFactory::CreateImage("TutorialHint", canvas, kText.WithAlpha(0.88f));
  PlayArt::Paint(hint, PlayArt::kPanel, {120.0f, 120.0f}, 40.0f);
  hint->color = kText.WithAlpha(0.88f);
  // The anchor's 0.25 is that quarter of the height, so the 400 units are counted from the music
  // line.
  hint->rectTransform()->Place({0.5f, 0.25f}, {0.0f, 400.0f}, {960.0f, 150.0f});
  auto* line =
      LocalizedText::Attach(engine::UIFactory::CreateText("Text", &hint->transform(),
                                                          "Tap the black tiles in order; don't tap the white",
                                                          46.0f, engine::Color::White()),
                            "183");
  line->wrap = true;
  line->rectTransform()->Stretch(30.0f, 10.0f, 30.0f, 10.0f);
  hint->gameObject()->SetActive(false);
  tutorial->hint = hint->gameObject();
  auto* word = LocalizedText::Attach(
      engine::UIFactory::CreateText("FirstTile", canvas, "Tap", 72.0f, engine::Color::White()), "184");
  word->fontStyle = engine::FontStyle::Bold;
  word->outlineColor = kText;  // over the black tile or, as it comes in, the white lane
  word->outlineWidth = 5.0f;
  // Anchored at the canvas's lower left corner with the pivot in the word's middle, so the offset
  // is simply where that middle lies, measured from the corner. The tutorial is given the rect,
  // not just the object, and so can move the word.
  word->rectTransform()->Place({0.0f, 0.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {300.0f, 100.0f});
  word->gameObject()->SetActive(false);
  tutorial->firstWord = word->rectTransform();
}

}  // namespace

// Components are added first and have their pointers set afterwards, so none of those wired this
// way may count on its fields while it is being added.
PlaySceneObjects PlayScene::Build() {
  PlaySceneObjects o;
  GameObject* cameraObject = GameObject::Create("GameCamera");
  o.camera = cameraObject->AddComponent<engine::Camera>();
  // The size is half the view's height; the separators and the band are cut to the same constant,
  // so the two must change together.
  o.camera->orthographicSize = kCameraHalfHeight;
  engine::Camera::SetMain(o.camera);
  o.alignCamera = BuildPlayfield(o.camera);

  GameObject* themeHolder = GameObject::Create("Theme", &cameraObject->transform());
  auto* themeSetting = themeHolder->AddComponent<ThemeSetting>();

  // A root object, not a child of the camera: tiles have to stay put in the world while the camera
  // climbs past them.
  Transform* tiles = &GameObject::Create("Tiles")->transform();
  GameObject* pool = GameObject::Create("Pool");
  // Switched off, so whatever hangs under it is inactive too, including the three templates made
  // there below.
  pool->SetActive(false);

  GameObject* root = GameObject::Create("GamePlay");
  o.tilePool = root->AddComponent<TilePool>();
  o.tilePool->poolTf = &pool->transform();
  // Fallback templates for a theme that brings none of its own.
  GameObject* defaults = GameObject::Create("DefaultTiles", &root->transform());
  defaults->SetActive(false);
  const TileLook look;
  o.tilePool->_tileShort = TilePrefabs::Short(&defaults->transform(), look);
  o.tilePool->_tileLong = TilePrefabs::Long(&defaults->transform(), look);
  o.tilePool->_tileWrong = TilePrefabs::Wrong(&pool->transform(), look);
  o.tilePool->_tileStart = TilePrefabs::Start(&pool->transform(), look);
  o.tilePool->_tileBonus = TilePrefabs::Bonus(&pool->transform(), look);

  // The controller's remaining pointers are plain fields filled in by hand. Its audioPlayer is not
  // set here and stays null, which the controller takes as a song with no backing-track player.
  o.gamePlayCtrl = root->AddComponent<GamePlayCtrl>();
  GamePlayCtrl* ctrl = o.gamePlayCtrl;
  ctrl->gameCamera = o.camera;
  ctrl->alignCamera = o.alignCamera;
  ctrl->tilePool = o.tilePool;
  ctrl->themeSetting = themeSetting;
  ctrl->tileActiveTf = tiles;

  GameObject* canvasObject = engine::UIFactory::CreateCanvas("Canvas", 10);
  Transform* canvas = &canvasObject->transform();

  o.bonusController = root->AddComponent<BonusController>();
  o.bonusController->tilePool = o.tilePool;
  o.bonusController->gamePlayCtrl = ctrl;
  o.bonusController->tilePoolParent = tiles;
  o.bonusController->camParent = &cameraObject->transform();
  // This is the very object the pool holds, not a copy, so the pool and the bonus controller share
  // one bonus tile. The cast gives null if the template is not a TileBonus.
  o.bonusController->tileBonus = dynamic_cast<TileBonus*>(o.tilePool->_tileBonus);
  auto* diamonds = TextFromData::Mark(engine::UIFactory::CreateText(
      "Diamonds", canvas, "0", 64.0f, MenuStyle::kAccentInk, engine::TextAnchor::MiddleRight));
  diamonds->rectTransform()->Place({1.0f, 1.0f}, {-160.0f, -140.0f}, {260.0f, 100.0f});
  auto* diamondIcon = engine::UIFactory::CreateImage("Icon", &diamonds->transform());
  PlayArt::Paint(diamondIcon, PlayArt::kDiamond);
  // Hung from the right edge of the right-aligned number, so the icon keeps its place while the
  // number grows to the left.
  diamondIcon->rectTransform()->Place({1.0f, 0.5f}, {50.0f, 0.0f}, {72.0f, 72.0f});
  diamonds->fontStyle = engine::FontStyle::Bold;
  diamonds->drawnByGlyph = true;
  // The text's own object serves as the group: the icon is its child, so switching that object off
  // hides both.
  o.bonusController->collectDiamondGroup = diamonds->gameObject();
  o.bonusController->collectDiamondText = diamonds;
  // Closes the loop between the two: the bonus controller already points at the game controller.
  ctrl->bonusController = o.bonusController;

  // The pointer is set only once AddComponent has returned. KeyboardLanes::TouchPoint gives no
  // point while it is null, so a key pressed before then touches nothing.
  root->AddComponent<KeyboardLanes>()->gamePlayCtrl = ctrl;

  o.score = BuildScore(canvas, ctrl);
  o.stars = BuildStars(canvas);
  BuildSongPanel(canvas);
  BuildTutorialHint(canvas, ctrl);
  o.score->hitErrorBar = HitErrorBar::BuildIfSwitchedOn(canvas);
  // The panels only show: a tap on them belongs to the tile or lane beneath.
  std::vector<engine::Graphic*> panels;
  // Inactive objects must be included, since the tutorial's hint and word are still switched off
  // and would otherwise catch taps once shown. Any display panel added to the canvas has to be
  // made before this loop to be covered.
  canvasObject->GetComponentsInChildren(panels, /*includeInactive=*/true);
  for (engine::Graphic* graphic : panels) graphic->raycastTarget = false;
  // Built after the loop on purpose: its buttons live on the same canvas and would lose their taps
  // if the loop reached them.
  o.pauseMenu = PauseLayout::Build(ctrl, canvasObject->GetComponent<engine::RectTransform>());
  return o;
}

}  // namespace game
