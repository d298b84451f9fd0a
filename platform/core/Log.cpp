/*
 * Sends each log line to the shared ring, then to the registered sinks, then to stderr. The level
 * methods only forward to Write, which does that work; one mutex guards the sink table, the
 * console switch and the minimum level. LogCapture is itself a sink, registered for as long as the
 * object lives.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

#include "platform/core/LogRing.h"

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;  // log lines may come from worker threads (downloads, audio loading)
  std::map<int, Log::Sink> sinks;
  int nextId = 1;
  bool console = true;
  // Read once, when the first State() call builds the struct; any value but exactly "debug" leaves
  // Info.
  LogLevel minimum = [] {
    const char* env = std::getenv("LANESONG_LOG");
    return env && std::string_view(env) == "debug" ? LogLevel::Debug : LogLevel::Info;
  }();
};

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

const char* Log::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}

void Log::Debug(std::string_view text) {
  Write(LogLevel::Debug, text);
}
void Log::Info(std::string_view text) {
  Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
  Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
  Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, std::string_view text) {
  LogRing::Shared().Push(level, text);  // before the sinks' lock: the viewer's copy takes none
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  LogLine line{level, std::string(text)};
  // Sinks run in id order with the mutex held, so a sink must not write a log line or add or
  // remove sinks: it would wait on its own lock. They get every level; the minimum gates stderr
  // alone.
  for (auto& [id, sink] : state.sinks) sink(line);
  if (state.console && level >= state.minimum) {
    // A string_view need not end in a null, so its length goes along as the precision.
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
  }
}

void Log::SetMinimumLevel(LogLevel level) {
  std::lock_guard lock(State().mutex);
  State().minimum = level;
}

int Log::AddSink(Sink sink) {
  std::lock_guard lock(State().mutex);
  int id = State().nextId++;
  State().sinks.emplace(id, std::move(sink));
  return id;
}

void Log::RemoveSink(int id) {
  std::lock_guard lock(State().mutex);
  State().sinks.erase(id);
}

void Log::SetConsoleEnabled(bool enabled) {
  std::lock_guard lock(State().mutex);
  State().console = enabled;
}

LogCapture::LogCapture() {
  // The sink holds `this`, so the destructor has to remove it before lines_ goes.
  sinkId_ = Log::AddSink([this](const LogLine& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() {
  Log::RemoveSink(sinkId_);
}

int LogCapture::Count(std::string_view fragment) const {
  int n = 0;
  // A line counts once however often it holds the fragment; an empty fragment matches every line.
  for (const auto& line : lines_) n += line.text.find(fragment) != std::string::npos;
  return n;
}

int LogCapture::Count(std::string_view fragment, LogLevel level) const {
  int n = 0;
  for (const auto& line : lines_) n += line.level == level && line.text.find(fragment) != std::string::npos;
  return n;
}

}  // namespace engine
