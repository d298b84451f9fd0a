/*
 * Switches the instrument, with a counter deciding which of several overlapping loads may take
 * effect. SelectPiano and Load both advance the counter, and the load's callback compares its own
 * number with it before touching any shared state. A trial changes the selection up front and
 * keeps a snapshot for undoing that, while a plain choice changes it only on success.
 */
#include "screens/instruments/InstrumentChoice.h"

#include <optional>

#include "platform/core/Log.h"
#include "player/UserDataHelper.h"
#include "session/services/GameServices.h"

namespace game {
namespace {

// What a trial took over, given back when its pack does not load.
struct Selection {
  std::string current;
  std::string withAds;
};

}  // namespace

std::vector<std::uint8_t> InstrumentChoice::PianoKeys() {
  std::vector<std::uint8_t> keys;
  for (int key = InstrumentSamples::kLowestKey; key <= InstrumentSamples::kHighestKey; ++key)
    keys.push_back(static_cast<std::uint8_t>(key));
  return keys;
}

void InstrumentChoice::SelectPiano() {
  ++latest_;  // a pack still loading arrives too late
  loading_.clear();
  GameServices* services = GameServices::instance;
  if (!services) return;
  services->ClearSoundFonts();
  if (UserDataModel* record = UserDataHelper::CurrentRecord()) record->instrument_with_ads.clear();
  services->InstrumentSelect(kPiano);
}

void InstrumentChoice::Load(const InstrumentInfo& info, const std::string& trialId, Done done) {
  GameServices* services = GameServices::instance;
  if (!services) {
    done(Outcome::Failed);
    return;
  }
  // If A takes 1 and B then takes 2, A's callback finds 1 != 2 and reports Dropped, whichever pack
  // arrives first.
  const int serial = ++latest_;
  loading_ = info.id;
  // Stays empty for a plain choice or without a record, and a failure then has nothing to hand
  // back.
  std::optional<Selection> before;
  if (!trialId.empty()) {
    if (UserDataModel* record = UserDataHelper::CurrentRecord()) {
      before = Selection{record->current_instrument, record->instrument_with_ads};
      record->instrument_with_ads = trialId;
    }
    services->InstrumentSelect(info.id);
  }
  services->GetSample(PianoKeys(), info.id, info.urlSoundFont,
                      [serial, id = info.id, trialId, before,
                       done = std::move(done)](std::optional<SamplePacks::Clips> clips) {
                        // loading_ is left alone in this branch, since it belongs to the newer
                        // choice.
                        if (serial != latest_) {
                          engine::Log::Info("Instrument dropped, another was chosen since :: " + id);
                          done(Outcome::Dropped);
                          return;
                        }
                        loading_.clear();
                        // Looked up afresh, as the services and the record may have changed or
                        // gone while the pack loaded.
                        GameServices* now = GameServices::instance;
                        UserDataModel* record = UserDataHelper::CurrentRecord();
                        if (!clips || !now) {
                          engine::Log::Warning("Instrument not loaded :: " + id);
                          if (before && record) record->instrument_with_ads = before->withAds;
                          if (before && now) now->InstrumentSelect(before->current);
                          done(Outcome::Failed);
                          return;
                        }
                        engine::Log::Info("Loaded Instrument :: " + id);
                        now->UpdateSoundFont(std::move(*clips));
                        // For a plain choice trialId is empty, so this also ends an earlier trial.
                        if (record) record->instrument_with_ads = trialId;
                        now->InstrumentSelect(id);
                        done(Outcome::Selected);
                      });
}

}  // namespace game
