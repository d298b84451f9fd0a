#pragma once
// The "Practice" popup, opened from a song's cell: the speed (50 % to 100 % in 10 % steps), the
// section on a strip of the song's bars (each as tall as its tile count; read from the song's note
// file as the popup opens), loop and wait switches, and "Start", which plays the song as a practice
// run with those choices. Without readable notes the strip stays empty and the whole song is practised.
#include <any>
#include <string>
#include <vector>

#include "data/records/PracticeChoice.h"
#include "data/records/SongDataModel.h"
#include "platform/core/Object.h"
#include "shell/navigation/Controller.h"

namespace engine {
class Image;
class Text;
class Toggle;
}  // namespace engine

namespace game {

class BarStrip;

// What a song cell hands the popup.
struct PracticePopupData {
  SongDataModel song;
  std::string from = "Songlist";  // where the result screen's home button returns
};

class PracticePopup : public Controller {
 public:
  static inline const std::string kName = "Practice";

  std::vector<engine::Image*> speedButtons;  // 50 % first
  BarStrip* strip = nullptr;
  engine::Text* sectionText = nullptr;
  engine::Text* statusText = nullptr;
  engine::Toggle* loopToggle = nullptr;
  engine::Toggle* waitToggle = nullptr;
  PracticeChoice choice;

  // Registers the popup's template under "Popups/Practice".
  static void Register();
  // Opens it for `song`.
  static void Open(const SongDataModel& song, const std::string& from);

  void OnActived(const std::any& data) override;
  void SetSpeed(int percent);
  void SetSection(int a, int b);
  void StartClicked();

 private:
  void LoadBars();
  void ShowBars(const std::vector<std::uint8_t>& bytes);
  void ShowSection();

  PracticePopupData data_;
  int request_ = 0;  // the note file asked for last; an older answer is dropped
};

}  // namespace game
