/*
 * Copies text through the host's function when one is set, and otherwise appends it to the run
 * report, which counts as success.
 */
#include "screens/developer/DevClipboard.h"

#include "platform/core/Log.h"
#include "platform/core/RunReport.h"

namespace game {

bool DevClipboard::Copy(const std::string& text) {
  if (!systemCopy) {
    engine::RunReport::Append("clipboard", text);
    return true;
  }
  if (systemCopy(text)) return true;
  engine::Log::Warning("The clipboard did not take the text");
  return false;
}

}  // namespace game
