/*
 * Shows the objects of one state and hides those of the others. Selection by name finds the index
 * and passes it to the indexed SetState, which does the switching.
 */
#include "platform/ui/MultiStateVisual.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace engine {

// Returns the new state's index, which SetState accepts.
int MultiStateVisual::AddState(std::string name, const std::vector<GameObject*>& objects) {
  State s{std::move(name), {}};
  for (GameObject* o : objects) s.objects.emplace_back(o);
  states.push_back(std::move(s));
  return static_cast<int>(states.size()) - 1;
}

void MultiStateVisual::SetState(int index, bool force) {
  if (index < 0 || index >= static_cast<int>(states.size())) {
    Log::Warning("MultiStateVisual: no state " + std::to_string(index) + " on " + gameObject()->name());
    return;
  }
  if (index == current_ && !force) return;
  current_ = index;
  // Hiding comes before showing, so an object listed in both the chosen state and another one ends
  // up visible.
  for (int i = 0; i < static_cast<int>(states.size()); ++i)
    if (i != index)
      for (auto& ref : states[i].objects)
        if (GameObject* o = ref.Get()) o->SetActive(false);
  for (auto& ref : states[index].objects)
    if (GameObject* o = ref.Get()) o->SetActive(true);
}

// If two states share a name, the first one added is chosen.
void MultiStateVisual::SetState(const std::string& name, bool force) {
  for (int i = 0; i < static_cast<int>(states.size()); ++i)
    if (states[i].name == name) return SetState(i, force);
  Log::Warning("MultiStateVisual: no state \"" + name + "\" on " + gameObject()->name());
}

}  // namespace engine
