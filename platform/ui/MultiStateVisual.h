#pragma once
// Switches a group of visuals between numbered or named states: each state lists the objects it
// shows; switching shows those and hides every other state's objects. Switching to the state
// already shown does nothing unless forced (a warm-up pass or an object changed by someone else).
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {

class GameObject;

class MultiStateVisual : public Component {
 public:
  struct State {
    std::string name;
    std::vector<Ref<GameObject>> objects;
  };
  std::vector<State> states;

  int AddState(std::string name, const std::vector<GameObject*>& objects);
  void SetState(int index, bool force = false);
  // A warning and no change for an unknown name.
  void SetState(const std::string& name, bool force = false);
  int currentState() const { return current_; }

 private:
  int current_ = -1;
};

}  // namespace engine
