/*
 * Answers the two group functions from one flat byte array per group, and lets a test read and set
 * the same bytes. Place turns a kind and an index into an offset for the accessors and for Answer
 * alike, so both sides agree on the layout. When Answer returns nothing, the slave holding the
 * handler serves the request from its own tables. One mutex guards the bytes.
 */
#include "tests/sim/modbus/group_sim.h"

#include <algorithm>

#include "drivers/protocols/modbus/group_functions.h"
#include "drivers/protocols/modbus/server.h"

namespace nx::modbus::test {
namespace {

namespace groups = nx::modbus::groups;

std::vector<std::uint8_t> Exception(std::uint8_t function, std::uint8_t code) {
  return {static_cast<std::uint8_t>(function | kExceptionFlag), code};
}

// Where a value's bytes start, and how many it has; nothing for an index of the other kind.
std::optional<std::pair<std::size_t, std::size_t>> Place(groups::ValueKind kind, std::size_t index) {
  if (kind == groups::ValueKind::Float && index < GroupSim::kFloats) return std::pair{4 * index, std::size_t{4}};
  // Integers lie behind the 512 float bytes: index 130 starts at 512 + 2 * 2 = 516, and 255 at
  // 766, the last two of a group's 768 bytes.
  if (kind == groups::ValueKind::Integer && index >= GroupSim::kFloats && index < GroupSim::kValues) {
    return std::pair{4 * GroupSim::kFloats + 2 * (index - GroupSim::kFloats), std::size_t{2}};
  }
  return std::nullopt;
}

}  // namespace

// The index must be 128 to 255, where Place finds an integer; a group of 10 or more throws
// std::out_of_range.
void GroupSim::SetInteger(std::uint8_t group, std::uint8_t index, std::uint16_t value) {
  const auto place = Place(groups::ValueKind::Integer, index);
  std::lock_guard lock(m_mutex);
  m_bytes.at(group)[place->first] = static_cast<std::uint8_t>(value >> 8);
  m_bytes.at(group)[place->first + 1] = static_cast<std::uint8_t>(value);
}

std::uint16_t GroupSim::Integer(std::uint8_t group, std::uint8_t index) {
  const auto place = Place(groups::ValueKind::Integer, index);
  std::lock_guard lock(m_mutex);
  return static_cast<std::uint16_t>(m_bytes.at(group)[place->first] << 8 | m_bytes.at(group)[place->first + 1]);
}

void GroupSim::SetFloatBytes(std::uint8_t group, std::uint8_t index, std::array<std::uint8_t, 4> bytes) {
  const auto place = Place(groups::ValueKind::Float, index);
  std::lock_guard lock(m_mutex);
  std::copy(bytes.begin(), bytes.end(), m_bytes.at(group).begin() + static_cast<std::ptrdiff_t>(place->first));
}

std::array<std::uint8_t, 4> GroupSim::FloatBytes(std::uint8_t group, std::uint8_t index) {
  const auto place = Place(groups::ValueKind::Float, index);
  std::lock_guard lock(m_mutex);
  std::array<std::uint8_t, 4> bytes{};
  std::copy_n(m_bytes.at(group).begin() + static_cast<std::ptrdiff_t>(place->first), 4, bytes.begin());
  return bytes;
}

// The handler keeps a pointer to this object, which must outlive its last call.
SerialSlave::VendorHandler GroupSim::Handler() {
  return [this](std::span<const std::uint8_t> pdu) { return Answer(pdu); };
}

// Read: 20, 4, kind, group, first, words. Write: 21, 4 + n, kind, group, index, n / 2, n bytes.
std::optional<std::vector<std::uint8_t>> GroupSim::Answer(std::span<const std::uint8_t> pdu) {
  if (pdu.empty() || (pdu[0] != groups::kReadGroup && pdu[0] != groups::kWriteGroup)) return std::nullopt;
  const std::uint8_t function = pdu[0];
  // The second byte counts the bytes after it: 4 for a read of 6 bytes in all, 6 for an integer
  // write of 8.
  if (pdu.size() < 6 || pdu[1] + 2u != pdu.size()) return Exception(function, exception::kIllegalDataValue);
  const auto kind = static_cast<groups::ValueKind>(pdu[2]);
  const std::uint8_t group = pdu[3];
  const std::size_t first = pdu[4];
  const std::size_t words = pdu[5];
  const std::size_t valueBytes = kind == groups::ValueKind::Float ? 4 : 2;
  // A float takes two words, so 3 words of floats are refused; a count of 0 would put the last
  // index below before the first.
  if (group >= kGroups || words == 0 || (2 * words) % valueBytes != 0) {
    return Exception(function, exception::kIllegalDataAddress);
  }
  const std::size_t values = 2 * words / valueBytes;
  const auto start = Place(kind, first);
  // Checking both ends keeps a run inside one kind: 4 words from float 127 are 2 values, the last
  // would be 128, and Place finds no float there.
  const auto end = Place(kind, first + values - 1);
  if (!start || !end) return Exception(function, exception::kIllegalDataAddress);
  std::lock_guard lock(m_mutex);
  auto& bytes = m_bytes[group];
  if (function == groups::kReadGroup) {
    if (pdu.size() != 6) return Exception(function, exception::kIllegalDataValue);
    std::vector<std::uint8_t> reply{function, static_cast<std::uint8_t>(groups::kReplyHeadBytes + 2 * words),
                                    static_cast<std::uint8_t>(kind), group};
    reply.insert(reply.end(), bytes.begin() + static_cast<std::ptrdiff_t>(start->first),
                 bytes.begin() + static_cast<std::ptrdiff_t>(start->first + 2 * words));
    return reply;
  }
  if (values != 1 || pdu.size() != 6 + 2 * words) return Exception(function, exception::kIllegalDataValue);
  std::copy(pdu.begin() + 6, pdu.end(), bytes.begin() + static_cast<std::ptrdiff_t>(start->first));
  return std::vector<std::uint8_t>{function, pdu[1], pdu[2], pdu[3], pdu[4]};
}

}  // namespace nx::modbus::test
