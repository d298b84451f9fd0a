#pragma once
// The "Tracks" popup of one of the player's own songs: the tracks of the file it was made from (read
// off the main thread as it opens), each with the tiles it gives or why it gives none, the one the
// tiles come from now marked. Choosing another asks first (the shared confirm popup: the song's best
// goes, since it was made on other tiles), then the song's tiles are made again from that track off
// the main thread; the popup closes once they are in place, and the song's cell shows the new level.
// A file that cannot be read, or tiles that cannot be made, are said on the popup; nothing changes.
#include <any>
#include <cstddef>
#include <string>

#include "data/records/SongDataModel.h"
#include "platform/ui/RecyclingListView.h"
#include "shell/navigation/Controller.h"
#include "songs/mysongs/MySongImporter.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

class TileTrackPopup : public Controller, public engine::IRecyclingListDataSource {
 public:
  static inline const std::string kName = "TileTracks";

  engine::Text* songTitle = nullptr;
  engine::Text* statusText = nullptr;
  engine::RecyclingListView* list = nullptr;

  // Registers the popup's template under "Popups/TileTracks".
  static void Register();
  // Opens it for `song`.
  static void Open(const SongDataModel& song);
  // The best the player record keeps for song `id` goes (its tiles were made again).
  static void ClearBest(std::int32_t id);

  void OnActived(const std::any& data) override;
  // Asks whether the tiles should come from track `number`, then makes them.
  void Choose(std::size_t number);

  int GetNumberOfCells(engine::RecyclingListView& list) override;
  float GetCellViewSize(engine::RecyclingListView& list, int index) override;
  engine::RecyclingListCell* GetCellView(engine::RecyclingListView& list, int index) override;

 private:
  void ShowTracks(const TileTrackChoices& choices);
  void Rechart(std::size_t number);
  void ShowStatus(const std::string& text);

  SongDataModel song_;
  TileTrackChoices choices_;
  int request_ = 0;    // the list or rechart asked for last; an older answer is dropped
  bool busy_ = false;  // tiles being made: no second choice meanwhile
};

}  // namespace game
