#include "platform/render/Screen.h"

namespace engine {

// 540 x 960: a phone held upright (9:16), the default window and the headless surface.
int Screen::width = 540;
int Screen::height = 960;
float Screen::dpiScale = 1.0f;

}  // namespace engine
