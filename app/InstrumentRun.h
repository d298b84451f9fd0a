#pragma once
// `--instrument ID` in a headless run: the instrument asked for, where its samples come from, and
// the report's sections about it and about the instruments screen's rows.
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
  // Follows the rows of the instruments screen while it is shown (called after every frame).
  void SampleRows();
  // The report's "instrumentRows" once the screen was shown: each row seen, top to bottom, with
  // its last state and the states it went through ("seen": [0, 4, 2] for a trial).
  void ReportRows() const;

 private:
  struct Row {
    std::string id;
    int index = 0;
    std::vector<int> seen;
  };
  std::vector<Row> rows_;
};

}  // namespace app
