// node-snap7's S7 server and client (tests/snap7, their packages installed by
// scripts/setup-deps) as the driver's peer: the server in the background on port 102 of an
// address for the life of an object, and the client's reads of the same areas.
#pragma once

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "drivers/kit/text/device_id.h"
#include "tests/support/command_run.h"

namespace nx::s7tcp::test {

inline const std::filesystem::path kPeerFolder = NX_SNAP7_PEER_DIR;

inline std::string Ipv4Text(std::uint32_t address) {
  const std::u16string text = nx::kit::FormatIpv4(address);
  return {text.begin(), text.end()};
}

// node-snap7's server in the background for the life of the object, on port 102 of `address`.
class Snap7Server {
 public:
  static bool Installed() {
    return std::filesystem::exists(kPeerFolder / "node_modules" / "node-snap7") &&
           nx::test::RunCommand("command -v node").status == 0;
  }

  explicit Snap7Server(std::uint32_t address) {
    const std::string log = m_log.string();
    const nx::test::CommandRun run =
        nx::test::RunCommand("cd '" + kPeerFolder.string() + "' && (node s7_peer.js serve " + Ipv4Text(address) +
                             " 102 > '" + log + "' 2>&1 & echo $!)");
    m_pid = std::atoi(run.output.c_str());
    for (int wait = 0; wait < 200 && !m_ready; ++wait) {
      std::ifstream in(log);
      std::string line;
      m_ready = std::getline(in, line) && line == "ready";
      if (!m_ready) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  ~Snap7Server() {
    if (m_pid > 0) kill(m_pid, SIGTERM);
    std::error_code ignored;
    std::filesystem::remove(m_log, ignored);
  }
  Snap7Server(const Snap7Server&) = delete;
  Snap7Server& operator=(const Snap7Server&) = delete;

  bool Ready() const { return m_ready; }

 private:
  const std::filesystem::path m_log =
      std::filesystem::temp_directory_path() / ("nx-snap7-" + std::to_string(::getpid()) + ".log");
  int m_pid = -1;
  bool m_ready = false;
};

// What node-snap7's client reads: data block 1, flags, inputs, outputs, counters, timers.
inline std::vector<std::string> ClientReads(std::uint32_t address) {
  const nx::test::CommandRun run =
      nx::test::RunCommand("cd '" + kPeerFolder.string() + "' && node s7_peer.js read " + Ipv4Text(address) + " 102");
  std::vector<std::string> lines;
  std::istringstream in(run.output);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The items node-snap7's client read for `ms` ms of word 0 of data blocks 2 to 19, 18 in
// each request, and the CPU milliseconds it took; zeros when it failed.
struct ClientBench {
  double items = 0;
  double cpuMs = 0;
};
inline ClientBench ClientBenchmark(std::uint32_t address, int ms) {
  const nx::test::CommandRun run = nx::test::RunCommand("cd '" + kPeerFolder.string() + "' && node s7_peer.js bench " +
                                                        Ipv4Text(address) + " 102 " + std::to_string(ms));
  ClientBench bench;
  std::istringstream in(run.output);
  in >> bench.items >> bench.cpuMs;
  return bench;
}

}  // namespace nx::s7tcp::test
