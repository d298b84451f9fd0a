/*
 * Encodes a short clip into a scratch folder, then checks that bad input is refused with a
 * readable reason. A good run opens the encoder, adds one picture and its slice of sound per
 * frame, and closes it before the file is measured.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "platform/video/VideoEncoder.h"
#include "tests/support/ScratchFolder.h"

using engine::VideoEncoder;
using engine::VideoEncoderOptions;

namespace {

VideoEncoderOptions Small() {
  VideoEncoderOptions o;
  o.width = 64;
  o.height = 96;
  o.threads = 1;
  return o;
}

TEST(VideoEncoderTest, FramesAndSoundMakeAFile) {
  const testsupport::ScratchFolder scratch;
  // The folder must exist first, since Open refuses a path inside a missing one.
  std::filesystem::create_directories(scratch.path());
  const std::string path = (scratch.path() / "out.mp4").string();
  VideoEncoder encoder;
  ASSERT_TRUE(encoder.Open(path, Small())) << encoder.error();
  std::vector<std::uint8_t> pixels(64 * 96 * 4);
  // 800 samples in 1/60 s means 48000 per second, for each of two channels.
  std::vector<float> sound(800 * 2);  // one frame's 1/60 s of stereo
  for (int frame = 0; frame < 30; ++frame) {
    // The cast wraps at 256, and the shift of 8 per frame keeps all 30 pictures different.
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i + frame * 8);
    ASSERT_TRUE(encoder.AddFrame(pixels.data(), 64 * 4)) << encoder.error();
    // i / 2 gives both channels the same sample, and frame * 800 carries the wave on across
    // frames.
    for (std::size_t i = 0; i < sound.size(); ++i)
      sound[i] = 0.5f * std::sin(static_cast<float>(frame * 800 + i / 2) * 0.06f);
    ASSERT_TRUE(encoder.AddAudio(sound)) << encoder.error();
  }
  ASSERT_TRUE(encoder.Close()) << encoder.error();
  EXPECT_EQ(encoder.framesWritten(), 30);
  EXPECT_GT(std::filesystem::file_size(path), 1000u);
}

TEST(VideoEncoderTest, WhatCannotBeMadeIsRefusedWithAReason) {
  const testsupport::ScratchFolder scratch;
  std::filesystem::create_directories(scratch.path());
  VideoEncoder odd;
  VideoEncoderOptions o = Small();
  o.width = 63;
  EXPECT_FALSE(odd.Open((scratch.path() / "odd.mp4").string(), o));
  EXPECT_NE(odd.error().find("even"), std::string::npos) << odd.error();

  VideoEncoder nowhere;
  EXPECT_FALSE(nowhere.Open((scratch.path() / "no" / "such" / "folder.mp4").string(), Small()));
  EXPECT_NE(nowhere.error().find("folder.mp4"), std::string::npos) << nowhere.error();
  std::uint8_t pixel[4] = {};
  EXPECT_FALSE(nowhere.AddFrame(pixel, 4));

  VideoEncoder unopened;
  EXPECT_FALSE(unopened.Close());
  EXPECT_FALSE(unopened.error().empty());
}

}  // namespace
