#pragma once
// A port on 127.0.0.1 that takes connections (the kernel completes them) and never reads or
// answers: a server that accepts and then says nothing.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace testsupport {

class SilentListener {
 public:
  SilentListener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(fd_, 8);
    socklen_t size = sizeof address;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
  }
  ~SilentListener() { ::close(fd_); }
  std::string Url(const std::string& name = "song.mid") const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/" + name;
  }

 private:
  int fd_ = -1;
  int port_ = 0;
};

}  // namespace testsupport
