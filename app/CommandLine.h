#pragma once
// The game's command line. Parse never exits: it returns the options or a message for the user.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/records/PracticeChoice.h"
#include "platform/services/AdNetworkSimulator.h"

namespace app {

struct Options {
  bool headless = false;
  bool help = false;
  bool version = false;
  bool offline = false;
  std::string dataDir;     // empty: $XDG_DATA_HOME/lanesong
  std::string assetsDir;   // empty: found by the game (engine::ResourceFolder)
  std::string configFile;  // empty: <assets>/config/settings.json
  std::optional<long long> frames;
  std::optional<double> seconds;
  std::string reportFile;
  std::optional<unsigned> seed;
  std::vector<std::pair<std::string, std::string>> settings;  // --set KEY=VALUE, in order
  engine::AdNetworkOptions
      ads;  // --ads-fill, --ads-load-delay, --ads-seed, --ads-show-fail, --ads-reward-mode

  // Playing a song directly.
  std::optional<int> playSongId;   // --play SONG_ID, from the catalogue
  bool autoplay = false;           // tiles tap themselves
  std::string playFile;            // --play-file FILE: a note file outside the catalogue
  std::string backingTrack;        // --backing-track FILE.mp3 (with --play-file)
  std::optional<int> tickPerTile;  // --tick-per-tile N (with --play-file)
  std::string partDurations;       // --parts DURATIONS SPEEDS ("0;30;60" "1;1.2;1.5")
  std::string partSpeeds;
  std::optional<game::PracticeChoice>
      practice;             // --practice speed=N,bars=A-B,loop,wait (with --play or --play-file)
  std::string inputScript;  // --input FILE: scripted pointer, key and click events
  std::string instrument;   // --instrument ID: the instrument the notes sound with (its pack loaded first)
  std::string replayFile;   // --replay FILE: a run played again from its replay
  std::string videoFile;    // --video FILE.mp4 (headless, with --replay): the run's frames and sound

  // What a run leaves behind.
  std::string recordAudioFile;               // --record-audio FILE.wav
  std::string screenshotFile;                // --screenshot FILE.png[@FRAME]
  std::optional<long long> screenshotFrame;  // the @FRAME part; none: the last frame

  int windowWidth = 540;  // --window-size WxH: a phone held upright unless set
  int windowHeight = 960;
  std::optional<int> audioBufferFrames;  // --audio-buffer N
  bool gallery = false;                  // the widget and sound gallery scene
  bool frameStats = false;               // --frame-stats: print the window's frame times at the end
  double frameStatsFrom = 0;       // --frame-stats-from S: frames before S seconds of game time not counted
  std::optional<double> listUiAt;  // --list-ui SECONDS: print the clickable paths then, and stop
  bool exitAtHome = false;         // end the run on the first usable home frame
  bool offerCalibration = false;   // --offer-calibration: offer it even in a headless or scripted run
  std::string language;            // --lang NAME: in place of the device's language
  std::optional<long long>
      now;  // --now YYYY-MM-DDTHH:MM: the wall clock at start (local time, seconds since the epoch)
  std::optional<std::string> devAccount;  // --dev-account NAME: the answer to the sign-in's question
  bool signIn = false;                    // --sign-in: sign in once start-up is done
  std::optional<bool> answerConfirm;      // --answer-confirm yes|no
  std::optional<std::string>
      openScreen;  // --open NAME[:ID] or --scene NAME: the screen shown at start in place of home
  std::optional<int> openData;           // its ID, handed to the screen as its data
  std::vector<std::string> importFiles;  // FILE.mid ...: imported into "My songs", the first then opened
};

struct ParseResult {
  std::optional<Options> options;
  std::string error;  // set when options is empty
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string HelpText();

}  // namespace app
