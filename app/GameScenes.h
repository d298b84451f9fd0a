#pragma once
// The game's scenes and screens, put together from the layers: the play scene with its sound, its
// continue screen and loading panel; the result screen; the stand-ins of the screens that come
// later; the menu layer and the home screen.

namespace app {

void RegisterGameScenes();

}  // namespace app
