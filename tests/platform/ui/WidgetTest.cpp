/*
 * Runs UI widgets on the canvas that the base fixture builds anew for each test. Tests of touch go
 * the whole way: a point in canvas units becomes a screen pixel, EventSystem gets a press and a
 * release there, and listeners record what came of it in local counters or lists. The tests of
 * state visuals and text call the components directly instead. A widget that must catch touches
 * gets an Image on the same object as its behaviour.
 */
#include <gtest/gtest.h>

#include "platform/input/InputScript.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Mask.h"
#include "platform/ui/MultiStateVisual.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIRaycaster.h"
#include "tests/platform/ui/UiFixture.h"

using engine::EventSystem;
using engine::GameObject;
using engine::Vector2;

// Adds a ready-made button and a tap to the base fixture. Positions stay in canvas units
// throughout, and only Tap converts them.
class WidgetTest : public UiFixture {
 protected:
  engine::Button* MakeButton(const std::string& name, Vector2 centre, int& clicks,
                             engine::Transform* parent = nullptr) {
    // With centre {540, 960} the 300 x 120 box spans x 390 to 690 and y 900 to 1020.
    engine::RectTransform* rt = Box(name, centre, {300, 120}, parent);
    rt->gameObject()->AddComponent<engine::Image>();
    auto* b = rt->gameObject()->AddComponent<engine::Button>();
    // The listener holds a reference to the caller's counter, so the counter must live for as long
    // as taps can reach this button.
    b->onClick.AddListener([&clicks] { ++clicks; });
    return b;
  }
  static void Tap(Vector2 canvasPoint) {
    // Press and release use the same pointer id and the same pixel, which makes them one click.
    // Canvas point {540, 960} becomes pixel {270, 480}, and {540, 1500} becomes {270, 210}.
    EventSystem::PointerDown(0, ScreenPoint(canvasPoint));
    EventSystem::PointerUp(0, ScreenPoint(canvasPoint));
  }
};

TEST_F(WidgetTest, ATapPressesTheTopmostButtonOnlyWhileItMayReact) {
  int back = 0, front = 0;
  MakeButton("Back", {540, 960}, back);
  // Front has the same place and size as Back and is created later, so it lies on top and has to
  // win the tap.
  engine::Button* frontButton = MakeButton("Front", {540, 960}, front);
  Tap({540, 960});
  EXPECT_EQ(front, 1);
  EXPECT_EQ(back, 0);

  frontButton->interactable = false;
  Tap({540, 960});
  EXPECT_EQ(front, 1);  // the switched-off button still takes the touch, as a disabled button does

  frontButton->interactable = true;
  // The button's own flag is on again, so only the group on its ancestor, the canvas, can be what
  // stops this click.
  canvas->AddComponent<engine::CanvasGroup>()->interactable = false;
  Tap({540, 960});
  EXPECT_EQ(front, 1);
}

TEST_F(WidgetTest, GroupsThatDoNotBlockAndMasksLetTouchesThrough) {
  int back = 0, masked = 0;
  MakeButton("Back", {540, 960}, back);
  engine::RectTransform* clip = Box("Clip", {540, 1500}, {200, 200});
  clip->gameObject()->AddComponent<engine::Mask>();
  MakeButton("Masked", {0, 0}, masked, &clip->transform());  // spills out of the mask down to the centre
  // Masked is centred on Clip's lower left corner, {440, 1400} on the canvas. At 300 x 1300 it
  // covers x 290 to 590 and y 750 to 2050, so both taps below fall inside its rectangle, but only
  // {540, 1500} is also inside Clip (440 to 640 by 1400 to 1600).
  clip->transform().Find("Masked")->gameObject()->GetComponent<engine::RectTransform>()->sizeDelta = {300,
                                                                                                      1300};

  Tap({540, 960});  // outside the mask: the masked button is not there
  EXPECT_EQ(masked, 0);
  EXPECT_EQ(back, 1);
  Tap({540, 1500});
  EXPECT_EQ(masked, 1);

  engine::RectTransform* overlay = Box("Overlay", {540, 960}, {1080, 1920});
  overlay->gameObject()->AddComponent<engine::Image>();
  auto* group = overlay->gameObject()->AddComponent<engine::CanvasGroup>();
  // The overlay covers the whole canvas and is created last, so it would catch each tap. With this
  // flag off the tap falls through to Back.
  group->blocksRaycasts = false;
  Tap({540, 960});
  EXPECT_EQ(back, 2);
  // Now the overlay's Image takes the tap although no button sits on it, so Back's count stays at
  // 2.
  group->blocksRaycasts = true;
  Tap({540, 960});
  EXPECT_EQ(back, 2);
}

TEST_F(WidgetTest, AClickEventFromAnInputScriptPressesAButtonByItsPath) {
  int clicks = 0;
  MakeButton("Play", {540, 960}, clicks);
  std::string error;
  // The path is made of object names from the root canvas down, joined by slashes, so it must
  // match the names given to CreateCanvas and MakeButton.
  auto script = engine::InputScript::Parse(R"([{"t": 0.0, "type": "click", "path": "Canvas/Play"}])", &error);
  ASSERT_TRUE(script) << error;
  // The event is stamped 0.0 and is therefore due at time 0.0. A frame is stepped before the count
  // is read.
  script->Pump(0.0);
  Step();
  EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTest, TogglesReportChangesUnlessSetWithoutNotify) {
  engine::RectTransform* rt = Box("Sound", {540, 960}, {120, 120});
  rt->gameObject()->AddComponent<engine::Image>();
  auto* toggle = rt->gameObject()->AddComponent<engine::Toggle>();
  GameObject* check = engine::UIFactory::CreateRect("Check", rt->gameObject())->gameObject();
  toggle->checkmark = check;
  std::vector<bool> changes;
  toggle->onValueChanged.AddListener([&](bool on) { changes.push_back(on); });

  // The silent call still has to update the checkmark; it only leaves out the event.
  toggle->SetIsOnWithoutNotify(true);
  EXPECT_TRUE(check->activeSelf());
  Tap({540, 960});
  EXPECT_FALSE(toggle->isOn());
  EXPECT_FALSE(check->activeSelf());
  toggle->SetIsOn(true);
  toggle->SetIsOn(true);  // no change, no event
  // The silent switch-on is absent from the list. The tap turned the toggle off (false), the first
  // SetIsOn turned it on (true), and the repeat added nothing.
  EXPECT_EQ(changes, (std::vector<bool>{false, true}));
}

