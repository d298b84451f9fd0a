#pragma once
// Whether the device has a network. A desktop is taken to be online unless told otherwise
// (`--offline`); while offline, web requests other than file:// fail as they would on a device
// without a connection.
namespace engine {

class Network {
 public:
  static bool IsReachable();
  static void SetOffline(bool offline);
};

}  // namespace engine
