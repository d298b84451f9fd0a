#pragma once
// `--instrument ID` in a headless run: the instrument asked for, where its samples come from, and
// the report's sections about it.
#include <optional>
#include <string>
#include <vector>

#include "data/config/InstrumentInfo.h"
#include "platform/audio/AudioClip.h"

namespace app {

class InstrumentRun {
 public:
  // The instrument with that id among the configured ones, the piano included; none when unknown.
  static std::optional<game::InstrumentInfo> Find(const std::vector<game::InstrumentInfo>& configured,
                                                  const std::string& id);
  // Asked before it loads: "built-in" for the piano, "device" when its pack folder is there, else
  // "download".
  static std::string SourceOf(const std::string& id);
  // The report's "instrument": id, source and how many keys have a clip.
  static void Report(const std::string& id, const std::string& source,
                     const std::vector<engine::AudioClipPtr>& clips);
  // The report's "instrumentRows" when the instruments screen is shown: each visible row's id and
  // state, top to bottom.
  static void ReportRows();
};

}  // namespace app
