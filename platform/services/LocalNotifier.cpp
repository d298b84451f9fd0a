/*
 * Tries the desktop's notification server first and falls back to a log line, so each Show leaves
 * a visible trace. Headless mode is tested first and keeps libnotify from being touched at all.
 */
#include "platform/services/LocalNotifier.h"

#include <libnotify/notify.h>

#include "platform/core/Log.h"

namespace engine {
namespace {

bool headless = false;

// True once libnotify is set up and a notification server has answered.
bool DesktopAvailable() {
  // The static runs this probe once, on first use, and its answer holds for the rest of the run.
  static const bool available = [] {
    if (!notify_init("Lanesong")) return false;
    char* name = nullptr;
    const bool answered = notify_get_server_info(&name, nullptr, nullptr, nullptr);
    // The name is ours to free; g_free accepts null when no server answered.
    g_free(name);
    return answered;
  }();
  return available;
}

}  // namespace

void LocalNotifier::SetHeadless(bool isHeadless) {
  headless = isHeadless;
}

void LocalNotifier::Show(const std::string& title, const std::string& content) {
  if (!headless && DesktopAvailable()) {
    NotifyNotification* notification = notify_notification_new(title.c_str(), content.c_str(), nullptr);
    GError* error = nullptr;
    const bool shown = notify_notification_show(notification, &error);
    // Our reference is released whether or not showing succeeded.
    g_object_unref(G_OBJECT(notification));
    if (shown) return;
    Log::Warning(std::string("Desktop notification not shown: ") +
                 (error ? error->message : "unknown error"));
    if (error) g_error_free(error);
  }
  Log::Info("-----> Local notification: " + title + ": " + content);
}

}  // namespace engine
