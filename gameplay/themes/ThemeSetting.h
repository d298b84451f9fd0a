#pragma once
// Loads the play scene's theme by name from the resources: the session song's theme, or the default
// when it names none or one the resources lack. Themes are templates built in code and registered by
// their resources path (themesPath + "/" + name).
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Component.h"

namespace engine {
class Transform;
}

namespace game {

class GamePlayThemes;

class ThemeSetting : public engine::Component {
 public:
  using ThemeBuilder = std::function<GamePlayThemes*(engine::Transform* parent)>;

  std::string themesPath = "Themes";
  std::string defaultThemeName = "normal";  // themes go by the names the catalogue's theme column uses
  GamePlayThemes* currentTheme = nullptr;

  // At run start: the session song's theme when there is one, else the default.
  void OnInitTheme();
  // Builds the named theme (or the default) under this node, named themeName.
  void LoadTheme(const std::string& themeName);
  // The theme template at that resources path, built under parent; null (and an error log) when none.
  GamePlayThemes* LoadInResource(const std::string& path, engine::Transform* parent);

  // Makes a theme loadable from that resources path.
  static void RegisterTheme(std::string path, ThemeBuilder builder);
  static bool HasTheme(std::string_view path);
};

}  // namespace game
