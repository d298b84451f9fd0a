#include "session/ads/Analytic_Engine.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/storage/AppInfo.h"

namespace game {

void Analytic_Engine::InitializeAnalytics() {
  AnalyticBase::InitializeAnalytics();
  SetInitialize();
}

std::string Analytic_Engine::EventLine(double t, const std::string& name, const AnalyticParams& parameters) {
  const auto json = [](const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  };
  // Hundredths of a second are enough to order a run's events.
  std::string line =
      "{\"t\": " + json(std::round(t * 100.0) / 100.0) + ", \"name\": " + json(name) + ", \"params\": {";
  const char* separator = "";
  for (const auto& [key, value] : parameters) {
    nlohmann::json typed;
    if (const auto* i = std::get_if<int>(&value))
      typed = *i;
    else if (const auto* d = std::get_if<double>(&value))
      typed = *d;
    else if (const auto* text = std::get_if<std::string>(&value))
      typed = *text;
    line += separator + json(key) + ": " + json(typed);
    separator = ", ";
  }
  return line + "}}";
}

void Analytic_Engine::HandleLogEvent(const std::string& name, const std::vector<AnalyticParam>& parameters) {
  AnalyticBase::HandleLogEvent(name, parameters);
  Write(EventLine(engine::Time::realtimeSinceStartup, name, parametersDict));
}

void Analytic_Engine::Write(const std::string& line) {
  namespace fs = std::filesystem;
  const fs::path folder(engine::AppInfo::DataFolder());
  const fs::path file = folder / kFileName;
  std::error_code error;
  const std::uintmax_t size = fs::file_size(file, error);
  if (!error && size + line.size() + 1 > kRollBytes) fs::rename(file, folder / kRolledFileName, error);
  std::ofstream out(file, std::ios::app | std::ios::binary);
  out << line << '\n';
  out.flush();
  if (out) return;
  if (!reportedFailure_)
    engine::Log::Error("Analytics: cannot write " + file.string() + "; events are not kept");
  reportedFailure_ = true;
}

}  // namespace game
