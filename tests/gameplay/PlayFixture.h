#pragma once
// A play scene with a session of its own, built and stepped by hand: tests place groups directly
// (main notes at chosen times and lengths) and drive the run through the input system.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/records/SessionGameData.h"
#include "gameplay/AlignCamera.h"
#include "gameplay/BackingTrackControl.h"
#include "gameplay/GamePlayCtrl.h"
#include "gameplay/PlayScene.h"
#include "gameplay/tiles/TileData.h"
#include "gameplay/tiles/TilePool.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RandomSource.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/storage/Settings.h"
#include "tests/support/FakePlaySession.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/StepUntil.h"

namespace playtest {

constexpr double kFrame = 1.0 / 60.0;

using FakeSession = testsupport::FakePlaySession;

struct FakeTrack : game::BackingTrackControl {
  bool clip = true;
  float time = 0.0f;
  std::vector<std::string> calls;  // "seek 1.5", "play", "pause", "scale 1.2"
  bool HasClip() const override { return clip; }
  float CurrentTime() const override { return time; }
  void Play() override { calls.push_back("play"); }
  void Pause() override { calls.push_back("pause"); }
  void Seek(float seekTo) override { calls.push_back("seek " + Number(seekTo)); }
  void Scale(float scale) override { calls.push_back("scale " + Number(scale)); }
  static std::string Number(float v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
  }
};

// A group whose main note starts at `time` seconds and lasts `ticks`.
inline game::NoteGroup Group(float time, int ticks) {
  game::NoteGroup g(false);
  auto note = std::make_shared<game::NoteData>();
  note->pitch = 60;
  note->timeAppear = time;
  note->totalTick = ticks;
  note->volume = 1.0f;
  g.AddMainNote(note);
  return g;
}

class PlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::InputSystem::Reset();
    engine::Settings::Close();
    std::filesystem::create_directories(scratch.path());
    engine::Settings::Open((scratch.path() / "prefs.json").string());
    engine::Settings::DeleteAll();
    engine::Screen::SetSize(540, 960);
    engine::RandomSource::Seed(7);
    session.data.song = std::make_shared<game::SongDataModel>();
    session.data.song->songName = "Test";
    game::PlaySessionServices::current = &session;
    scene = game::PlayScene::Build();
    ctrl = scene.gamePlayCtrl;
  }
  void TearDown() override {
    engine::InputSystem::Reset();
    engine::Engine::Reset();
    game::PlaySessionServices::current = nullptr;
    engine::Settings::Close();
  }

  // Tile sequence figures: 480 ticks per quarter at 60 BPM with 480 ticks per tile, so the camera
  // climbs one tile height (4.8) per second; `groups` then places tiles at 4.8 x (t + 2).
  void Load(std::vector<game::NoteGroup> groups, int tickPerTile = 480) {
    ctrl->builder.list_group_notes = std::move(groups);
    ctrl->builder.tickPerTile = tickPerTile;
    ctrl->builder.deltaTicksPerQuarterNote = 480;
    ctrl->builder.bpm = 60;
    ctrl->builder.isMidiSound = true;
  }
  void StartRun() {
    ctrl->OnGamePlayStart();
    Step();
  }
  // Presses and releases the start tile: the run plays from the next frame.
  void ReleaseStartTile() {
    const engine::Vector2 p = Screen(ctrl->tilePool->GetTileStart(), 0.5f);
    engine::InputSystem::PointerDown(1, p);
    engine::InputSystem::PointerUp(1, p);
    Step();
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine::Engine::Step(kFrame);
  }
  // Steps until the predicate holds (at most `limit` frames); false when it never did.
  template <class Pred>
  bool StepUntil(Pred pred, int limit = 60 * 120) {
    return testsupport::StepUntil(pred, testsupport::StepLimit::Frames(limit));
  }
  // The screen point `up` (0 bottom, 1 top of its first tile height) of the way up a tile.
  engine::Vector2 Screen(const game::TileData* tile, float up) const {
    const engine::Vector3 p = tile->transform().position();
    return scene.camera->WorldToScreenPoint({p.x, p.y + ctrl->tilePerPixel * up, 0.0f}).xy();
  }
  engine::Vector2 ScreenOfWorld(float x, float y) const {
    return scene.camera->WorldToScreenPoint({x, y, 0.0f}).xy();
  }
  float LineY() const { return scene.alignCamera->musicLine->position().y; }

  testsupport::ScratchFolder scratch;
  FakeSession session;
  game::PlaySceneObjects scene;
  game::GamePlayCtrl* ctrl = nullptr;
};

}  // namespace playtest
