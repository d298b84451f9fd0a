#pragma once
// Puts the online services beside the session's: the backend entry (LocalParserInitialize), the
// sign-in (FacebookManager on our own identity service), Sign in with Apple (unsupported here) and
// the score server's client (APIClient), and passes account changes on as profile changes. The player's
// answers to the sign-in's questions come from the options when given (headless runs), else from the popups.
#include <functional>
#include <optional>
#include <string>

namespace game {

struct OnlineOptions {
  std::optional<std::string> devAccount;  // answers the "SignIn" popup
  std::optional<bool> answerConfirm;      // answers "Confirm"
};

class OnlineServices {
 public:
  static constexpr double kEndWaitSeconds = 10.0;  // a run's end waits this long for calls in flight
  // Asks the player the account name to sign in with (the "SignIn" popup sets it); the answer is the
  // name, or nothing when cancelled. Used when no --dev-account was given.
  static std::function<void(std::function<void(std::optional<std::string>)> answer)> askAccountName;
  static void Build(const OnlineOptions& options);
  // Backend and score-server requests not finished yet.
  static int InFlight();
  // Steps frames until no backend call is in flight, at most `seconds` of frames; false when some
  // are still running then.
  static bool WaitForCalls(double seconds);
  // "account", "backendCalls" and "scoreServerCalls" of the run report.
  static void WriteReport();
};

}  // namespace game
