/*
 * Runs the panel stack of the discover screen and turns card taps into opened full lists. Start
 * launches StackPanels, which sorts the panels and subscribes to the card events and to each
 * panel's OnShow. From then on a DoShow on a panel reaches OnPanelShow, which changes the other
 * panels through DoShowWithoutNotify, so its own changes raise no further events. Both directions
 * share prevs as a last-in, first-out stack.
 */
#include "screens/discover/DiscoverScreen.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "screens/discover/ArtistByDayElement.h"
#include "screens/discover/DiscoverLayout.h"
#include "screens/discover/DiscoverManager.h"
#include "screens/discover/ExtendDiscoverTopic.h"
#include "screens/discover/SongGenreDiscoverElement.h"
#include "screens/discover/TextCase.h"
#include "session/services/GameServices.h"
#include "shell/navigation/SceneConstant.h"
#include "shell/navigation/ScreenTransition.h"

namespace game {

void DiscoverScreen::Register() {
  engine::SceneManager::RegisterScene(SceneConstant::Discover,
                                      [](engine::Scene&) { DiscoverLayout::Build(); });
}

void DiscoverScreen::OnEnable() {
  engine::ScreenBase::OnEnable();
  if (ScreenTransition* t = ScreenTransition::Instance()) t->ShowMenu();
}

void DiscoverScreen::Start() {
  StartRoutine(StackPanels());
}

engine::Routine DiscoverScreen::StackPanels() {
  co_await engine::EndOfFrame();  // every panel has woken and taken its place
  artistClick_ = ArtistByDayElement::OnArtistElementClick.Subscribe(
      this, [this](const ArtistInfo& artist, int order) { OnArtistClick(artist, order); });
  genreClick_ = SongGenreDiscoverElement::OnSongGenreElementClick.Subscribe(
      this, [this](const SongGenreInfo& genre, int order) { OnGenreClick(genre, order); });
  // Highest priority first: OnPanelShow walks this order too, so of several panels hidden together
  // the lowest is pushed last and comes back first.
  std::stable_sort(
      discoverManagers.begin(), discoverManagers.end(),
      [](const DiscoverManager* a, const DiscoverManager* b) { return a->priority > b->priority; });
  for (DiscoverManager* panel : discoverManagers) {
    // Replays the panel's preset state, so its alpha and touch flags agree with currentStageShow.
    panel->DoShowWithoutNotify(panel->currentStageShow);
    if (auto* extend = dynamic_cast<ExtendDiscoverTopic*>(panel)) extendHandle.push_back(extend);
    panelShows_.push_back(panel->OnShow.Subscribe(
        this, [this](bool show, DiscoverManager* shown) { OnPanelShow(show, shown); }));
    if (panel->currentStageShow) prevs.push_back(panel);
  }
  // The loop above collected these in descending order; FreeExtendAbove takes the first match, so
  // it needs them ascending.
  std::stable_sort(
      extendHandle.begin(), extendHandle.end(),
      [](const ExtendDiscoverTopic* a, const ExtendDiscoverTopic* b) { return a->priority < b->priority; });
}

void DiscoverScreen::OnPanelShow(bool show, DiscoverManager* panel) {
  engine::Log::Info("Stack Discove :: " + std::to_string(prevs.size()) + " -> " +
                    panel->gameObject()->name());
  if (show) {
    for (DiscoverManager* other : discoverManagers) {
      // Panels of equal or higher priority stay as they are.
      if (other == panel || other->priority >= panel->priority) continue;
      if (other->currentStageShow) prevs.push_back(other);
      other->DoShowWithoutNotify(false);
    }
  } else if (!prevs.empty()) {
    DiscoverManager* below = prevs.back();
    prevs.pop_back();
    below->DoShowWithoutNotify(true);
  }
}

// With priorities 10, 20 and 30 and only panel 10 shown, order 10 gives panel 20, while order 30
// finds nothing.
ExtendDiscoverTopic* DiscoverScreen::FreeExtendAbove(int order) const {
  for (ExtendDiscoverTopic* panel : extendHandle)
    if (!panel->currentStageShow && panel->priority > order) return panel;
  engine::Log::Error("Can't Find the Extend Handle");
  return nullptr;
}

void DiscoverScreen::OnArtistClick(const ArtistInfo& artist, int order) {
  // An empty name would be found in every author string and list every song that has an author.
  if (artist.artistName.empty()) return;
  // These point into the catalogue's own song list. An author matches when it contains the name,
  // with letter case respected.
  std::vector<const SongDataModel*> songs;
  if (GameServices* services = GameServices::instance)
    for (const SongDataModel& song : services->catalogue.songs)
      if (song.author && song.author->find(artist.artistName) != std::string::npos) songs.push_back(&song);
  if (ExtendDiscoverTopic* panel = FreeExtendAbove(order)) panel->ExtendFromTopic(songs, artist.artistName);
}

// The genre brings its own songs, so the catalogue is not searched.
void DiscoverScreen::OnGenreClick(const SongGenreInfo& genre, int order) {
  if (ExtendDiscoverTopic* panel = FreeExtendAbove(order))
    panel->ExtendFromTopic(genre.songs, TextCase::Upper(genre.genreName));
}

}  // namespace game
