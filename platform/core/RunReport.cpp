/*
 * Gathers report sections in one JSON object shared by the whole process, kept in insertion order.
 * Append fills it, WriteTo puts a snapshot on disk and leaves the object as it was, and Clear
 * starts it anew.
 */
#include "platform/core/RunReport.h"

#include <cstdio>
#include <fstream>

#include "platform/core/Log.h"

namespace engine {

bool RunReport::wanted = false;

nlohmann::ordered_json& RunReport::Root() {
  static nlohmann::ordered_json root = nlohmann::ordered_json::object();
  return root;
}

void RunReport::Append(const std::string& key, nlohmann::ordered_json entry) {
  auto& slot = Root()[key];
  // A key seen for the first time yields null, which becomes an array here; any other non-array
  // value under the key is replaced too.
  if (!slot.is_array()) slot = nlohmann::ordered_json::array();
  slot.push_back(std::move(entry));
}

bool RunReport::WriteTo(const std::string& path) {
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    // Replaced, not thrown: a text from outside (a song title, an event value) may be broken UTF-8.
    out << Root().dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    if (!out.flush()) {
      Log::Error("Cannot write the report to " + path);
      return false;
    }
  }
  // The inner scope has closed the stream by now, so the whole text is in the temporary file
  // before it takes the final name.
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    Log::Error("Cannot write the report to " + path);
    return false;
  }
  return true;
}

void RunReport::Clear() {
  Root() = nlohmann::ordered_json::object();
}

}  // namespace engine
