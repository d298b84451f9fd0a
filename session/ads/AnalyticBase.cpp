/*
 * Takes an event from the guarded entry point to a text log line. LogEvent turns away events that
 * come before analytics has started or have no name, then calls the virtual HandleLogEvent. That
 * refills parametersDict through ReadPairs, so an override that wants the pairs must call the base
 * version first. The started flag is static and therefore shared: one back end calling
 * SetInitialize opens LogEvent for every back end.
 */
#include "session/ads/AnalyticBase.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>

#include "platform/core/Log.h"

namespace game {

void AnalyticBase::InitializeAnalytics() {
  if (isInited) engine::Log::Info("<" + id() + "> IS ALREADY INITED");
}

void AnalyticBase::SetInitialize() {
  engine::Log::Info("<" + id() + "> INITED = TRUE");
  isInited = true;
}

void AnalyticBase::LogEvent(const std::string& name, const std::vector<AnalyticParam>& parameters) {
  if (!isInited) {
    engine::Log::Info("<" + id() + "> INITED = FALSE");
    return;
  }
  if (name.empty()) {
    engine::Log::Info("<" + id() + "> NAME IS NULL OR EMPTY ");
    return;
  }
  try {
    // An exception from one back end ends here as a log line, so the caller's loop still reaches
    // the back ends after it.
    HandleLogEvent(name, parameters);
  } catch (const std::exception& error) {
    engine::Log::Error("HandleLogEvent error " + name + ": " + error.what());
  }
}

std::string AnalyticBase::ValueText(const AnalyticParam& value) {
  if (const auto* i = std::get_if<int>(&value)) return std::to_string(*i);
  if (const auto* d = std::get_if<double>(&value)) return fmt::format("{}", *d);
  if (const auto* s = std::get_if<std::string>(&value)) return *s;
  return {};
}

AnalyticParams AnalyticBase::ReadPairs(const std::vector<AnalyticParam>& parameters, const std::string& id) {
  AnalyticParams pairs;
  pairs.reserve(parameters.size() / 2);
  // Steps over the values at odd indices, so a last key without a value is dropped: {"id", 49,
  // "play_time"} yields only id = 49.
  for (std::size_t i = 1; i < parameters.size(); i += 2) {
    const auto* key = std::get_if<std::string>(&parameters[i - 1]);
    const AnalyticParam& value = parameters[i];
    std::string error;
    if (!key)
      error = "a key is not text";
    else if (std::any_of(pairs.begin(), pairs.end(), [key](const auto& pair) { return pair.first == *key; }))
      error = "the key \"" + *key + "\" is given twice";
    if (!error.empty()) {
      engine::Log::Error(fmt::format("Log Event:{} parsing error.\n{}", id, error));
      break;
    }
    // A skipped pair is not recorded, so its key may still appear later without counting as a
    // duplicate.
    if (std::holds_alternative<std::monostate>(value) || key->empty()) continue;
    pairs.emplace_back(*key, value);
  }
  return pairs;
}

void AnalyticBase::HandleLogEvent(const std::string& name, const std::vector<AnalyticParam>& parameters) {
  parametersDict = ReadPairs(parameters, id());
  std::string line;
  line.reserve(64 + 32 * parametersDict.size());
  line += id();
  line += " LogEvent: ";
  line += name;
  if (!parametersDict.empty()) {
    line += " ----> ";
    for (const auto& [key, value] : parametersDict) {
      line += key;
      line += ": ";
      line += ValueText(value);
      line += ", ";
    }
  }
  engine::Log::Info(line);
}

}  // namespace game
