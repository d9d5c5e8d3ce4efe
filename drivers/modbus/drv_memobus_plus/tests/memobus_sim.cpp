#include "drivers/modbus/drv_memobus_plus/tests/memobus_sim.h"

#include <optional>

namespace nx::memobus_plus::test {
namespace {

constexpr std::size_t kMbapHeader = 7;

namespace exception {
constexpr std::uint8_t kFunction = 1;
constexpr std::uint8_t kAddress = 2;
constexpr std::uint8_t kValue = 3;
}  // namespace exception

std::uint16_t U16(std::span<const std::uint8_t> pdu, std::size_t at) {
  return static_cast<std::uint16_t>(pdu[at] << 8 | pdu[at + 1]);
}

// What a function reaches: a bit area or a word area, reading or writing, one or several.
struct Target {
  std::optional<Bits> bits;
  std::optional<Words> words;
  bool write = false;
  bool single = false;
};

struct FunctionRow {
  std::uint8_t function;
  Target target;
};

const FunctionRow kFunctions[] = {
    {1, {Bits::Coils, std::nullopt, false, false}},    {2, {Bits::Inputs, std::nullopt, false, false}},
    {3, {std::nullopt, Words::Holding, false, false}}, {4, {std::nullopt, Words::Input, false, false}},
    {5, {Bits::Coils, std::nullopt, true, true}},      {6, {std::nullopt, Words::Holding, true, true}},
    {15, {Bits::Coils, std::nullopt, true, false}},    {16, {std::nullopt, Words::Holding, true, false}},
    {18, {Bits::D, std::nullopt, false, false}},       {19, {std::nullopt, Words::Seven, false, false}},
    {21, {std::nullopt, Words::R, false, false}},      {25, {Bits::D, std::nullopt, true, true}},
    {26, {std::nullopt, Words::Seven, true, true}},    {27, {std::nullopt, Words::R, true, true}},
    {29, {Bits::D, std::nullopt, true, false}},        {30, {std::nullopt, Words::Seven, true, false}},
    {31, {std::nullopt, Words::R, true, false}},
};

std::optional<Target> TargetOf(std::uint8_t function) {
  for (const FunctionRow& row : kFunctions) {
    if (row.function == function) return row.target;
  }
  return std::nullopt;
}

// The relay sub-areas 1 to 5.
std::optional<Bits> RelayOf(std::uint8_t subArea) {
  constexpr Bits kRelays[] = {Bits::Y, Bits::Q, Bits::X, Bits::P, Bits::M};
  if (subArea < 1 || subArea > 5) return std::nullopt;
  return kRelays[subArea - 1];
}

std::vector<std::uint8_t> Exception(std::uint8_t function, std::uint8_t code) {
  return {static_cast<std::uint8_t>(function | 0x80), code};
}

}  // namespace

MemobusSlave::MemobusSlave() {
  for (auto& area : m_bits) area.assign(kEntries, 0);
  for (auto& area : m_words) area.assign(kEntries, 0);
}

void MemobusSlave::SetBit(Bits area, std::uint32_t number, bool on) {
  std::lock_guard lock(m_mutex);
  m_bits[static_cast<std::size_t>(area)].at(number) = on ? 1 : 0;
}

bool MemobusSlave::Bit(Bits area, std::uint32_t number) {
  std::lock_guard lock(m_mutex);
  return m_bits[static_cast<std::size_t>(area)].at(number) != 0;
}

void MemobusSlave::SetWord(Words area, std::uint32_t number, std::uint16_t value) {
  std::lock_guard lock(m_mutex);
  m_words[static_cast<std::size_t>(area)].at(number) = value;
}

std::uint16_t MemobusSlave::Word(Words area, std::uint32_t number) {
  std::lock_guard lock(m_mutex);
  return m_words[static_cast<std::size_t>(area)].at(number);
}

std::vector<std::vector<std::uint8_t>> MemobusSlave::Requests() {
  std::lock_guard lock(m_mutex);
  return m_requests;
}

void MemobusSlave::CountRequestsIn(Words area, std::uint32_t number) {
  std::lock_guard lock(m_mutex);
  m_counter = std::pair{area, number};
}

nx::sim::Frames MemobusSlave::Answer(std::span<const std::uint8_t> request) {
  if (request.size() <= kMbapHeader || request[2] != 0 || request[3] != 0) return {};
  const std::vector<std::uint8_t> reply = Serve(request.subspan(kMbapHeader));
  return {nx::modbus::test::AnswerWith(nx::modbus::test::Bytes(request.begin(), request.end()), reply)};
}

std::vector<std::uint8_t> MemobusSlave::Serve(std::span<const std::uint8_t> pdu) {
  std::lock_guard lock(m_mutex);
  m_requests.emplace_back(pdu.begin(), pdu.end());
  if (m_counter) ++m_words[static_cast<std::size_t>(m_counter->first)].at(m_counter->second);
  const std::uint8_t function = pdu[0];
  Target target;
  // The relay functions carry their sub-area before the start.
  std::size_t at = 1;
  if (function == 33 || function == 34) {
    if (pdu.size() < 2) return Exception(function, exception::kValue);
    const std::optional<Bits> relay = RelayOf(pdu[1]);
    if (!relay) return Exception(function, exception::kAddress);
    const bool readOnly = *relay == Bits::X || *relay == Bits::P || *relay == Bits::M;
    if (function == 34 && readOnly) return Exception(function, exception::kAddress);
    target = Target{relay, std::nullopt, function == 34, false};
    at = 2;
  } else if (const std::optional<Target> found = TargetOf(function)) {
    target = *found;
  } else {
    return Exception(function, exception::kFunction);
  }
  if (pdu.size() < at + 4) return Exception(function, exception::kValue);
  const std::uint16_t start = U16(pdu, at);
  std::vector<std::uint8_t> reply(pdu.begin(), pdu.begin() + static_cast<std::ptrdiff_t>(at) + 4);
  if (target.single) {
    if (target.bits) {
      m_bits[static_cast<std::size_t>(*target.bits)][start] = pdu[at + 2] == 0xFF ? 1 : 0;
    } else {
      m_words[static_cast<std::size_t>(*target.words)][start] = U16(pdu, at + 2);
    }
    return reply;
  }
  const std::uint16_t count = U16(pdu, at + 2);
  if (count == 0 || std::size_t{start} + count > kEntries) return Exception(function, exception::kAddress);
  if (target.write) {
    const std::size_t bytes = pdu.size() > at + 4 ? pdu[at + 4] : 0;
    if (pdu.size() < at + 5 + bytes) return Exception(function, exception::kValue);
    const std::span<const std::uint8_t> data = pdu.subspan(at + 5, bytes);
    for (std::uint16_t i = 0; i < count; ++i) {
      if (target.bits) {
        if (i / 8u >= data.size()) return Exception(function, exception::kValue);
        m_bits[static_cast<std::size_t>(*target.bits)][start + i] = (data[i / 8u] >> (i % 8u)) & 1u;
      } else {
        if (2u * i + 1 >= data.size()) return Exception(function, exception::kValue);
        m_words[static_cast<std::size_t>(*target.words)][start + i] = U16(data, 2u * i);
      }
    }
    return reply;
  }
  reply.assign(pdu.begin(), pdu.begin() + 1);
  if (target.bits) {
    std::vector<std::uint8_t> packed((count + 7u) / 8u);
    const auto& area = m_bits[static_cast<std::size_t>(*target.bits)];
    for (std::uint16_t i = 0; i < count; ++i) packed[i / 8u] |= static_cast<std::uint8_t>(area[start + i] << (i % 8u));
    reply.push_back(static_cast<std::uint8_t>(packed.size()));
    reply.insert(reply.end(), packed.begin(), packed.end());
    return reply;
  }
  reply.push_back(static_cast<std::uint8_t>(2u * count));
  for (std::uint16_t i = 0; i < count; ++i) {
    const std::uint16_t value = m_words[static_cast<std::size_t>(*target.words)][start + i];
    reply.push_back(static_cast<std::uint8_t>(value >> 8));
    reply.push_back(static_cast<std::uint8_t>(value));
  }
  return reply;
}

}  // namespace nx::memobus_plus::test
