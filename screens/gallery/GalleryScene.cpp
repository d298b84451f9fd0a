/*
 * Builds a screen of sample widgets in code, section by section, under one canvas. Build makes the
 * camera, canvas and animator first, then calls a helper per section; At turns top-left
 * coordinates into anchored ones for much of the placing. Fills and Effects hand their moving
 * parts to the animator, the eases run as tweens, and the list pulls its rows from a data source
 * on its own object.
 */
#include "screens/gallery/GalleryScene.h"

#include <string>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Gradient.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Mask.h"
#include "platform/ui/MultiStateVisual.h"
#include "platform/ui/RecyclingListView.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/SoftMask.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIFactory.h"
#include "screens/gallery/GalleryAnimator.h"
#include "screens/gallery/GalleryRows.h"

namespace game {
namespace {

using engine::Color;
using engine::Image;
using engine::RectTransform;
using engine::Text;
using engine::Transform;
using engine::UIFactory;
using engine::Vector2;

constexpr Color kInk = Color::FromRgb(0x1b1f2a);
constexpr Color kPaper = Color::FromRgb(0xf7f8fb);
constexpr Color kAccent = Color::FromRgb(0x4f7cff);
constexpr Color kMuted = Color::FromRgb(0x9aa3b5);

std::shared_ptr<engine::Sprite> Rounded() {
  auto s = engine::Sprite::FromResource("Art/UI/rounded", {120, 120});
  // Of the 120 units a side, 40 at each edge are border, which leaves the middle 40 to stretch
  // when an Image draws it as Sliced.
  s->border = {40, 40, 40, 40};
  return s;
}

std::shared_ptr<engine::Sprite> Picture(const std::string& name) {
  return engine::Sprite::FromResource("Art/UI/" + name, {100, 100});
}

// Placed by its top-left corner, from the canvas's top-left.
template <class T>
T* At(T* widget, Vector2 topLeft, Vector2 size) {
  // Anchored y grows upwards while callers count down from the top, so y is negated: a top-left of
  // {40, 170} becomes {40, -170}. The widget's object must already have a RectTransform, as the
  // result is used unchecked.
  widget->gameObject()->template GetComponent<RectTransform>()->Place({0, 1}, {0, 1}, {topLeft.x, -topLeft.y},
                                                                      size);
  return widget;
}

Text* Caption(Transform* parent, const std::string& text, Vector2 topLeft, float width = 220) {
  return At(UIFactory::CreateText("Caption", parent, text, 32, kMuted), topLeft, {width, 44});
}

void Buttons(Transform* root) {
  Caption(root, "Buttons, toggle, input field", {40, 170}, 800)->alignment = engine::TextAnchor::MiddleLeft;
  engine::Button* play = UIFactory::CreateButton("Play", root, "Play", {}, kAccent, Color::White());
  At(play, {40, 220}, {240, 110});
  play->GetComponent<Image>()->sprite = Rounded();
  play->GetComponent<Image>()->type = Image::Type::Sliced;
  engine::Button* off =
      UIFactory::CreateButton("Disabled", root, "Disabled", {}, kAccent, Color::White(), 36);
  At(off, {300, 220}, {240, 110});
  off->GetComponent<Image>()->sprite = Rounded();
  off->GetComponent<Image>()->type = Image::Type::Sliced;
  off->interactable = false;

  Image* box = At(UIFactory::CreateImage("Toggle", root, kPaper, Rounded()), {570, 225}, {100, 100});
  box->type = Image::Type::Sliced;
  auto* toggle = box->gameObject()->AddComponent<engine::Toggle>();
  Image* check = UIFactory::CreateImage("Check", &box->transform(), kAccent, Picture("check"));
  toggle->checkmark = check->gameObject();
  toggle->SetIsOnWithoutNotify(true);

  Image* field = At(UIFactory::CreateImage("Name", root, kPaper, Rounded()), {700, 220}, {340, 110});
  field->type = Image::Type::Sliced;
  auto* input = field->gameObject()->AddComponent<engine::InputField>();
  Text* placeholder =
      UIFactory::CreateText("Placeholder", &field->transform(), "<i>Your name</i>", 40, kMuted);
  Text* typed = UIFactory::CreateText("Text", &field->transform(), "", 40, kInk);
  // What the player types is shown as typed; with rich text on, an entry holding a bold tag would
  // turn bold instead of showing the tag.
  typed->richText = false;
  input->placeholder = placeholder->gameObject();
  input->textComponent = typed;
  input->characterLimit = 16;
}

void Fills(Transform* root, GalleryAnimator& animator) {
  Caption(root, "Fills: horizontal, vertical, radial; nine-slice", {40, 360}, 900)->alignment =
      engine::TextAnchor::MiddleLeft;
  const std::pair<Image::FillMethod, int> modes[] = {{Image::FillMethod::Horizontal, 0},
                                                     {Image::FillMethod::Vertical, 0},
                                                     {Image::FillMethod::Radial360, 2}};
  // Three circles 200 apart stand at 40, 240 and 440, which leaves x at 640, where the nine-slice
  // panel starts.
  float x = 40;
  for (auto [method, origin] : modes) {
    Image* back = At(UIFactory::CreateImage("FillBack", root, Color::FromRgb(0x3a4150), Picture("circle")),
                     {x, 410}, {170, 170});
    Image* fill =
        UIFactory::CreateImage("Fill", &back->transform(), Color::FromRgb(0xffc83d), Picture("circle"));
    fill->type = Image::Type::Filled;
    fill->fillMethod = method;
    fill->fillOrigin = origin;
    // The animator rewrites fillAmount each frame, so no starting amount is set here.
    animator.fills.emplace_back(fill);
    x += 200;
  }
  Image* panel = At(UIFactory::CreateImage("Sliced", root, kPaper, Rounded()), {640, 410}, {400, 170});
  panel->type = Image::Type::Sliced;
  Text* t = UIFactory::CreateText("Text", &panel->transform(),
                                  "Nine-slice panel\n<b>corners keep</b> their size", 36, kInk);
  t->rectTransform()->Stretch(20, 10, 20, 10);
}

void Effects(Transform* root, GalleryAnimator& animator) {
  Caption(root, "Mask, gradient, fading group, multi-state visual", {40, 610}, 1000)->alignment =
      engine::TextAnchor::MiddleLeft;
  RectTransform* clip = UIFactory::CreateRect("Mask", root);
  At(clip, {40, 660}, {200, 200});
  clip->gameObject()->AddComponent<Image>()->color = Color::FromRgb(0x3a4150);
  clip->gameObject()->AddComponent<engine::Mask>();
  // The star is 320 across in a 200 mask, and its centre sits 60 right of and 60 below the mask's
  // centre. Its left and top edges therefore meet the mask's (100 + 60 - 160 = 0), while its right
  // and bottom edges reach 120 past it.
  Image* big = UIFactory::CreateImage("Star", &clip->transform(), Color::FromRgb(0xffc83d), Picture("star"));
  big->rectTransform()->Place({0.5f, 0.5f}, {60, -60}, {320, 320});  // spills over two edges: clipped

  Image* gradient =
      At(UIFactory::CreateImage("Gradient", root, Color::White(), Rounded()), {270, 660}, {240, 200});
  gradient->type = Image::Type::Sliced;
  auto* g = gradient->gameObject()->AddComponent<engine::Gradient>();
  g->from = Color::FromRgb(0x7b5cff);
  g->to = Color::FromRgb(0x29d3c4);

  engine::Button* faded =
      UIFactory::CreateButton("Faded", root, "alpha 0.4", {}, kAccent, Color::White(), 36);
  At(faded, {540, 700}, {220, 110});
  faded->GetComponent<Image>()->sprite = Rounded();
  faded->GetComponent<Image>()->type = Image::Type::Sliced;
  // The group's alpha fades the button's image and label together, without touching either colour.
  faded->gameObject()->AddComponent<engine::CanvasGroup>()->alpha = 0.4f;

  RectTransform* holder = At(UIFactory::CreateRect("States", root), {800, 660}, {200, 200});
  auto* vs = holder->gameObject()->AddComponent<engine::MultiStateVisual>();
  const std::pair<const char*, Color> states[] = {
      {"star", Color::FromRgb(0xffc83d)}, {"crown", Color::FromRgb(0xffa53d)}, {"diamond", Color::White()}};
  // The icons share one holder and each state owns one of them, so choosing a state decides which
  // icon is seen.
  for (auto [name, color] : states) {
    Image* icon = UIFactory::CreateImage(name, &holder->transform(), color, Picture(name));
    vs->AddState(name, {icon->gameObject()});
  }
  vs->SetState(0, true);
  animator.states = vs;
}

void Eases(Transform* root) {
  Caption(root, "Eases (looping there and back)", {40, 880}, 800)->alignment = engine::TextAnchor::MiddleLeft;
  const std::pair<const char*, engine::Ease> eases[] = {
      {"Linear", engine::Ease::Linear},         {"OutQuad", engine::Ease::OutQuad},
      {"InOutSine", engine::Ease::InOutSine},   {"OutBack", engine::Ease::OutBack},
      {"InBack", engine::Ease::InBack},         {"OutBounce", engine::Ease::OutBounce},
      {"OutElastic", engine::Ease::OutElastic}, {"InOutCubic", engine::Ease::InOutCubic}};
  // Eight rows 52 apart run from 930 to 1294; the last dot ends at 1338, just above the list's
  // caption at 1350. A ninth ease would run into it.
  float y = 930;
  for (auto [name, ease] : eases) {
    Text* label = Caption(root, name, {40, y}, 240);
    label->alignment = engine::TextAnchor::MiddleLeft;
    label->color = Color::White();
    // The track is 6 high and the dot 44, so an offset of 19 centres one on the other (19 + 3 =
    // 22).
    At(UIFactory::CreateImage("Track", root, Color::FromRgb(0x3a4150)), {300, y + 19}, {720, 6});
    Image* dot = At(UIFactory::CreateImage(std::string("Dot") + name, root, kAccent, Picture("circle")),
                    {300, y}, {44, 44});
    // The dot is placed by its left edge, so its target is its own width short of the track's end:
    // 300 + 720 - 44 = 976, which puts its right edge at 1020.
    engine::Tween::LocalMoveX(dot->transform(), 300 + 720 - 44, 1.6f)
        .SetEase(ease)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetUpdate(true);
    y += 52;
  }
}

void List(Transform* root) {
  Caption(root, "Recycling list: 1000 rows, soft mask", {40, 1350}, 800)->alignment =
      engine::TextAnchor::MiddleLeft;
  Image* view = UIFactory::CreateImage("List", root, Color::FromRgb(0x2b3140));
  // The anchors span the whole canvas, so sizeDelta is what is taken off: 80 in width, 40 a side,
  // and 1440 in height. With the pivot on the top edge, moved down 1400, the remaining 40 is the
  // gap at the bottom.
  view->rectTransform()->anchorMin = {0, 0};
  view->rectTransform()->anchorMax = {1, 1};
  view->rectTransform()->pivot = {0.5f, 1};
  view->rectTransform()->sizeDelta = {-80, -1400 - 40};
  view->rectTransform()->SetAnchoredPosition({0, -1400});
  view->gameObject()->AddComponent<engine::SoftMask>();
  RectTransform* content = UIFactory::CreateRect("Content", view->gameObject());
  auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
  scroll->content = content;
  auto* rows = view->gameObject()->AddComponent<GalleryRows>();
  auto* list = view->gameObject()->AddComponent<engine::RecyclingListView>();
  list->spacing = 4;
  list->SetDataSource(rows);
  // Comes last, so that the rows are requested with the content, spacing and source above already
  // set.
  list->ReloadData();
}

}  // namespace

void GalleryScene::Register() {
  engine::SceneManager::RegisterScene(kName, [](engine::Scene&) { Build(); });
}

void GalleryScene::Build() {
  auto* camera = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
  camera->backgroundColor = Color::FromRgb(0x20242e);
  engine::GameObject* canvas = UIFactory::CreateCanvas("Canvas");
  Transform* root = &canvas->transform();
  // The animator is made before the sections because Fills and Effects store their widgets in it.
  auto* animator = canvas->AddComponent<GalleryAnimator>();
  Text* title = At(UIFactory::CreateText("Title", root, "<b>Lanesong</b> widget gallery", 64, Color::White()),
                   {40, 30}, {1000, 80});
  title->alignment = engine::TextAnchor::MiddleLeft;
  // Accented Latin, Greek, Cyrillic and a symbol share one line with bold and italic, which shows
  // whether the fonts cover them.
  Text* sample = At(UIFactory::CreateText("Sample", root,
                                          "Tiếng Việt: <b>Bạn chơi</b> <i>rất hay!</i> ✖12 · Ελλάδα · Москва",
                                          36, Color::FromRgb(0xd6dbe6)),
                    {40, 110}, {1000, 56});
  sample->alignment = engine::TextAnchor::MiddleLeft;
  // The sections start at 170, 360, 610, 880 and 1350 from the top, each offset written into its
  // own helper, so a taller section means moving those below it.
  Buttons(root);
  Fills(root, *animator);
  Effects(root, *animator);
  Eases(root);
  List(root);
}

}  // namespace game
