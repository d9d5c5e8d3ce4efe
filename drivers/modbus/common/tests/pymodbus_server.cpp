/*
 * Runs a Python script as a child process for the life of the object and ends it with SIGTERM.
 */
#include "drivers/modbus/common/tests/pymodbus_server.h"

#include <csignal>
#include <spawn.h>
#include <string>
#include <sys/wait.h>

extern char** environ;

namespace nx::modbus::test {

PymodbusServer::PymodbusServer(const char* script, const char* protocol, const char* address, int port) {
  // Kept in a variable because argv points into it during the spawn.
  const std::string portText = std::to_string(port);
  const char* argv[] = {"/usr/bin/python3", script, protocol, address, portText.c_str(), nullptr};
  if (posix_spawn(&pid_, argv[0], nullptr, nullptr, const_cast<char**>(argv), environ) != 0) pid_ = -1;
}

PymodbusServer::~PymodbusServer() {
  // Without this, kill with -1 would signal every process the user may signal.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  // Reaps the child, so no zombie is left.
  waitpid(pid_, nullptr, 0);
}

}  // namespace nx::modbus::test
