#pragma once
// The screen "Instruments": the configured instruments, the built-in piano first, in a list that
// redraws whenever the player's data changes. The menu layer shows over it; the back key returns
// to "Songlist".
#include <string>
#include <vector>

#include "data/config/InstrumentInfo.h"
#include "platform/core/Event.h"
#include "platform/ui/ScreenBase.h"

namespace game {

class InstrumentScrollView;

class InstrumentsScreen : public engine::ScreenBase {
 public:
  InstrumentScrollView* scrollCtrl = nullptr;

  // Registers the screen under its scene name.
  static void Register();
  // The configured list with the piano ("Piano") put first when the configuration has none.
  static std::vector<InstrumentInfo> WithPiano(std::vector<InstrumentInfo> configured);

  void OnEnable() override;
  void OnDisable() override;
  void OnKeyBack() override;

 private:
  engine::Subscription profile_;
};

}  // namespace game
