/*
 * Turns a theme name into a built theme: OnInitTheme picks the name, LoadTheme makes a path of it
 * or falls back to the default, and LoadInResource runs the builder stored under that path. The
 * registry is shared by all instances, so a theme must be registered before the load that asks for
 * it.
 */
#include "gameplay/themes/ThemeSetting.h"

#include <map>

#include "data/records/SessionGameData.h"
#include "gameplay/themes/GamePlayThemes.h"
#include "gameplay/themes/ThemePrefabs.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "session/services/PlaySessionServices.h"

namespace game {
namespace {

// Filled on first use, so the built-in themes are there before any registration, and registering
// an existing path replaces its builder. The transparent comparator lets HasTheme search by
// string_view without making a string.
std::map<std::string, ThemeSetting::ThemeBuilder, std::less<>>& Registry() {
  static std::map<std::string, ThemeSetting::ThemeBuilder, std::less<>> registry = [] {
    std::map<std::string, ThemeSetting::ThemeBuilder, std::less<>> builtIn;
    builtIn["Themes/normal"] = ThemePrefabs::Normal;
    builtIn["Themes/rain"] = ThemePrefabs::Rain;
    return builtIn;
  }();
  return registry;
}

}  // namespace

void ThemeSetting::RegisterTheme(std::string path, ThemeBuilder builder) {
  Registry()[std::move(path)] = std::move(builder);
}

bool ThemeSetting::HasTheme(std::string_view path) {
  return Registry().contains(path);
}

void ThemeSetting::OnInitTheme() {
  std::string name = defaultThemeName;
  PlaySessionServices* services = PlaySessionServices::current;
  if (SessionGameData* session = services ? services->Session() : nullptr)
    if (session->song && session->song->theme && !session->song->theme->empty()) name = *session->song->theme;
  LoadTheme(name);
}

void ThemeSetting::LoadTheme(const std::string& themeName) {
  const std::string path = themesPath + "/" + themeName;
  const std::string fallback = themesPath + "/" + defaultThemeName;
  // With the default settings "rain" loads "Themes/rain", while an unregistered "snow" loads
  // "Themes/normal"; the object is still named "snow" below.
  GamePlayThemes* theme = LoadInResource(HasTheme(path) ? path : fallback, &transform());
  currentTheme = theme;
  if (!theme) return;
  theme->gameObject()->SetName(themeName);
  theme->transform().localScale = engine::Vector3::One();
}

GamePlayThemes* ThemeSetting::LoadInResource(const std::string& path, engine::Transform* parent) {
  auto it = Registry().find(path);
  GamePlayThemes* theme = it != Registry().end() ? it->second(parent) : nullptr;
  if (!theme) engine::Log::Error("Can't load theme : " + path);
  return theme;
}

}  // namespace game