TEST_F(WidgetTest, InputFieldsEditUtf8TextAndReportFocusValueAndEnd) {
  auto makeField = [&](const std::string& name, Vector2 centre) {
    engine::RectTransform* rt = Box(name, centre, {600, 120});
    rt->gameObject()->AddComponent<engine::Image>();
    auto* field = rt->gameObject()->AddComponent<engine::InputField>();
    field->textComponent = engine::UIFactory::CreateText("Text", &rt->transform(), "");
    return field;
  };
  engine::InputField* name = makeField("Name", {540, 960});
  engine::InputField* other = makeField("Other", {540, 400});
  // The limit counts characters, not bytes: "Lêô" is three characters in five bytes. Adding "ab"
  // would make five characters, and the whole piece is refused, not cut down to "a".
  name->characterLimit = 4;
  std::vector<std::string> log;
  name->onSelect.AddListener([&](const std::string&) { log.push_back("select"); });
  name->onDeselect.AddListener([&](const std::string& t) { log.push_back("deselect " + t); });
  name->onValueChanged.AddListener([&](const std::string& t) { log.push_back("value " + t); });
  name->onEndEdit.AddListener([&](const std::string& t) { log.push_back("end " + t); });

  name->SetTextWithoutNotify("Lê");
  Tap({540, 960});
  EXPECT_TRUE(name->isFocused());
  // Text and keys are sent to the class, not to a field, so they reach whichever field has the
  // focus.
  engine::InputField::ReceiveText("ô");
  engine::InputField::ReceiveText("ab");        // over the four-character limit: refused
  engine::InputField::ReceiveKey("backspace");  // removes the two-byte "ô" whole
  engine::InputField::ReceiveKey("return");
  EXPECT_FALSE(name->isFocused());
  Tap({540, 960});
  Tap({540, 400});  // focusing another field takes focus away
  EXPECT_TRUE(other->isFocused());
  Tap({540, 1700});  // a press on nothing
  EXPECT_FALSE(other->isFocused());
  // Return ends the first edit, which logs "end" before "deselect". The second visit changes no
  // text and loses focus to the other field, so it logs no "end". The other field has no listeners
  // and adds nothing.
  EXPECT_EQ(log, (std::vector<std::string>{"select", "value Lêô", "value Lê", "end Lê", "deselect Lê",
                                           "select", "deselect Lê"}));
}

TEST_F(WidgetTest, MultiStateVisualsShowOneStateByNumberOrNameAndSkipRepeatsUnlessForced) {
  auto* vs = canvas->AddComponent<engine::MultiStateVisual>();
  GameObject* plain = engine::UIFactory::CreateRect("Plain", canvas)->gameObject();
  GameObject* perfect = engine::UIFactory::CreateRect("Perfect", canvas)->gameObject();
  vs->AddState("plain", {plain});
  vs->AddState("perfect", {perfect});
  vs->SetState("perfect");
  EXPECT_FALSE(plain->activeSelf());
  EXPECT_TRUE(perfect->activeSelf());
  perfect->SetActive(false);  // changed behind its back
  // State 1 is "perfect", already current, so the call returns without touching the objects and
  // the one hidden by hand stays hidden. Forcing applies the state again and shows it.
  vs->SetState(1);
  EXPECT_FALSE(perfect->activeSelf());
  vs->SetState(1, true);
  EXPECT_TRUE(perfect->activeSelf());
  vs->SetState(0);
  EXPECT_TRUE(plain->activeSelf());
  EXPECT_FALSE(perfect->activeSelf());
  EXPECT_EQ(vs->currentState(), 0);
}

TEST_F(WidgetTest, TextMeasuresRichTextAndWrapsAtItsWidth) {
  engine::Text* plain = engine::UIFactory::CreateText("Plain", &canvas->transform(), "Bạn đã chơi rất hay");
  engine::Text* bold =
      engine::UIFactory::CreateText("Bold", &canvas->transform(), "<b>Bạn đã chơi rất hay</b>");
  EXPECT_GT(plain->preferredWidth(), 100.0f);
  EXPECT_GT(bold->preferredWidth(),
            plain->preferredWidth());  // the tags are not drawn, the bold face is wider
  engine::Text* streak = engine::UIFactory::CreateText("Streak", &canvas->transform(), "✖12");
  // Both strings contain the same digits, so the extra width must come from the symbol in front,
  // which has to be measured as a glyph of its own.
  EXPECT_GT(streak->preferredWidth(),
            engine::UIFactory::CreateText("Digits", &canvas->transform(), "12")->preferredWidth());

  // The sentence has to break at the new width of 250 units, and the height is then measured for
  // the wrapped lines.
  plain->rectTransform()->Place({0.5f, 0.5f}, {0, 0}, {250, 200});
  EXPECT_GT(plain->preferredHeight(), 2 * plain->fontSize);  // wrapped onto several lines
  EXPECT_GT(plain->lineCount(), 1);
}
