// The shared MIDI songs (real files from several composers and sequencers), imported: each is
// imported or refused with a reason, and each accompaniment is music that follows its file's other
// tracks. Skipped when the shared test data is absent.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "platform/audio/AudioClip.h"
#include "platform/midi/MidiReader.h"
#include "platform/storage/DiskFile.h"
#include "platform/synth/MidiClock.h"
#include "songs/mysongs/MySongImport.h"
#include "songs/mysongs/SongParts.h"
#include "tests/support/LoudnessMeter.h"

namespace {

namespace fs = std::filesystem;

constexpr double kFrameSeconds = 0.01;

// Energy rise of every 10 ms frame (the positive change from the frame before), a plain onset measure.
std::vector<double> Flux(const engine::AudioClip& clip) {
  const std::vector<float> samples = clip.DecodedSamples();
  const auto frame = static_cast<std::size_t>(clip.frequency() * kFrameSeconds) * clip.channels();
  std::vector<double> energy;
  for (std::size_t at = 0; at + frame <= samples.size(); at += frame) {
    double sum = 0;
    for (std::size_t i = at; i < at + frame; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    energy.push_back(std::sqrt(sum / static_cast<double>(frame)));
  }
  std::vector<double> flux(energy.size(), 0.0);
  for (std::size_t i = 1; i < energy.size(); ++i) flux[i] = std::max(0.0, energy[i] - energy[i - 1]);
  return flux;
}

TEST(SharedSongs, ImportOrAreRefusedAndTheirAccompanimentFollowsTheirTracks) {
  const fs::path songs = fs::path(LANESONG_TESTDATA_DIR) / "midi" / "songs";
  if (!fs::is_directory(songs)) GTEST_SKIP() << "no shared test data at " << songs;
  if (!fs::exists(engine::MidiSynth::kGeneralMidiSoundFont)) GTEST_SKIP() << "no General MIDI soundfont";
  int imported = 0;
  for (const auto& entry : fs::recursive_directory_iterator(songs)) {
    if (entry.path().extension() != ".mid") continue;
    SCOPED_TRACE(entry.path().string());
    const engine::FileReadResult read =
        engine::DiskFile::Read(entry.path().string(), engine::file_limits::kNoteFile);
    ASSERT_TRUE(read.bytes) << read.error;
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(read.bytes->data()), read.bytes->size());
    const game::ImportOutcome out =
        game::MySongImport::FromBytes(bytes, entry.path().filename().string(), {});
    if (!out) {
      EXPECT_FALSE(out.error.empty());
      continue;
    }
    ++imported;
    if (out.imported->backingTrack.empty()) continue;
    const std::string& mp3 = out.imported->backingTrack;
    const engine::AudioClipResult clip = engine::AudioClip::Decode(
        {reinterpret_cast<const std::uint8_t*>(mp3.data()), mp3.size()}, "backing.mp3");
    ASSERT_TRUE(clip) << clip.error;
    const std::vector<float> samples = clip.clip->DecodedSamples();
    EXPECT_GT(testsupport::LoudnessMeter::Integrated(samples, clip.clip->channels(), clip.clip->frequency()),
              -30.0);

    // The rise of the sound at the notes of the tracks the tiles do not come from, against its rise
    // anywhere: music that follows those notes rises where they start (1.7 to 15 times the mean over
    // these files; the least for held string pads, about 1 for music out of time with them).
    const engine::MidiFile file = *engine::MidiReader::Read(bytes).file;
    const engine::MidiClock clock(file);
    const std::vector<double> flux = Flux(*clip.clip);
    double atOnsets = 0, overall = 0;
    std::size_t onsets = 0;
    for (const double f : flux) overall += f;
    overall /= static_cast<double>(flux.size());
    for (const game::SongPart& part : game::SongParts::Of(file, clock)) {
      if (part.name == out.imported->tileTrack) continue;
      for (const game::PartNote& note : part.notes) {
        const auto frame = static_cast<std::size_t>(note.start / kFrameSeconds);
        double best = 0;
        for (std::size_t i = frame; i < frame + 3 && i < flux.size(); ++i) best = std::max(best, flux[i]);
        atOnsets += best;
        ++onsets;
      }
    }
    if (onsets == 0) continue;
    EXPECT_GT(atOnsets / static_cast<double>(onsets), 1.5 * overall);
  }
  EXPECT_GT(imported, 0);
}

}  // namespace
