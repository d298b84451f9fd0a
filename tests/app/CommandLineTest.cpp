/*
 * Checks app::ParseCommandLine through its result, which holds either the parsed options or an
 * error text. The accepting tests assert that options exist before reading them, because reading
 * an empty result would be undefined; the last test runs a table of refused command lines and
 * inspects the messages.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/CommandLine.h"

namespace {

TEST(CommandLineTest, ReadsFlagsWithValues) {
  // Covers flags with different shapes: "--parts" takes two values, durations then speeds, "--set"
  // splits at "=", and "--screenshot" splits "shot.png@90" into a file and a frame.
  auto r = app::ParseCommandLine({"--headless", "--frames", "120", "--set", "first_time_tutorial=1",
                                  "--parts", "0;30", "1;1.2", "--screenshot", "shot.png@90", "--play", "49"});
  ASSERT_TRUE(r.options) << r.error;
  EXPECT_TRUE(r.options->headless);
  EXPECT_EQ(r.options->frames, 120);
  // An ASSERT, so the test stops here instead of indexing an empty list below.
  ASSERT_EQ(r.options->settings.size(), 1u);
  EXPECT_EQ(r.options->settings[0].first, "first_time_tutorial");
  EXPECT_EQ(r.options->settings[0].second, "1");
  EXPECT_EQ(r.options->partDurations, "0;30");
  EXPECT_EQ(r.options->partSpeeds, "1;1.2");
  EXPECT_EQ(r.options->screenshotFile, "shot.png");
  EXPECT_EQ(r.options->screenshotFrame, 90);
  EXPECT_EQ(r.options->playSongId, 49);
}

TEST(CommandLineTest, OpenNamesAScreenAndMayGiveItAnId) {
  struct Case {
    const char* value;
    const char* screen;
    std::optional<int> id;
  };
  for (const Case& c : {Case{"Challenge", "Challenge", std::nullopt},
                        Case{"LeaderboardEachSong:49", "LeaderboardEachSong", 49}}) {
    auto r = app::ParseCommandLine({"--open", c.value});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->openScreen, c.screen);
    // Compares optionals, so "Challenge" must leave the id unset, not zero.
    EXPECT_EQ(r.options->openData, c.id);
  }
}

TEST(CommandLineTest, SceneOpensAnAudioTestSceneAsTheFirstScreen) {
  for (const char* scene : {"TapSounds", "TempoPitch"}) {
    auto r = app::ParseCommandLine({"--scene", scene});
    ASSERT_TRUE(r.options) << r.error;
    // The scene lands in the same field that "--open" fills, which is why giving both flags is
    // among the refused cases below.
    EXPECT_EQ(r.options->openScreen, scene);
  }
}

TEST(CommandLineTest, ADataFolderIsTakenAsAnAbsolutePath) {
  auto r = app::ParseCommandLine({"--data-dir", "saves/../run"});
  ASSERT_TRUE(r.options) << r.error;
  // The expected path also has "saves/.." folded away, and the test creates neither folder.
  EXPECT_EQ(r.options->dataDir, (std::filesystem::current_path() / "run").string());
}

TEST(CommandLineTest, RefusesBadInputWithAMessage) {
  // Put the flag that the message must name first in each case. Some values parse as numbers yet
  // must still be refused: 1e308 is finite, and 2147483647 fits a 32-bit int. "30;0" has durations
  // that go down, and "0;30" with "1" has lists of unequal length.
  const std::vector<std::vector<std::string>> cases = {
      {"--frames"},
      {"--frames", "-3"},
      {"--seconds", "abc"},
      {"--set", "=1"},
      {"--parts", "0;30"},
      {"--tick-per-tile", "0"},
      {"--list-ui", "soon"},
      {"--bogus"},
      {"--seconds", "nan"},
      {"--seconds", "inf"},
      {"--seconds", "1e308"},
      {"--seconds", "-0.5"},
      {"--list-ui", "inf"},
      {"--frames", "99999999999999"},
      {"--play", "0"},
      {"--play", "-3"},
      {"--play", "99999999999"},
      {"--parts", "0;30", "1"},
      {"--parts", "0;x", "1;2"},
      {"--parts", "0;30", "1;0"},
      {"--parts", "0;30", "1;-2"},
      {"--parts", "30;0", "1;1"},
      {"--parts", "0", "nan"},
      {"--audio-buffer", "100000000"},
      {"--tick-per-tile", "2147483647"},
      {"--open"},
      {"--open", ":49"},
      {"--open", "LeaderboardEachSong:"},
      {"--open", "LeaderboardEachSong:4x"},
      {"--open", "Challenge", "--play", "49"},  // two first screens
      {"--scene"},
      {"--scene", "Challenge"},  // only the audio test scenes
      {"--scene", "tapsounds"},
      {"--scene", "TapSounds", "--open", "Challenge"},
      {"--scene", "TempoPitch", "--scene", "TapSounds"},
      {"--scene", "TapSounds", "--play", "49"},
      {"--headless", "--frame-stats"},  // nothing to measure without a window
      {"--frame-stats-from", "-1"},
      {"--frame-stats-from", "nan"},
      {"--replay"},
      {"--replay", "r.json", "--play", "49"},  // a replay names its own song
      {"--replay", "r.json", "--input", "s.json"},
      {"--video"},
      {"--video", "v.mp4", "--replay", "r.json"},  // a video is rendered headless
      {"--video", "v.mp4", "--headless", "--replay", "r.json", "--record-audio", "a.wav"}};
  for (const auto& args : cases) {
    auto r = app::ParseCommandLine(args);
    EXPECT_FALSE(r.options) << args[0];
    // Looks for the flag's text anywhere in the message, so the wording can change freely as long
    // as the flag is named.
    EXPECT_NE(r.error.find(args[0]), std::string::npos) << args[0] << " " << args.back() << ": " << r.error;
  }
}

}  // namespace
