#pragma once
// The challenge screen, its row and the "PopUpChallenge" popup, as the player sees them.
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class ItemChallenge;

struct ChallengeLayout {
  // Registers the screen "Challenge" and the popup screen "PopUpChallenge".
  static void Register();
  // Builds the screen into the active scene.
  static void Build();
  static ItemChallenge* BuildRow(engine::Transform* parent);
  // The popup's root (with its canvas and ChallengePopUp).
  static engine::GameObject* BuildPopUp();
};

}  // namespace game
