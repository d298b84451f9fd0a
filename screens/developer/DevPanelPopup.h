#pragma once
// The hidden developer panel ("DevPanel"): the developer switches (each kept by DevSwitches), and
// the tools: 1,000 more diamonds, every song unlocked, the tutorial again, a catalogue read from
// an address of the developer's ("Reload catalogue"), the log viewer, the two audio test scenes
// and the data folder's path copied. Opened by seven quick taps on the level badge or F12.
#include <any>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "shell/navigation/Controller.h"

namespace engine {
class InputField;
class Text;
class Toggle;
}  // namespace engine

namespace game {

class DevPanelPopup : public Controller {
 public:
  static constexpr int kDiamondGift = 1000;

  engine::Ref<engine::Toggle> autoPlay;
  engine::Ref<engine::Toggle> adsOff;
  engine::Ref<engine::Toggle> testMode;
  engine::Ref<engine::Toggle> perfectBand;
  engine::Ref<engine::InputField> catalogueAddress;
  engine::Ref<engine::Text> status;  // what the last action did

  // Registers the popup's template under "Popups/DevPanel".
  static void Register();
  // Opens the panel unless it is open already (the badge's taps and F12).
  static void Open();

  void OnActived(const std::any& data) override;
  void AddDiamonds();
  void UnlockEverySong();
  void ResetTutorial();
  // Reads the catalogue at the address in the field (stored for the next time) and, when it reads,
  // puts it in play and goes home; otherwise the status shows why and the catalogue stays.
  void ReloadCatalogue();
  void OpenLogViewer();
  void OpenScene(const std::string& sceneName);
  void CopyDataFolder();

 private:
  engine::Routine ReadCatalogue(std::string address);
  void ApplyCatalogue(const std::string& address, const std::string& text);
  void Show(const std::string& message, engine::LogLevel level = engine::LogLevel::Info);
};

}  // namespace game
