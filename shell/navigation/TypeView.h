#pragma once

namespace game {

enum class TypeView { View = 0, Dialog = 1 };

}  // namespace game
