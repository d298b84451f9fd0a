#pragma once
// Diagnostic log with levels and pluggable sinks. The game's log texts are part of its behaviour
// (tests read them), so messages are passed through unchanged; the sink adds the level.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  using Sink = std::function<void(const LogLine&)>;

  static void Debug(std::string_view text);
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);
  // "debug", "info", "warning" or "error".
  static const char* LevelName(LogLevel level);

  // Lines below this level reach no sink (default Info; LANESONG_LOG=debug lowers it).
  static void SetMinimumLevel(LogLevel level);
  // Adds a sink and returns its id; the default sink writes to stderr.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
  // Turns the stderr sink off or on (tests and quiet tools turn it off).
  static void SetConsoleEnabled(bool enabled);
};

// Collects every line written while it lives; for tests.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return lines_; }
  // How many lines contain the fragment (at any level, or at exactly `level`).
  int Count(std::string_view fragment) const;
  int Count(std::string_view fragment, LogLevel level) const;
  bool Contains(std::string_view fragment) const { return Count(fragment) > 0; }
  void Clear() { lines_.clear(); }

 private:
  std::vector<LogLine> lines_;
  int sinkId_;
};

}  // namespace engine
