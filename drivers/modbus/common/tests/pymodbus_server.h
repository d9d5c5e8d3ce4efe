// pymodbus's TCP or UDP server (tests/mb_server.py under Debian's /usr/bin/python3), a
// third-party implementation of the protocol, run as a child process for the life of the
// object. Unit 1 only: holding registers 100 + i, input registers 1000 + i, coils alternate on
// and off from coil 0, inputs off and on.
#pragma once

#include <sys/types.h>

namespace nx::modbus::test {

class PymodbusServer {
 public:
  // `protocol` "tcp" or "udp".
  PymodbusServer(const char* script, const char* protocol, const char* address, int port);
  ~PymodbusServer();
  PymodbusServer(const PymodbusServer&) = delete;
  PymodbusServer& operator=(const PymodbusServer&) = delete;

  bool Started() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
};

}  // namespace nx::modbus::test
