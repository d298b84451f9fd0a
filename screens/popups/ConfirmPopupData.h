#pragma once
// What the "Confirm" popup asks: a title, a message, and whether it is a Yes/No question or a notice
// with "Ok". The answer goes to onConfirmPopUpResponse, at most once.
#include <functional>
#include <string>
#include <utility>

namespace game {

struct ConfirmPopupData {
  std::string title;
  std::string message;
  std::function<void(bool)> onConfirmPopUpResponse;
  bool isConfirm = true;

  ConfirmPopupData(std::string _title, std::string _message, std::function<void(bool)> response,
                   bool _isConfirm)
      : title(std::move(_title)),
        message(std::move(_message)),
        onConfirmPopUpResponse(std::move(response)),
        isConfirm(_isConfirm) {}

  // Gives `answer` to the callback, if one is still set, and forgets it: a second tap answers nothing.
  void Answer(bool answer) {
    if (!onConfirmPopUpResponse) return;
    auto respond = std::move(onConfirmPopUpResponse);
    onConfirmPopUpResponse = nullptr;
    respond(answer);
  }
};

}  // namespace game
