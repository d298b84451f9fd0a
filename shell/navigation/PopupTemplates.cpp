/*
 * Keeps the builders in one map made on first use, so registering works even during static
 * initialisation.
 */
#include "shell/navigation/PopupTemplates.h"

#include <map>

namespace game {
namespace {

std::map<std::string, PopupTemplates::Builder>& Registry() {
  static std::map<std::string, PopupTemplates::Builder> registry;
  return registry;
}

}  // namespace

void PopupTemplates::Register(std::string path, Builder builder) {
  Registry()[std::move(path)] = std::move(builder);
}

const PopupTemplates::Builder* PopupTemplates::Find(const std::string& path) {
  auto it = Registry().find(path);
  // Nodes of a std::map stay put, so the pointer holds through later registrations, until Clear().
  return it == Registry().end() ? nullptr : &it->second;
}

void PopupTemplates::Clear() {
  Registry().clear();
}

}  // namespace game
