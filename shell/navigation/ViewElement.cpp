/*
 * Switching a panel sets its sub-views and own object first, refreshes it if shown, then plays the
 * matching clip. The ID it is looked up by falls back to the class name.
 */
#include "shell/navigation/ViewElement.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/core/GameObject.h"
#include "platform/ui/AnimationPlayer.h"

namespace game {
namespace {

// "game::ViewHome" -> "ViewHome".
std::string ClassName(const std::type_info& type) {
  int status = 0;
  // The demangler allocates its result with malloc, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                              std::free);
  std::string full = status == 0 && name ? name.get() : type.name();
  const auto colon = full.rfind("::");
  return colon == std::string::npos ? full : full.substr(colon + 2);
}

}  // namespace

void ViewElement::Awake() {
  ViewID();
}

const std::string& ViewElement::ViewID() {
  // typeid of *this gives the most derived class, so each subclass gets its own ID without code of
  // its own.
  if (viewID.empty()) viewID = ClassName(typeid(*this));
  return viewID;
}

void ViewElement::SetViewState(bool isShow) {
  for (auto& ref : subViewActive)
    if (engine::GameObject* o = ref.Get()) o->SetActive(isShow);
  for (auto& ref : subViewInActive)
    if (engine::GameObject* o = ref.Get()) o->SetActive(!isShow);
  // Activated before UpdateState() and the clip, so both work on an active object.
  gameObject()->SetActive(isShow);
  if (isShow) UpdateState();
  PlayAnimation(isShow);
}

void ViewElement::PlayAnimation(bool isShow) {
  engine::AnimationPlayer* player = anim.Get();
  const auto& clip = isShow ? show : hide;
  if (!player || !clip) return;
  player->Stop();
  player->SetClip(clip);
  player->Play();
}

}  // namespace game
