#pragma once
// The instruments screen's template: a title under the menu's top bar and the list between it and
// the bottom bar. A row is a card with the icon, the name and, on the right, what its state
// offers: "Buy" (the price in diamonds) and "Try" (a rewarded ad) when not owned, "Select" when
// owned, a check when selected, a wait while its pack loads. Rows are named after their
// instrument for scripted clicks: "Instrument_strings/Card/NotOwned/Buy", ".../NotOwned/Try",
// ".../Owned/Select".
namespace engine {
class Transform;
}  // namespace engine

namespace game {

class ItemInstrument;

class InstrumentsLayout {
 public:
  static void Build();
  static ItemInstrument* BuildRow(engine::Transform* parent);
};

}  // namespace game
