// pymodbus's TCP, UDP or ASCII serial server (tests/mb_server.py under Debian's /usr/bin/python3), a
// third-party implementation of the protocol, run as a child process for the life of the
// object. Units 0 and 1, one device: holding registers 100 + i, input registers 1000 + i, coils alternate on
// and off from coil 0, inputs off and on.
//
// Either the child binds the address and port it is given, or the object binds a loopback
// socket itself, on a port the system picks, and hands it to the child: then no other process
// can take the port before the server has it, and requests sent before the child is up wait
// in the socket.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

#include "platform/net/socket.h"

namespace nx::modbus::test {

class PymodbusServer {
 public:
  // `protocol` "tcp" or "udp".
  PymodbusServer(const char* script, const char* protocol, const char* address, int port);
  // On a loopback port of the system's choice, Port().
  PymodbusServer(const char* script, net::Protocol protocol);
  // Modbus ASCII on the serial device (a pseudo-terminal), 9600 baud 8N1.
  PymodbusServer(const char* script, const std::string& asciiDevice);
  // Modbus ASCII or RTU on the serial device, 9600 baud 8N1.
  enum class Serial { Ascii, Rtu };
  PymodbusServer(const char* script, const std::string& device, Serial framing);
  ~PymodbusServer();
  PymodbusServer(const PymodbusServer&) = delete;
  PymodbusServer& operator=(const PymodbusServer&) = delete;

  bool Started() const { return pid_ > 0; }
  // The port the server answers on.
  std::uint16_t Port() const { return port_; }

 private:
  // Runs the script with `arguments` (null-terminated); `socketFd` >= 0 goes to the child as
  // its descriptor 3.
  void Spawn(const char* script, const char* const* arguments, int socketFd);

  pid_t pid_ = -1;
  std::uint16_t port_ = 0;
};

}  // namespace nx::modbus::test
