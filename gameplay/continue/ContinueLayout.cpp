/*
 * Builds the continue screen in a hidden state: a canvas with the countdown card and its buttons,
 * plus a revive ring and a resume outline that stand outside the canvas. It runs no countdown and
 * makes no decision itself. Build creates the GUIContinue early, hands it each widget it has to
 * drive, and points the button clicks and the back action at its methods. The ring goes to the
 * controller instead, as its tileFreeRevive.
 */
#include "gameplay/continue/ContinueLayout.h"

#include "gameplay/GamePlayCtrl.h"
#include "gameplay/continue/GUIContinue.h"
#include "gameplay/continue/ResumeOutline.h"
#include "gameplay/continue/TileFreeRevive.h"
#include "gameplay/pause/PlayScreen.h"
#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "session/l10n/LocalizedText.h"
#include "shell/look/MenuStyle.h"

namespace game {
namespace {

using engine::GameObject;
using engine::UIFactory;
using S = MenuStyle;

constexpr float kCardWidth = 860.0f;
constexpr float kRingSize = 420.0f;

// Without a controller the ring is still built, but nothing is told of it.
void BuildRing(GamePlayCtrl* ctrl) {
  GameObject* ring = GameObject::Create("FreeRevive");
  auto* renderer = ring->AddComponent<engine::SpriteRenderer>();
  // One unit by one unit, so the ring's scale is its size in world units.
  renderer->SetSprite(engine::Sprite::FromResource("Art/UI/ring", {1.0f, 1.0f}));
  renderer->color = S::kPink;
  renderer->sortingOrder = ContinueLayout::kRingSortingOrder;
  // A material of its own, so values set on it for this ring do not reach other sprites.
  renderer->material = std::make_shared<engine::Material>("RadialCut");
  GameObject* heart = GameObject::Create("Heart", &ring->transform());
  auto* heartRenderer = heart->AddComponent<engine::SpriteRenderer>();
  // 6 units x the ring's 0.25 heart scale: a 1.5-unit heart whatever the tile's size.
  heartRenderer->SetSprite(engine::Sprite::FromResource("Art/Menu/heart", {6.0f, 6.0f}));
  heartRenderer->color = S::kPink;
  // One step above the ring, so the heart is drawn over it.
  heartRenderer->sortingOrder = ContinueLayout::kRingSortingOrder + 1;
  auto* revive = ring->AddComponent<TileFreeRevive>();
  revive->spriteRenderer = renderer;
  revive->heart = &heart->transform();
  if (ctrl) ctrl->tileFreeRevive = revive;
}

ResumeOutline* BuildOutline() {
  auto* outline = GameObject::Create("ResumeOutline")->AddComponent<ResumeOutline>();
  // The order matters: the edges are handed over as a plain list, where 0 is Left, 1 Right, 2
  // Bottom and 3 Top.
  for (const char* name : {"Left", "Right", "Bottom", "Top"}) {
    GameObject* edge = GameObject::Create(name, &outline->transform());
    auto* renderer = edge->AddComponent<engine::SpriteRenderer>();
    // A plain unit square, so an edge's scale gives its length and thickness directly.
    renderer->SetSprite(engine::Sprite::Plain({1.0f, 1.0f}));
    renderer->color = S::kGold;
    renderer->sortingOrder = ContinueLayout::kRingSortingOrder;
    edge->SetActive(false);
    outline->edges.push_back(renderer);
  }
  return outline;
}

}  // namespace

GUIContinue* ContinueLayout::Build(GamePlayCtrl* ctrl) {
  BuildRing(ctrl);
  GameObject* canvas = UIFactory::CreateCanvas("ContinueCanvas", kSortingOrder);
  // Kept on an object of its own, not under the canvas, so switching the canvas off does not
  // switch this component off with it.
  auto* gui = GameObject::Create("Continue")->AddComponent<GUIContinue>();
  gui->resumeOutline = BuildOutline();
  gui->canvasContinue = canvas;
  engine::Transform* root = &canvas->transform();

  // Made before the card and the other buttons under the same root, so that they lie over it and
  // it takes the taps beside them.
  engine::Button* background =
      UIFactory::CreateButton("Background", root, "", {}, S::kNight.WithAlpha(0.78f));
  S::CoverWindow(background);
  background->onClick.AddListener([gui] { gui->OnBackgroundClick(); });

  engine::Image* card = S::Card("Card", root, S::kCard);
  card->rectTransform()->Place({0.5f, 0.5f}, {0.0f, 120.0f}, {kCardWidth, 900.0f});
  engine::Transform* c = &card->transform();
  S::CentreAt(LocalizedText::Attach(S::Label("Title", c, "<b>CONTINUE?</b>", 84.0f, S::kInk), "120"), 70.0f,
              {kCardWidth, 110.0f});

  engine::Image* ringBack = UIFactory::CreateImage("RingBack", c, S::kLine, S::Picture("Art/UI/ring"));
  S::CentreAt(ringBack, 200.0f, {kRingSize, kRingSize});
  // The same picture lies underneath in the line colour, so the part that has run out still shows
  // as a faint track.
  engine::Image* fill =
      UIFactory::CreateImage("Ring", &ringBack->transform(), S::kAccent, S::Picture("Art/UI/ring"));
  fill->type = engine::Image::Type::Filled;
  fill->fillMethod = engine::Image::FillMethod::Radial360;
  fill->fillOrigin = 2;  // from the top, clockwise: the ring empties like a clock
  gui->imageFill = fill;
  gui->textCountdown =
      TextFromData::Mark(S::Label("Countdown", &ringBack->transform(), "5", 170.0f, S::kInk));

  // The button's own label is empty because its content is one of two children, the priced group
  // or the Resume label.
  engine::Button* diamond = S::Pill("Diamond", c, "", S::kAccent, S::kInk);
  S::CentreAt(diamond, 680.0f, {620.0f, 150.0f});
  diamond->onClick.AddListener([gui] { gui->ContinueWithDiamond(); });
  // The gem and the price as one, so a practice run's free continue shows "Resume" in their place.
  engine::RectTransform* priced = UIFactory::CreateRect("Priced", &diamond->transform());
  priced->Stretch();
  engine::Image* gem = UIFactory::CreateImage("Icon", &priced->transform(), engine::Color::White(),
                                              S::Picture("Art/UI/diamond"));
  // The gem covers -135 to -45 and the price box -50 to 150 around the button's centre, so the
  // pair looks centred as a whole.
  gem->rectTransform()->Place({0.5f, 0.5f}, {-90.0f, 0.0f}, {90.0f, 90.0f});
  // Lets a tap on the gem go through to the button beneath it.
  gem->raycastTarget = false;
  engine::Text* price = TextFromData::Mark(S::Label("Price", &priced->transform(), "-2", 64.0f, S::kInk));
  price->fontStyle = engine::FontStyle::Bold;
  price->rectTransform()->Place({0.5f, 0.5f}, {50.0f, 0.0f}, {200.0f, 100.0f});
  gui->diamondGroup = diamond->gameObject();
  gui->diamondPrice = priced->gameObject();
  gui->textDiamond = price;
  engine::Text* resume = LocalizedText::Attach(
      S::Label("Resume", &diamond->transform(), "<b>Resume</b>", 64.0f, S::kInk), "181");
  resume->raycastTarget = false;
  resume->rectTransform()->Stretch();
  // Starts hidden while the priced group is visible; whoever shows one has to hide the other, as
  // they share the same space.
  resume->gameObject()->SetActive(false);
  gui->freeLabel = resume->gameObject();

  engine::Button* ad =
      LocalizedText::Attach(S::Pill("WatchAd", root, "Watch an ad", S::kGreen, S::kInk), "121");
  // Measured from the window's centre, the card ends at 120 - 450 = -330 and this button spans
  // -375 to -505, which leaves a gap of 45. A taller card needs this button and Skip moved down.
  ad->GetComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, {0.0f, -440.0f}, {620.0f, 130.0f});
  ad->onClick.AddListener([gui] { gui->ShowAdForContinue(); });
  ad->gameObject()->SetActive(false);
  gui->reviveBtn = ad->gameObject();

  // The fill has alpha 0, so it looks like bare text but keeps the tap area of a full button.
  engine::Button* skip = LocalizedText::Attach(
      S::Pill("Skip", root, "No, thanks", S::kCard.WithAlpha(0.0f), S::kCard, 56.0f), "122");
  skip->GetComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, {0.0f, -620.0f}, {520.0f, 120.0f});
  skip->onClick.AddListener([gui] { gui->SkipBtnClicked(); });
  skip->gameObject()->SetActive(false);
  gui->skipBtn = skip->gameObject();

  canvas->SetActive(false);
  if (PlayScreen* screen = ctrl ? ctrl->gameObject()->GetComponent<PlayScreen>() : nullptr) {
    // The hook is stored on the controller's PlayScreen and may be called after this screen is
    // gone, so it holds a Ref and tests it first; it then reports false, as when OnBack declines.
    // Without a controller or a PlayScreen the hook is left out and the buttons still work.
    engine::Ref<GUIContinue> continueScreen = gui;
    screen->backOverRun = [continueScreen] { return continueScreen && continueScreen->OnBack(); };
  }
  return gui;
}

}  // namespace game
