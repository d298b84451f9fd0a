/*
 * Assembles each theme as a tree of game objects: a root with the theme component, sprites that
 * fill the view, star and crown effects that start switched off, and an inactive holder with the
 * tile templates. Both themes go through the same helpers and differ in pictures, colours and star
 * looks. The sprites take their size from the screen's aspect while the theme is being built and
 * are not resized here afterwards.
 */
#include "gameplay/themes/ThemePrefabs.h"

#include "gameplay/themes/NormalTheme.h"
#include "gameplay/themes/PlayArt.h"
#include "gameplay/themes/RainTheme.h"
#include "gameplay/tiles/TileLong.h"
#include "gameplay/tiles/TilePrefabs.h"
#include "gameplay/tiles/TileShort.h"
#include "gameplay/tiles/TileStart.h"
#include "gameplay/tiles/TileWrong.h"
#include "platform/core/GameObject.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"

namespace game {
namespace {

// The playfield camera shows 19.2 world units (four tile heights) from bottom to top.
constexpr float kViewHeight = 19.2f;
// Sorting orders count up from here: backgrounds take -10 and -9, effects -8, so an effect lies
// over either background.
constexpr int kBackOrder = -10;

engine::Vector2 ViewSize() {
  return {kViewHeight * engine::Screen::aspect(), kViewHeight};
}

engine::SpriteRenderer* Background(const char* name, engine::Transform* parent, engine::Color color,
                                   int order) {
  engine::GameObject* go = engine::GameObject::Create(name, parent);
  auto* r = go->AddComponent<engine::SpriteRenderer>();
  r->SetSprite(engine::Sprite::Plain(ViewSize()));
  r->color = color;
  r->sortingOrder = order;
  return r;
}

// An effect is a plain tinted sheet over the whole view, switched off until the theme's
// OnStarChange activates it. The colours passed in have an alpha of 0.25, which lets the
// background show through.
engine::GameObject* Effect(const char* name, engine::Transform* parent, engine::Color color) {
  engine::SpriteRenderer* r = Background(name, parent, color, kBackOrder + 2);
  r->gameObject()->SetActive(false);
  return r->gameObject();
}

// The four templates every theme carries, inactive below it.
void AddTileTemplates(GamePlayThemes* theme, const TileLook& look) {
  // The holder is switched off before the templates are made, so they are built under an inactive
  // parent and stay out of play.
  engine::GameObject* holder = engine::GameObject::Create("Templates", &theme->transform());
  holder->SetActive(false);
  engine::Transform* t = &holder->transform();
  theme->tileDatas = {TilePrefabs::Short(t, look), TilePrefabs::Long(t, look), TilePrefabs::Start(t, look),
                      TilePrefabs::Wrong(t, look)};
}

std::shared_ptr<engine::Sprite> Look(const std::string& picture) {
  return engine::Sprite::FromResource(picture, ViewSize());
}

}  // namespace

GamePlayThemes* ThemePrefabs::Normal(engine::Transform* parent) {
  engine::GameObject* root = engine::GameObject::Create("NormalTheme", parent);
  auto* theme = root->AddComponent<NormalTheme>();
  theme->bg1 = Background("Bg1", &root->transform(), engine::Color::FromRgb(0xF4F1EA), kBackOrder);
  theme->bg2 = Background("Bg2", &root->transform(), engine::Color::FromRgb(0xE9F3FF), kBackOrder + 1);
  // Paint takes over the size and pivot of the plain sprite set by Background and turns the tint
  // white, so the picture shows in its own colours.
  PlayArt::Paint(theme->bg1, PlayArt::kNormalBackground);
  PlayArt::Paint(theme->bg2, PlayArt::kNormalBackground);
  theme->bg2->gameObject()->SetActive(false);
  // OnEnable picks bg2 by itself only if bg2 is already set when it runs; setting the view here
  // holds in either order.
  theme->nextPhaseView = theme->bg2;
  theme->star1 = Look(PlayArt::kNormalStar);
  theme->crow1 = Look(PlayArt::kNormalCrown);
  theme->effectStar1 = Effect("EffectStar1", &root->transform(), engine::Color::FromRgb(0xFFE27A, 0.25f));
  theme->effectCrown1 = Effect("EffectCrown1", &root->transform(), engine::Color::FromRgb(0xFFB13B, 0.25f));
  AddTileTemplates(theme, TileLook{});
  return theme;
}

GamePlayThemes* ThemePrefabs::Rain(engine::Transform* parent) {
  engine::GameObject* root = engine::GameObject::Create("RainTheme", parent);
  auto* theme = root->AddComponent<RainTheme>();
  PlayArt::Paint(Background("Bg", &root->transform(), engine::Color::FromRgb(0x1E2A3A), kBackOrder),
                 PlayArt::kRainBackground);
  theme->effectStar1 = Effect("EffectStar1", &root->transform(), engine::Color::FromRgb(0x7FB8FF, 0.25f));
  theme->effectCrown1 = Effect("EffectCrown1", &root->transform(), engine::Color::FromRgb(0xB4D8FF, 0.25f));
  // Only body and fill are replaced; the rest of the look keeps the defaults that the normal theme
  // uses.
  TileLook look;
  look.body = engine::Color::FromRgb(0x0B1320);
  look.fill = engine::Color::FromRgb(0x7FB8FF);
  AddTileTemplates(theme, look);
  return theme;
}

}  // namespace game
