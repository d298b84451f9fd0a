/*
 * Reads the arguments in one pass, checking each value as it is met, and afterwards checks which
 * options may be combined. The small readers at the top convert text strictly: trailing characters
 * and values out of range are refused instead of being cut or clamped. Failures travel back as
 * text, and the first one ends the parse. No parse leaves state behind for the next, though
 * --data-dir is resolved against the current folder. The help is a separate text kept by hand.
 */
#include "app/CommandLine.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <regex>
#include <system_error>
#include <type_traits>

#include "data/tables/ParseNumber.h"
#include "data/tables/SplitText.h"
#include "shell/navigation/SceneConstant.h"

namespace app {
namespace {

// A run of game time longer than a day is a mistyped value (1e308, inf), not a run anyone waits
// for: it would never stop.
constexpr double kLongestRunSeconds = 24 * 60 * 60;
// This is 5,184,000 frames, the same day as above when each frame is a fixed 1/60 s.
constexpr long long kMostFrames = 24 * 60 * 60 * 60LL;  // a day at 60 frames a second
// Larger device buffers are seconds of latency; the audio layer sizes its queues from this.
constexpr int kLargestAudioBuffer = 65536;
// The engine plays tick counts up to this per tile; beyond, a song is one tile.
constexpr int kLargestTickPerTile = 1 << 20;

// True only when the whole text is one number of type T: from_chars must succeed and also stop at
// the end. So "12" passes, while "12abc", " 12", "+12" and the empty text fail, as does a value
// too large for T. For an unsigned T, "-1" fails as well. The result does not depend on the
// locale. A false return may still have changed out, as "12abc" stores 12 first.
template <class T>
bool ReadNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  // This test reads out even after a failed conversion, when from_chars leaves it untouched, so
  // callers must pass a variable that already holds a value.
  if constexpr (std::is_floating_point_v<T>)
    if (!std::isfinite(out)) return false;  // "nan", "inf"
  return ec == std::errc() && ptr == end;
}

// "2027-01-04T18:00" in local time, as seconds since the epoch; none unless it is a real minute.
std::optional<long long> ReadLocalTime(const std::string& text) {
  // Built once, on the first call. The fixed digit counts refuse short forms such as "2027-1-4"
  // and keep the stoi calls below from throwing, since each gets two or four digits.
  static const std::regex form(R"(([0-9]{4})-([0-9]{2})-([0-9]{2})T([0-9]{2}):([0-9]{2}))");
  std::smatch m;
  if (!std::regex_match(text, m, form)) return std::nullopt;
  std::tm local{};
  // A tm counts years from 1900 and months from 0, so 2027-01 is stored as 127 and 0.
  local.tm_year = std::stoi(m[1]) - 1900;
  local.tm_mon = std::stoi(m[2]) - 1;
  local.tm_mday = std::stoi(m[3]);
  local.tm_hour = std::stoi(m[4]);
  local.tm_min = std::stoi(m[5]);
  // A negative value leaves it to mktime to work out whether daylight saving applies on that date.
  local.tm_isdst = -1;
  // mktime rewrites its argument, so it gets a copy and the typed fields stay available for the
  // comparison. For 2027-02-31 the copy comes back as 3 March: day 3 differs from 31 and the text
  // is refused. An hour skipped when the clocks go forward can be moved, and so refused, in the
  // same way.
  std::tm normalised = local;
  const std::time_t t = std::mktime(&normalised);
  // mktime moves a 31 February or a 25:00 on; such a text names no minute.
  if (t == -1 || normalised.tm_mday != local.tm_mday || normalised.tm_mon != local.tm_mon ||
      normalised.tm_hour != local.tm_hour || normalised.tm_min != local.tm_min)
    return std::nullopt;
  return static_cast<long long>(t);
}

// The device-language names the translation table's columns use.
bool IsLanguageName(const std::string& name) {
  // Matching is exact, so "english" is refused. "Unknown" counts as a name and can be chosen.
  static const char* const kNames[] = {"Afrikaans",
                                       "Arabic",
                                       "Basque",
                                       "Belarusian",
                                       "Bulgarian",
                                       "Catalan",
                                       "Chinese",
                                       "Czech",
                                       "Danish",
                                       "Dutch",
                                       "English",
                                       "Estonian",
                                       "Faroese",
                                       "Finnish",
                                       "French",
                                       "German",
                                       "Greek",
                                       "Hebrew",
                                       "Hungarian",
                                       "Icelandic",
                                       "Indonesian",
                                       "Italian",
                                       "Japanese",
                                       "Korean",
                                       "Latvian",
                                       "Lithuanian",
                                       "Norwegian",
                                       "Polish",
                                       "Portuguese",
                                       "Romanian",
                                       "Russian",
                                       "SerboCroatian",
                                       "Slovak",
                                       "Slovenian",
                                       "Spanish",
                                       "Swedish",
                                       "Thai",
                                       "Turkish",
                                       "Ukrainian",
                                       "Vietnamese",
                                       "ChineseSimplified",
                                       "ChineseTraditional",
                                       "Unknown"};
  for (const char* known : kNames)
    if (name == known) return true;
  return false;
}

// Smaller than 100 px nothing can be read; 8192 is past any monitor and the software renderer's limit.
constexpr int kMinWindowSide = 100;
// The --window-size message spells out both limits as digits, so it has to be edited together with
// these constants.
constexpr int kMaxWindowSide = 8192;

// Both ends are allowed: 0 and 86400 pass, 86400.5 does not. A refused value may already be in
// out, which is why callers read into a local and copy it to the options only on success.
bool ReadSeconds(const std::string& text, double& out) {
  return ReadNumber(text, out) && out >= 0 && out <= kLongestRunSeconds;
}

// "0;30;60" "1;1.2;1.5": as many durations as speeds, durations from 0 upwards in order, speeds
// above 0 (a speed of 0 freezes the song). The error, or the empty text.
std::string CheckParts(const std::string& durations, const std::string& speeds) {
  // The pieces are views into the two parameters and are valid only while those strings live.
  // Comparing the counts first gives a mismatch its own message before any number is looked at.
  const std::vector<std::string_view> d = game::SplitAt(durations, ';');
  const std::vector<std::string_view> v = game::SplitAt(speeds, ';');
  if (d.size() != v.size()) return fmt::format("--parts has {} durations but {} speeds", d.size(), v.size());
  // Starting from 0 refuses a negative first duration. Each accepted value becomes the lower limit
  // for the next: "0;30;20" fails at 20 with the limit 30, while equal neighbours, as in
  // "0;30;30", pass.
  float previous = 0;
  for (std::string_view piece : d) {
    const std::optional<float> at = game::ParseFloat32(piece);
    if (!at || *at < previous)
      return fmt::format("--parts duration \"{}\" is not a number of seconds from {} upwards", piece,
                         previous);
    previous = *at;
  }
  for (std::string_view piece : v) {
    const std::optional<float> speed = game::ParseFloat32(piece);
    if (!speed || *speed <= 0) return fmt::format("--parts speed \"{}\" is not a number above 0", piece);
  }
  // Empty text means that both lists are good; the caller tests for exactly that.
  return {};
}

}  // namespace

