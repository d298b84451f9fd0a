#pragma once
// A panel of the ViewManager with no behaviour of its own.
#include "screens/ViewElement.h"

namespace game {

class ViewChallenge : public ViewElement {};

}  // namespace game
