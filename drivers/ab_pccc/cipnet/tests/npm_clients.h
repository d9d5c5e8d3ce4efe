// The npm EtherNet/IP clients the tests run against the Logix simulator: whether one is there
// (Node.js and the client's npm folder, which scripts/setup-deps installs) and the dotted
// address text they take.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace nx::cipnet {

inline std::string AddressText(std::uint32_t address) {
  return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xFF) + "." +
         std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF);
}

inline bool HaveClient(const char* folder, const char* package) {
  return !std::string(NX_NODE_PROGRAM).empty() &&
         std::filesystem::exists(std::string(folder) + "/node_modules/" + package);
}

}  // namespace nx::cipnet