// One raw literal, so its line breaks and spacing are what the user sees. Nothing ties it to the
// parser: a new option, or a changed default such as 540x960, has to be entered here by hand too.
std::string HelpText() {
  return R"(Usage: lanesong [options] [FILE.mid ...]

  FILE.mid ...          import MIDI files (or folders of them) into "My songs", then open the first

  --headless            no window and no sound device; fixed 1/60 s frames, as fast as possible
  --frames N            stop after N frames
  --seconds S           stop after S seconds of game time
  --report FILE.json    write what the run did (frames, time, scene, ...) when it ends
  --data-dir DIR        where saves and caches go (default $XDG_DATA_HOME/lanesong)
  --assets DIR          the resources folder (default: the source tree's assets/ for a build, <prefix>/share/lanesong installed)
  --config FILE         build settings (default <assets>/config/settings.json)
  --offline             the device reports no network
  --seed N              seed the random source (headless runs: 0 unless given)
  --set KEY=VALUE       preset a settings-store value before the run (repeatable)
  --ads-fill F          chance (0 to 1) that a test ad load fills (default 1)
  --ads-load-delay S    seconds a test ad load takes (default 1.5)
  --ads-seed N          seed of the test ad network's own random source (default 0)
  --ads-show-fail P     chance (0 to 1) that showing a test ad fails (default 0)
  --ads-reward-mode M   when a test video's reward comes: before-close, after-close or twice

  --play SONG_ID        start a song from the catalogue
  --autoplay            let the tiles tap themselves
  --play-file FILE      play a note file (.mid, .inc, .json) outside the catalogue
  --backing-track FILE  with --play-file: an MP3 backing track (the "main" track places the tiles)
  --tick-per-tile N     with --play-file: MIDI ticks per tile (default 48)
  --parts DURATIONS SPEEDS  with --play-file: song parts, e.g. "0;30;60" "1;1.2;1.5"
  --practice SPEC       with --play or --play-file: a practice run, e.g. speed=50,bars=3-6,loop,wait
  --input FILE.json     scripted input: pointer down/move/up, lane keys, clicks on UI paths
  --instrument ID       play with that instrument (piano, strings, ...): its pack is loaded before the first screen or the file's run
  --record-audio FILE.wav   record what was played
  --replay FILE.json    play a run again from its replay (written to <data>/replays/ by every finished run)
  --video FILE.mp4      with --headless --replay: save the run's frames and sound as a video (540 x 960, 60 fps)
  --screenshot FILE.png[@FRAME]  save the screen at that frame (default: the last one)
  --window-size WxH     the window (or the headless surface) in pixels (default 540x960)
  --audio-buffer N      audio device buffer in frames (default 256)
  --frame-stats         print main-thread time per frame (p50, p99, max) and missed refreshes, in play and in menus
  --frame-stats-from S  count the window's frames from S seconds of game time on (leaves start-up out)
  --gallery             the widget and sound gallery scene
  --list-ui SECONDS     print the clickable UI paths (for --input clicks) of the screen shown then, and stop
  --version             print the version
  --exit-at-home        end the run on the first frame the home song list can be used
  --offer-calibration   offer the calibration screen on the first home (as a first windowed start does)
  --lang NAME           show the game in that language (English, Vietnamese, Spanish, German, ...)
  --now YYYY-MM-DDTHH:MM    the wall clock at start (local time), for reminders
  --dev-account NAME    the account name to give when the game asks for a sign-in
  --sign-in             sign in once start-up is done
  --answer-confirm yes|no   the answer to every Yes/No question
  --open NAME[:ID]      open that screen at start in place of home (Challenge, Leaderboard, LeaderboardEachSong:49)
  --scene NAME          open an audio test scene at start in place of home (TapSounds, TempoPitch)
  --help                this text
)";
}

