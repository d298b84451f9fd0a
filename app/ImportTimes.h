#pragma once
// Each own-song file imported during the run, in the run report's "imports": its path, the game
// seconds of its first progress ("startedAt") and of its result ("endedAt"), and the song made
// ("song") or why it was refused ("refused"), and its place among the files imported together
// ("of": [i, n], once it reports progress). bench/mysongs-window reads the seconds an import took.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Event.h"

namespace app {

class ImportTimes {
 public:
  // Starts listening to the imports; the list lasts as long as this object.
  void Start();
  void WriteReport() const;

 private:
  struct Entry {
    std::string path;
    double startedAt = 0;
    std::optional<double> endedAt;
    std::optional<int> song;
    std::string refused;
    std::size_t index = 0, count = 0;  // count 0: no progress reported
  };
  Entry& Of(const std::string& path);

  std::vector<Entry> entries_;
  engine::Subscription progress_, imported_;
};

}  // namespace app
