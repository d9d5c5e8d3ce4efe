#include "drivers/ab_pccc/tests/sim/bulletin900/controller_sim.h"

#include <algorithm>
#include <cstdio>

namespace nx::sim {
namespace {

constexpr std::uint8_t kStx = 0x02;
constexpr std::uint8_t kEtx = 0x03;
constexpr std::size_t kHeader = 6;  // STX, node (2), sub-address (2), SID

std::uint8_t BlockCheck(std::span<const std::uint8_t> bytes) {
  std::uint8_t check = 0;
  for (const std::uint8_t b : bytes) check ^= b;
  return check;
}

std::string Hex(std::uint32_t value, int digits) {
  char text[16] = {};
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

std::optional<std::uint32_t> ParseNumber(const std::string& text, int base) {
  if (text.empty()) return std::nullopt;
  std::uint32_t value = 0;
  for (const char c : text) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return std::nullopt;
    value = value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(digit);
  }
  return value;
}

}  // namespace

Bulletin900Controller::Bulletin900Controller(int node, std::string model)
    : m_node(node), m_model(std::move(model.append(10 - std::min<std::size_t>(10, model.size()), ' ').erase(10))) {}

void Bulletin900Controller::Set(const std::string& variableType, std::uint16_t address, std::int32_t value) {
  std::lock_guard lock(m_mutex);
  m_image[{variableType, address}] = value;
}

std::int32_t Bulletin900Controller::Get(const std::string& variableType, std::uint16_t address) const {
  std::lock_guard lock(m_mutex);
  const auto found = m_image.find({variableType, address});
  return found != m_image.end() ? found->second : 0;
}

void Bulletin900Controller::CountRequestsAt(const std::string& variableType, std::uint16_t address) {
  std::lock_guard lock(m_mutex);
  m_counter = std::make_pair(variableType, address);
}

std::vector<std::string> Bulletin900Controller::Operations() const {
  std::lock_guard lock(m_mutex);
  return m_operations;
}

bool Bulletin900Controller::WritingOn() const {
  std::lock_guard lock(m_mutex);
  return m_writingOn;
}

void Bulletin900Controller::Restart() {
  std::lock_guard lock(m_mutex);
  m_writingOn = false;
}

// Up to the block check after ETX; bytes ahead of an STX are a request of their own (noise).
std::size_t Bulletin900Controller::RequestLength(std::span<const std::uint8_t> input) const {
  if (input.empty()) return 0;
  if (input[0] != kStx) {
    for (std::size_t i = 1; i < input.size(); ++i) {
      if (input[i] == kStx) return i;
    }
    return input.size();
  }
  for (std::size_t i = 1; i < input.size(); ++i) {
    if (input[i] == kEtx) return i + 1 < input.size() ? i + 2 : 0;
  }
  return 0;
}

bool Bulletin900Controller::Addressed(std::span<const std::uint8_t> request) const {
  return request.size() > kHeader && request[0] == kStx && request[1] == '0' + m_node / 10 &&
         request[2] == '0' + m_node % 10;
}

std::optional<std::string> Bulletin900Controller::CommandOf(std::span<const std::uint8_t> request) const {
  if (!Addressed(request) || request.size() < kHeader + 3) return std::nullopt;
  if (request[3] != '0' || request[4] != '0' || request[5] != '0') return std::nullopt;
  if (request[request.size() - 2] != kEtx) return std::nullopt;
  if (BlockCheck(request.subspan(1, request.size() - 2)) != request.back()) return std::nullopt;
  return std::string(request.begin() + kHeader, request.end() - 2);
}

Bytes Bulletin900Controller::Reply(const std::string& command, const std::string& response,
                                   const std::string& data) const {
  char node[3] = {};
  std::snprintf(node, sizeof node, "%02d", m_node);
  const std::string body = std::string(node) + "00" + "00" + command.substr(0, 4) + response + data;
  Bytes frame{kStx};
  frame.insert(frame.end(), body.begin(), body.end());
  frame.push_back(kEtx);
  frame.push_back(BlockCheck(std::span<const std::uint8_t>(frame).subspan(1)));
  return frame;
}

std::int32_t Bulletin900Controller::Read(const std::string& variableType, std::uint16_t address) {
  if (m_counter && m_counter->first == variableType && m_counter->second == address) return m_served;
  const auto found = m_image.find({variableType, address});
  return found != m_image.end() ? found->second : 0;
}

Frames Bulletin900Controller::Serve(const std::string& command) {
  std::lock_guard lock(m_mutex);
  ++m_served;
  const std::string code = command.substr(0, 4);
  if (code == "0101" && command.size() == 16) {
    const std::string type = command.substr(4, 2);
    const auto address = ParseNumber(command.substr(6, 4), 16);
    const auto count = ParseNumber(command.substr(12, 4), 10);
    if (!address || !count || *count == 0 || *count > 2) return {Reply(command, "1100", "")};
    std::string data;
    for (std::uint32_t i = 0; i < *count; ++i) {
      data += Hex(static_cast<std::uint32_t>(Read(type, static_cast<std::uint16_t>(*address + i))), 8);
    }
    return {Reply(command, "0000", data)};
  }
  if (code == "0102" && command.size() == 24) {
    if (!m_writingOn) return {Reply(command, "3003", "")};
    const auto address = ParseNumber(command.substr(6, 4), 16);
    const auto value = ParseNumber(command.substr(16, 8), 16);
    if (!address || !value) return {Reply(command, "1100", "")};
    m_image[{command.substr(4, 2), static_cast<std::uint16_t>(*address)}] = static_cast<std::int32_t>(*value);
    return {Reply(command, "0000", "")};
  }
  if (code == "3005" && command.size() == 8) {
    const std::string operation = command.substr(4);
    m_operations.push_back(operation);
    if (operation == "0001") m_writingOn = true;
    return {Reply(command, "0000", "")};
  }
  if (code == "0503" && command.size() == 4) return {Reply(command, "0000", m_model + "0028")};
  return {Reply(command, "0401", "")};
}

Frames Bulletin900Controller::Answer(std::span<const std::uint8_t> request) {
  const std::optional<std::string> command = CommandOf(request);
  return command ? Serve(*command) : Frames{};
}

void Bulletin900Controller::FixCheck(Bytes& frame) const {
  if (frame.size() < 3) return;
  frame.back() = BlockCheck(std::span<const std::uint8_t>(frame).subspan(1, frame.size() - 2));
}

bool Bulletin900Controller::ToOtherStation(Bytes& frame) const {
  if (frame.size() < 3) return false;
  const int other = (m_node + 1) % 100;
  frame[1] = static_cast<std::uint8_t>('0' + other / 10);
  frame[2] = static_cast<std::uint8_t>('0' + other % 10);
  FixCheck(frame);
  return true;
}

std::optional<Frames> Bulletin900Controller::AnswerInstead(int kind, int argument,
                                                           std::span<const std::uint8_t> request) {
  const std::optional<std::string> command = CommandOf(request);
  if (!command) return std::nullopt;
  switch (kind) {
    case kResponseCodeFault:
      return Frames{Reply(*command, Hex(static_cast<std::uint32_t>(argument), 2) + "01", "")};
    case kOversizeFault:
      return Frames{Reply(*command, "0000", std::string(26, '0'))};
    case kSilentModeWriteFault:
      Serve(*command);
      return Frames{};
    default:
      return std::nullopt;
  }
}

}  // namespace nx::sim
