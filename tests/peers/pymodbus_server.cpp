/*
 * Launches a Python Modbus server script as a child process and stops it on destruction. The
 * constructors differ in the arguments they build and in whether a bound socket goes along; each
 * ends in Spawn, which alone sets pid_. Started() therefore means that the process was launched,
 * not that the server already answers.
 */
#include "tests/peers/pymodbus_server.h"

#include <spawn.h>
#include <sys/wait.h>

#include <csignal>
#include <string>
#include <vector>

extern char** environ;

namespace nx::modbus::test {
namespace {

// The descriptor the child finds a socket handed to it on (mb_server.py's second argument).
constexpr int kChildSocketFd = 3;
// Must name the same number as kChildSocketFd, since the script learns the descriptor from this
// text.
constexpr const char* kChildSocketFdText = "3";
constexpr int kListenBacklog = 20;

}  // namespace

PymodbusServer::PymodbusServer(const char* script, const char* protocol, const char* address, int port)
    : port_(static_cast<std::uint16_t>(port)) {
  const std::string portText = std::to_string(port);
  const char* const arguments[] = {protocol, address, portText.c_str(), nullptr};
  Spawn(script, arguments, -1);
}

PymodbusServer::PymodbusServer(const char* script, net::Protocol protocol) {
  net::Socket socket;
  net::Endpoint local;
  // Port 0 lets the system choose, so the real number has to be read back from the bound socket.
  // Any failure leaves pid_ at -1.
  if (net::Socket::Create(protocol, socket) != 0 || socket.Bind({net::kLoopbackAddress, 0}) != 0 ||
      socket.LocalEndpoint(local) != 0) {
    return;
  }
  // Listening before the spawn lets TCP connections queue until the child accepts them; UDP has no
  // such step.
  if (protocol == net::Protocol::Tcp && socket.Listen(kListenBacklog) != 0) return;
  port_ = local.port;
  const char* const arguments[] = {protocol == net::Protocol::Udp ? "udp" : "tcp", kChildSocketFdText, nullptr};
  Spawn(script, arguments, socket.Fd());
  // The child holds its own copy of the socket; this one closes here.
}

PymodbusServer::PymodbusServer(const char* script, const std::string& asciiDevice)
    : PymodbusServer(script, asciiDevice, Serial::Ascii) {}

PymodbusServer::PymodbusServer(const char* script, const std::string& device, Serial framing) {
  const char* const arguments[] = {framing == Serial::Ascii ? "ascii" : "rtu", device.c_str(), nullptr};
  Spawn(script, arguments, -1);
}

void PymodbusServer::Spawn(const char* script, const char* const* arguments, int socketFd) {
  // posix_spawn does not search PATH, hence the full path of the interpreter.
  std::vector<const char*> argv{"/usr/bin/python3", script};
  for (; *arguments != nullptr; ++arguments) argv.push_back(*arguments);
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return;
  // A dup2 leaves the child's copy open across exec, although the socket closes on exec.
  if ((socketFd < 0 || posix_spawn_file_actions_adddup2(&actions, socketFd, kChildSocketFd) == 0) &&
      posix_spawn(&pid_, argv[0], &actions, nullptr, const_cast<char**>(argv.data()), environ) != 0) {
    // pid_ has no defined value after a failed spawn, and Started() and the destructor both judge
    // by it.
    pid_ = -1;
  }
  posix_spawn_file_actions_destroy(&actions);
}

PymodbusServer::~PymodbusServer() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  // Reaps the child, so no zombie is left and the server has gone when the destructor returns.
  waitpid(pid_, nullptr, 0);
}

}  // namespace nx::modbus::test
