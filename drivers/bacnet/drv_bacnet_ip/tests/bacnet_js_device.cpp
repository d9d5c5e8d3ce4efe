/*
 * Runs the Node.js device script as a child process and measures the same script in its client
 * modes. The constructor spawns the device and hands it the path of a file, which WritesReceived
 * reads back line by line. The process id tells whether a device runs: it is -1 after any failed
 * start, and the destructor then has nothing to stop. The client modes go through RunClient, a
 * separate process that prints its numbers to a pipe.
 */
#include "drivers/bacnet/drv_bacnet_ip/tests/bacnet_js_device.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

namespace nx::bacnet {
namespace {

constexpr const char* kScript = NX_BACNET_JS_DEVICE_DIR "/device.js";

// The first octet is in the top byte: 0x7F000001 gives 127.0.0.1.
std::string Dotted(std::uint32_t address) {
  return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xFF) + "." +
         std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF);
}

}  // namespace

bool BacnetJsDevice::Installed() {
  std::error_code error;
  return std::filesystem::exists(NX_NODE_PROGRAM, error) &&
         std::filesystem::exists(NX_BACNET_JS_DEVICE_DIR "/node_modules/@bacnet-js/client", error);
}

// The file name is built from m_address, so the class must keep declaring m_address before
// m_writesFile. Process id, address and port keep devices that run at the same time from sharing a
// file.
BacnetJsDevice::BacnetJsDevice(std::uint32_t address, std::uint16_t port, std::uint32_t instance, int burst)
    : m_address(Dotted(address)),
      m_port(port),
      m_instance(instance),
      m_writesFile((std::filesystem::temp_directory_path() / ("nx-bacnet-js-writes-" + std::to_string(::getpid()) +
                                                              "-" + m_address + "-" + std::to_string(port)))
                       .string()) {
  if (!Installed()) return;
  std::error_code ignored;
  // A file left by an earlier process with the same id would otherwise show up as writes of this
  // device.
  std::filesystem::remove(m_writesFile, ignored);
  const std::string portText = std::to_string(port), instanceText = std::to_string(instance),
                    burstText = std::to_string(burst);
  const char* const argv[] = {NX_NODE_PROGRAM,      kScript,           m_address.c_str(),    portText.c_str(),
                              instanceText.c_str(), burstText.c_str(), m_writesFile.c_str(), nullptr};
  const char* const envp[] = {"PATH=/usr/local/bin:/usr/bin:/bin", nullptr};
  if (posix_spawn(&m_pid, argv[0], nullptr, nullptr, const_cast<char**>(argv), const_cast<char**>(envp)) != 0) {
    m_pid = -1;
    return;
  }
  // The library binds at once; a device that could not start has exited by then.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  // With WNOHANG, waitpid gives 0 while the child runs and its id once it has exited. The id is
  // reaped then and may be reused, so it is dropped before the destructor could signal it.
  if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) m_pid = -1;
}

BacnetJsDevice::~BacnetJsDevice() {
  if (m_pid > 0) {
    kill(m_pid, SIGTERM);
    // Waiting reaps the child and makes sure that it no longer writes when its file is removed.
    waitpid(m_pid, nullptr, 0);
  }
  std::error_code ignored;
  std::filesystem::remove(m_writesFile, ignored);
}

std::vector<std::string> BacnetJsDevice::WritesReceived() const {
  std::vector<std::string> writes;
  std::ifstream in(m_writesFile);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) writes.push_back(line);
  }
  return writes;
}

int BacnetJsDevice::RunClient(const char* mode, int count, double& first, double& second) const {
  const std::string command = std::string(NX_NODE_PROGRAM) + " " + kScript + " " + mode + " " + m_address + " " +
                              std::to_string(m_port) + " " + std::to_string(m_instance) + " " + std::to_string(count);
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return 0;
  const int read = std::fscanf(pipe, "%lf %lf", &first, &second);
  pclose(pipe);
  // fscanf gives the count of numbers read, or a negative value when nothing was printed. Callers
  // compare the result with the count they need, so that case becomes 0.
  return read < 0 ? 0 : read;
}

double BacnetJsDevice::ClientRoundTripsPerSecond(int count) const {
  double rate = 0, unused = 0;
  return RunClient("bench", count, rate, unused) >= 1 ? rate : 0;
}

double BacnetJsDevice::ClientMultipleReadsPerSecond(int count) const {
  double rate = 0, unused = 0;
  return RunClient("bench-rpm", count, rate, unused) >= 1 ? rate : 0;
}

BacnetJsDevice::NotificationRate BacnetJsDevice::ClientNotificationsPerSecond(int burst) const {
  double rate = 0, received = 0;
  // A rate without the number received is no result, so both numbers must have come.
  if (RunClient("bench-cov", burst, rate, received) < 2) return {};
  return {rate, static_cast<int>(received)};
}

}  // namespace nx::bacnet
