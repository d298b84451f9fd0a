// Every MIDI file of the shared test data either converts or is refused with a message; the ones
// broken on purpose are refused and the rest convert and build.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "gameplay/notes/MidiToNotes.h"
#include "gameplay/notes/TileSequenceBuilder.h"
#include "platform/core/Log.h"

namespace {

namespace fs = std::filesystem;

bool BrokenOnPurpose(const fs::path& file) {
  static const std::set<std::string> broken = {
      "test-empty-file.mid",
      "test-not-a-midi-file.mid",
      "test-corrupt-file-missing-byte.mid",
      "test-corrupt-file-extra-byte.mid",
      "test-2-tracks-type-0.mid",
  };
  const std::string name = file.filename().string();
  if (broken.count(name) || name.starts_with("test-illegal-message-")) return true;
  return name.starts_with("MIDIBad") && name != "MIDIBadFormat1.mid";  // that one is valid despite its name
}

TEST(SharedMidiFiles, ConvertOrAreRefusedWithAMessage) {
  const fs::path folder = fs::path(LANESONG_TESTDATA_DIR) / "midi";
  if (!fs::is_directory(folder)) GTEST_SKIP() << "no shared MIDI test data at " << folder;
  engine::LogCapture quiet;  // a hundred files' log lines would bury the test's own output
  engine::Log::SetConsoleEnabled(false);
  int files = 0, refused = 0;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.path().extension() != ".mid") continue;
    SCOPED_TRACE(entry.path().string());
    ++files;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    const auto converted = game::MidiToNotes::Midi2Notes(bytes);
    if (BrokenOnPurpose(entry.path())) {
      ++refused;
      EXPECT_FALSE(converted);
      EXPECT_FALSE(converted.error.empty());
      continue;
    }
    ASSERT_TRUE(converted) << converted.error;
    for (bool isMidiSound : {true, false}) {
      game::TileSequenceBuilder builder;
      // A song may hold too few notes for tiles; then the build says so instead of building.
      if (!builder.OnInitMidiFile(bytes, 48, isMidiSound, ".mid")) {
        EXPECT_FALSE(builder.LastError().empty());
      }
    }
  }
  engine::Log::SetConsoleEnabled(true);
  EXPECT_GT(files, 100);
  EXPECT_GT(refused, 20);
}

}  // namespace
