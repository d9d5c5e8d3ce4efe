// The npm nodepccc client of tests/nodepccc run against a simulator: its one JSON line for the
// given operations ("write:N7:1=123", "read:N7:0"), and the value it gives for an address.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "tests/support/command_run.h"

namespace nx::pccc::test {

inline std::string NodepcccClientRun(const std::string& node, const std::string& clientFolder, std::uint32_t address,
                                     std::uint16_t port, const std::string& operations) {
  const std::string host = std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xFF) + "." +
                           std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF);
  return nx::test::RunCommand(node + " " + clientFolder + "/client.js " + host + " " + std::to_string(port) + " " +
                              operations + " 2>/dev/null")
      .output;
}

inline std::optional<std::string> NodepcccValue(const std::string& json, const std::string& address) {
  const std::string key = "\"" + address + "\":";
  const auto at = json.find(key);
  if (at == std::string::npos) return std::nullopt;
  const auto end = json.find_first_of(",}", at + key.size());
  return json.substr(at + key.size(), end - at - key.size());
}

}  // namespace nx::pccc::test
