#pragma once
// A panel of the ViewManager with no behaviour of its own.
#include "shell/navigation/ViewElement.h"

namespace game {

class ViewChallenge : public ViewElement {};

}  // namespace game
