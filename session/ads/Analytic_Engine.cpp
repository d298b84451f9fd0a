#include "session/ads/Analytic_Engine.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <variant>

#include "platform/core/Log.h"
#include "platform/core/RunReport.h"
#include "platform/core/Time.h"
#include "platform/storage/AppInfo.h"

namespace game {

void Analytic_Engine::InitializeAnalytics() {
  AnalyticBase::InitializeAnalytics();
  SetInitialize();
}

namespace {

// Whether `text` is well-formed UTF-8 (RFC 3629: no overlong forms, no surrogates, at most U+10FFFF).
bool IsUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    int follow = 0;
    unsigned char low = 0x80, high = 0xBF;  // the allowed range of the first continuation byte
    if (lead < 0x80) {
      ++i;
      continue;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
      follow = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      follow = 2;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      follow = 3;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    if (i + follow >= text.size()) return false;  // cut short
    if (byte(i + 1) < low || byte(i + 1) > high) return false;
    for (int k = 2; k <= follow; ++k)
      if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return false;
    i += follow + 1;
  }
  return true;
}

// A JSON string. The common text (well-formed, nothing to escape) is copied as it is; anything else
// goes through the JSON library, which escapes it and replaces broken UTF-8.
void AppendText(std::string& line, std::string_view text) {
  const bool plain = std::none_of(text.begin(), text.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == '"' || c == '\\';
  });
  if (plain && IsUtf8(text)) {
    line += '"';
    line += text;
    line += '"';
    return;
  }
  line += nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// A JSON number as the JSON library writes a double: the shortest exact digits, with ".0" when they
// would read as a whole number; none for what JSON cannot hold.
void AppendNumber(std::string& line, double value) {
  if (!std::isfinite(value)) {
    line += "null";
    return;
  }
  const std::size_t start = line.size();
  fmt::format_to(std::back_inserter(line), "{}", value);
  if (line.find_first_of(".e", start) == std::string::npos) line += ".0";
}

}  // namespace

std::string Analytic_Engine::EventLine(double t, const std::string& name, const AnalyticParams& parameters) {
  std::string line;
  line.reserve(64 + 32 * parameters.size());
  line += "{\"t\": ";
  AppendNumber(line, std::round(t * 100.0) / 100.0);  // hundredths of a second order a run's events
  line += ", \"name\": ";
  AppendText(line, name);
  line += ", \"params\": {";
  const char* separator = "";
  for (const auto& [key, value] : parameters) {
    line += separator;
    AppendText(line, key);
    line += ": ";
    if (const auto* i = std::get_if<int>(&value))
      fmt::format_to(std::back_inserter(line), "{}", *i);
    else if (const auto* d = std::get_if<double>(&value))
      AppendNumber(line, *d);
    else if (const auto* text = std::get_if<std::string>(&value))
      AppendText(line, *text);
    else
      line += "null";
    separator = ", ";
  }
  line += "}}";
  return line;
}

void Analytic_Engine::HandleLogEvent(const std::string& name, const std::vector<AnalyticParam>& parameters) {
  AnalyticBase::HandleLogEvent(name, parameters);
  const std::string line = EventLine(engine::Time::realtimeSinceStartup, name, parametersDict);
  Write(line);
  // The run report lists what the file got, so that one report shows both back ends side by side.
  if (!engine::RunReport::wanted) return;
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  for (const auto& [key, value] : parametersDict)
    std::visit(
        [&, &key = key](const auto& v) {
          if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::monostate>)
            params[key] = nullptr;
          else
            params[key] = v;
        },
        value);
  engine::RunReport::Append("analytics",
                            {{"t", std::round(engine::Time::realtimeSinceStartup * 100.0) / 100.0},
                             {"name", name},
                             {"params", std::move(params)}});
}

bool Analytic_Engine::Open() {
  namespace fs = std::filesystem;
  const fs::path file = fs::path(engine::AppInfo::DataFolder()) / kFileName;
  if (out_.is_open() && file == openPath_) return true;
  out_.close();
  out_.clear();
  std::error_code error;
  const std::uintmax_t size = fs::file_size(file, error);
  bytes_ = error ? 0 : size;
  out_.open(file, std::ios::app | std::ios::binary);
  openPath_ = file;
  return out_.is_open();
}

void Analytic_Engine::Write(const std::string& line) {
  namespace fs = std::filesystem;
  if (Open() && bytes_ + line.size() + 1 > kRollBytes && bytes_ > 0) {
    out_.close();
    std::error_code error;
    fs::rename(openPath_, openPath_.parent_path() / kRolledFileName, error);
    out_.clear();
    out_.open(openPath_, std::ios::app | std::ios::binary);
    bytes_ = 0;
  }
  if (out_.is_open()) {
    out_ << line << '\n';
    out_.flush();
    if (out_) {
      bytes_ += line.size() + 1;
      return;
    }
    out_.close();  // tried again with the next event
  }
  if (!reportedFailure_)
    engine::Log::Error("Analytics: cannot write " + openPath_.string() + "; events are not kept");
  reportedFailure_ = true;
}

}  // namespace game