// Fills a local Options from left to right; the first bad argument returns its message and drops
// all that was read before it. Values of --set and file names add up in the order given. The
// checks that involve --play, --replay, --video and the like wait until the loop is over, so the
// order of those options on the line makes no difference. The list must not begin with the
// program's name, which would be taken for a file to import.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  Options o;
  bool sceneGiven = false;  // --scene sets the first screen as --open does
  auto fail = [](std::string message) { return ParseResult{std::nullopt, std::move(message)}; };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as this option's value and moves i onto it, so the loop does not
    // read it again as an option. At the end of the list it returns false and leaves out alone. A
    // leading dash is not refused, so in "--frames -5" the -5 reaches the range check and gets
    // that option's own message.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    // Fresh and empty for each argument. The --open branch relies on this to notice that no value
    // followed.
    std::string v;
    if (a == "--headless")
      o.headless = true;
    else if (a == "--help" || a == "-h")
      o.help = true;
    else if (a == "--version")
      o.version = true;
    else if (a == "--offline")
      o.offline = true;
    else if (a == "--data-dir") {
      if (!value(o.dataDir) || o.dataDir.empty()) return fail("--data-dir needs a folder");
      // Absolute: cached song files are read back through file:// addresses, which take no relative path.
      std::error_code error;
      // The error_code form reports a failure as a value instead of throwing, so it can become a
      // message like the others.
      const std::filesystem::path absolute = std::filesystem::absolute(o.dataDir, error);
      if (error) return fail("--data-dir " + o.dataDir + ": " + error.message());
      // Works on the text alone, so the folder need not exist yet: "/a/b/../c" becomes "/a/c".
      o.dataDir = absolute.lexically_normal().string();
    } else if (a == "--assets") {
      if (!value(o.assetsDir)) return fail("--assets needs a folder");
    } else if (a == "--config") {
      if (!value(o.configFile)) return fail("--config needs a file");
    } else if (a == "--report") {
      if (!value(o.reportFile)) return fail("--report needs a file");
    } else if (a == "--frames") {
      long long n = 0;
      // Zero is accepted. Because the field is an optional, --frames 0 stays distinct from no
      // --frames at all.
      if (!value(v) || !ReadNumber(v, n) || n < 0 || n > kMostFrames)
        return fail(fmt::format("--frames needs a whole number of frames from 0 to {}", kMostFrames));
      o.frames = n;
    } else if (a == "--seconds") {
      double s = 0;
      if (!value(v) || !ReadSeconds(v, s))
        return fail(fmt::format("--seconds needs a number of seconds from 0 to {}", kLongestRunSeconds));
      o.seconds = s;
    } else if (a == "--seed") {
      unsigned s = 0;
      if (!value(v) || !ReadNumber(v, s)) return fail("--seed needs a whole number");
      o.seed = s;
    } else if (a == "--ads-fill") {
      // The number is written straight into the options before its range is checked. That is
      // harmless, because a failure returns no options.
      if (!value(v) || !ReadNumber(v, o.ads.fill) || !(o.ads.fill >= 0 && o.ads.fill <= 1))
        return fail("--ads-fill needs a chance from 0 to 1");
    } else if (a == "--ads-load-delay") {
      // Zero is allowed and, unlike --seconds, there is no upper limit here.
      if (!value(v) || !ReadNumber(v, o.ads.loadDelay) || !(o.ads.loadDelay >= 0))
        return fail("--ads-load-delay needs a number of seconds");
    } else if (a == "--ads-seed") {
      if (!value(v) || !ReadNumber(v, o.ads.seed)) return fail("--ads-seed needs a whole number");
    } else if (a == "--ads-show-fail") {
      if (!value(v) || !ReadNumber(v, o.ads.showFail) || !(o.ads.showFail >= 0 && o.ads.showFail <= 1))
        return fail("--ads-show-fail needs a chance from 0 to 1");
    } else if (a == "--ads-reward-mode") {
      // A missing value and an unknown word both end as an empty mode, so one message serves for
      // both.
      const auto mode = value(v) ? engine::ParseAdRewardMode(v) : std::nullopt;
      if (!mode) return fail("--ads-reward-mode needs before-close, after-close or twice");
      o.ads.rewardMode = *mode;
    } else if (a == "--play") {
      int id = 0;
      if (!value(v) || !ReadNumber(v, id) || id <= 0)
        return fail("--play needs a song id (a whole number above 0)");
      o.playSongId = id;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--gallery") {
      o.gallery = true;
    } else if (a == "--exit-at-home") {
      o.exitAtHome = true;
    } else if (a == "--offer-calibration") {
      o.offerCalibration = true;
    } else if (a == "--now") {
      // The assignment inside the condition stores the time and tests whether there is one.
      if (!value(v) || !(o.now = ReadLocalTime(v))) return fail("--now needs a local time YYYY-MM-DDTHH:MM");
    } else if (a == "--lang") {
      if (!value(o.language) || !IsLanguageName(o.language))
        return fail("--lang needs a language name (English, Vietnamese, Spanish, German, ...)");
    } else if (a == "--frame-stats-from") {
      double s = 0;
      if (!value(v) || !ReadSeconds(v, s))
        return fail(
            fmt::format("--frame-stats-from needs a number of seconds from 0 to {}", kLongestRunSeconds));
      // Sets the starting time only; the frameStats flag is left to --frame-stats.
      o.frameStatsFrom = s;
    } else if (a == "--frame-stats") {
      o.frameStats = true;
    } else if (a == "--play-file") {
      if (!value(o.playFile)) return fail("--play-file needs a file");
    } else if (a == "--backing-track") {
      if (!value(o.backingTrack)) return fail("--backing-track needs an MP3 file");
    } else if (a == "--input") {
      if (!value(o.inputScript)) return fail("--input needs a file");
    } else if (a == "--instrument") {
      if (!value(o.instrument) || o.instrument.empty()) return fail("--instrument needs an instrument id");
    } else if (a == "--replay") {
      // An empty name is refused here because the checks after the loop take an empty replayFile
      // to mean that --replay was not given.
      if (!value(o.replayFile) || o.replayFile.empty()) return fail("--replay needs a replay file");
    } else if (a == "--video") {
      if (!value(o.videoFile) || o.videoFile.empty()) return fail("--video needs an MP4 file");
    } else if (a == "--record-audio") {
      if (!value(o.recordAudioFile)) return fail("--record-audio needs a WAV file");
    } else if (a == "--tick-per-tile") {
      int n = 0;
      if (!value(v) || !ReadNumber(v, n) || n <= 0 || n > kLargestTickPerTile)
        return fail(fmt::format("--tick-per-tile needs a whole number from 1 to {}", kLargestTickPerTile));
      o.tickPerTile = n;
    } else if (a == "--audio-buffer") {
      int n = 0;
      if (!value(v) || !ReadNumber(v, n) || n <= 0 || n > kLargestAudioBuffer)
        return fail(fmt::format("--audio-buffer needs a number of frames from 1 to {}", kLargestAudioBuffer));
      o.audioBufferFrames = n;
    } else if (a == "--parts") {
      // Two values follow, so the last index needed is i + 2. With five arguments and --parts at
      // index 3, 3 + 2 reaches 5 and fails, since only one value is left.
      if (i + 2 >= args.size()) return fail("--parts needs DURATIONS and SPEEDS");
      o.partDurations = args[++i];
      o.partSpeeds = args[++i];
      // CheckParts only validates; the options keep the two texts as typed, not the numbers.
      if (std::string error = CheckParts(o.partDurations, o.partSpeeds); !error.empty()) return fail(error);
    } else if (a == "--practice") {
      std::string error;
      // Without a value Parse is not called and error stays empty; the message then falls back to
      // showing the expected form.
      if (!value(v) || !(o.practice = game::PracticeChoice::Parse(v, &error)))
        return fail("--practice: " +
                    (error.empty() ? std::string("needs speed=N,bars=A-B,loop,wait") : error));
    } else if (a == "--screenshot") {
      if (!value(v)) return fail("--screenshot needs FILE.png[@FRAME]");
      auto at = v.rfind('@');
      // With no '@', at is npos and this takes the whole text.
      o.screenshotFile = v.substr(0, at);
      if (at != std::string::npos) {
        long long frame = 0;
        if (!ReadNumber(v.substr(at + 1), frame) || frame < 0)
          return fail("--screenshot FILE.png@FRAME needs a frame number");
        o.screenshotFrame = frame;
      }
    } else if (a == "--list-ui") {
      double s = 0;
      if (!value(v) || !ReadSeconds(v, s))
        return fail(fmt::format("--list-ui needs a number of seconds from 0 to {}", kLongestRunSeconds));
      o.listUiAt = s;
    } else if (a == "--window-size") {
      // A missing value and a missing 'x' both give npos and share one message. "540x960" splits
      // at index 3 into 540 and 960. "540x960x2" fails because "960x2" is not wholly a number, and
      // a capital X is not recognised.
      const auto x = value(v) ? v.find('x') : std::string::npos;
      int w = 0, h = 0;
      if (x == std::string::npos || !ReadNumber(v.substr(0, x), w) || !ReadNumber(v.substr(x + 1), h) ||
          w < kMinWindowSide || h < kMinWindowSide || w > kMaxWindowSide || h > kMaxWindowSide)
        return fail("--window-size needs WIDTHxHEIGHT, each from 100 to 8192 pixels");
      o.windowWidth = w;
      o.windowHeight = h;
    } else if (a == "--dev-account") {
      if (!value(v) || v.empty()) return fail("--dev-account needs an account name");
      o.devAccount = v;
    } else if (a == "--sign-in") {
      o.signIn = true;
    } else if (a == "--answer-confirm") {
      if (!value(v) || (v != "yes" && v != "no")) return fail("--answer-confirm needs yes or no");
      // The optional has three states: empty when the option is absent, false for no, true for
      // yes.
      o.answerConfirm = v == "yes";
    } else if (a == "--open") {
      // "LeaderboardEachSong:49" splits into the screen's name and 49, while "Challenge" has no
      // colon and is kept whole. A colon at index 0 would leave no name. The name itself is not
      // checked against a list here.
      const std::size_t colon = value(v) ? v.find(':') : std::string::npos;
      if (v.empty() || colon == 0) return fail("--open needs a screen name, or NAME:ID");
      // Catches a --scene that came earlier on the line; the --scene branch catches the opposite
      // order.
      if (sceneGiven)
        return fail("--scene NAME and --open NAME each choose the first screen; give one of them once");
      o.openScreen = v.substr(0, colon);
      if (colon != std::string::npos) {
        int id = 0;
        if (!ReadNumber(v.substr(colon + 1), id)) return fail("--open " + v + ": ID must be a whole number");
        o.openData = id;
      }
    } else if (a == "--scene") {
      if (!value(v) || (v != game::SceneConstant::TapSoundsTest && v != game::SceneConstant::TempoPitchTest))
        return fail("--scene needs TapSounds or TempoPitch");
      // openScreen is set by either option, so this refuses a second --scene as well as an earlier
      // --open.
      if (o.openScreen)
        return fail("--scene NAME and --open NAME each choose the first screen; give one of them once");
      o.openScreen = v;
      sceneGiven = true;
    } else if (a == "--set") {
      // The search for '=' comes before front(), which needs a text that is not empty; a text
      // holding '=' cannot be.
      if (!value(v) || v.find('=') == std::string::npos || v.front() == '=')
        return fail("--set needs KEY=VALUE");
      // Only the first '=' separates: "a=b=c" sets a to "b=c", and "a=" sets it to empty text.
      // Repeated keys are all kept, in order.
      o.settings.emplace_back(v.substr(0, v.find('=')), v.substr(v.find('=') + 1));
    } else if (!a.starts_with("-")) {
      // A file whose name starts with a dash has to be given with a path, such as "./-a.mid", or
      // it ends up in the branch below.
      o.importFiles.push_back(a);
    } else {
      return fail("unknown option " + a + " (see --help)");
    }
  }
  // Both --open and --scene end up in openScreen, so sceneGiven is needed for the message to name
  // the option that was typed.
  if (o.openScreen && (o.playSongId || !o.playFile.empty()))
    return fail(std::string(sceneGiven ? "--scene" : "--open") +
                " opens a screen in place of home; it cannot be used with --play or --play-file");
  if (!o.replayFile.empty() &&
      (o.playSongId || !o.playFile.empty() || !o.inputScript.empty() || o.openScreen))
    return fail(
        "--replay plays the replay's own song and input; it cannot be used with --play, --play-file, --input "
        "or --open");
  // Because a video needs a replay, the limits on --replay above hold for it too: --video together
  // with --play is refused either way.
  if (!o.videoFile.empty() && (o.replayFile.empty() || !o.headless))
    return fail("--video renders a replay headless: it needs --headless and --replay");
  if (!o.videoFile.empty() && !o.recordAudioFile.empty())
    return fail("--video records the run's sound into the video; it cannot be used with --record-audio");
  // The check above has already kept --play and --play-file away from --replay, so this one also
  // refuses --practice with a replay.
  if (o.practice && !o.playSongId && o.playFile.empty())
    return fail("--practice changes how a song plays; it needs --play or --play-file");
  if (o.frameStats && o.headless)
    return fail("--frame-stats measures a window's frames; it cannot be used with --headless");
  // --help and --version are only recorded as flags; the caller has to look at them and act. They
  // do not stop the parse, so a bad option beside --help still gives an error.
  return {o, ""};
}

}  // namespace app
