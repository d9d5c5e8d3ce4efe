#include "drivers/ge/tests/sim/ge/ge_ccm_controller.h"

#include <algorithm>

#include "drivers/protocols/ge/ccm_frames.h"

namespace nx::sim {
namespace {

namespace ge = protocols::ge;

int Hex(std::uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

int HexField(std::span<const std::uint8_t> frame, std::size_t at, std::size_t digits) {
  int value = 0;
  for (std::size_t i = 0; i < digits; ++i) {
    const int d = Hex(frame[at + i]);
    if (d < 0) return -1;
    value = value * 16 + d;
  }
  return value;
}

}  // namespace

GeCcmController::GeCcmController(int id) : m_id(id), m_registers(65536), m_inputs(8192), m_outputs(8192) {}

void GeCcmController::SetRegister(std::uint16_t number, std::uint16_t value) {
  const std::lock_guard lock(m_mutex);
  m_registers[number] = value;
}

std::uint16_t GeCcmController::Register(std::uint16_t number) const {
  const std::lock_guard lock(m_mutex);
  return m_registers[number];
}

bool GeCcmController::Bit(char memoryType, std::uint16_t number) const {
  const std::lock_guard lock(m_mutex);
  const auto& bytes = memoryType == '2' ? m_inputs : m_outputs;
  return (bytes[(number - 1u) / 8] >> ((number - 1u) % 8) & 1) != 0;
}

void GeCcmController::CountReadsAt(std::uint16_t number) {
  const std::lock_guard lock(m_mutex);
  m_counter = number;
}

std::vector<GeCcmController::Header> GeCcmController::Headers() const {
  const std::lock_guard lock(m_mutex);
  return m_headers;
}

std::vector<Bytes> GeCcmController::WriteData() const {
  const std::lock_guard lock(m_mutex);
  return m_writes;
}

std::size_t GeCcmController::RequestLength(std::span<const std::uint8_t> input) const {
  if (input.empty()) return 0;
  std::size_t length = 1;
  if (input[0] == 'N') length = 3;
  if (input[0] == ge::kCcmSoh) {
    length = ge::kCcmHeaderBytes;
    if (input.size() >= length) {
      const int bytes = HexField(input, 11, 2);
      if (bytes >= 0) m_lineBytes = static_cast<std::size_t>(bytes);
    }
  }
  if (input[0] == ge::kCcmStx) length = m_lineBytes + 3;
  return input.size() >= length ? length : 0;
}

std::optional<GeCcmController::Header> GeCcmController::ParseHeader(std::span<const std::uint8_t> frame) const {
  if (frame.size() != ge::kCcmHeaderBytes || frame[0] != ge::kCcmSoh || frame[15] != ge::kCcmEtb) return std::nullopt;
  if (frame[16] != ge::CcmChecksum(frame.subspan(1, 14)) || HexField(frame, 1, 2) != m_id) return std::nullopt;
  const int address = HexField(frame, 5, 4);
  const int bytes = HexField(frame, 11, 2);
  if (address < 0 || bytes <= 0) return std::nullopt;
  return Header{.command = static_cast<char>(frame[3]),
                .memoryType = static_cast<char>(frame[4]),
                .address = static_cast<std::uint16_t>(address),
                .length = static_cast<std::size_t>(bytes)};
}

Bytes GeCcmController::ReadData(const Header& header) {
  if (m_counter) m_registers[*m_counter] = ++m_reads;
  Bytes data;
  for (std::size_t i = 0; i < header.length; ++i) {
    if (header.memoryType == '1') {
      const std::uint16_t word = m_registers[static_cast<std::uint16_t>(header.address + i / 2)];
      data.push_back(static_cast<std::uint8_t>(i % 2 == 0 ? word & 0xFF : word >> 8));
    } else {
      const auto& bytes = header.memoryType == '2' ? m_inputs : m_outputs;
      data.push_back(bytes[((header.address - 1u) / 8 + i) % bytes.size()]);
    }
  }
  return ge::BuildCcmDataBlock(data);
}

void GeCcmController::Write(const Header& header, std::span<const std::uint8_t> data) {
  const bool set = header.command == '8' && (header.memoryType == 'D' || header.memoryType == 'E');
  const bool clear = header.command == '9';
  if (set || clear) {
    const bool inputs = header.memoryType == 'D' || header.memoryType == '1';
    auto& bytes = inputs ? m_inputs : m_outputs;
    std::uint8_t& byte = bytes[(header.address - 1u) / 8];
    const auto mask = static_cast<std::uint8_t>(1u << ((header.address - 1u) % 8));
    byte = static_cast<std::uint8_t>(set ? byte | mask : byte & ~mask);
    return;
  }
  for (std::size_t i = 0; i < data.size(); ++i) {
    if (header.memoryType == '1') {
      std::uint16_t& word = m_registers[static_cast<std::uint16_t>(header.address + i / 2)];
      word = i % 2 == 0 ? static_cast<std::uint16_t>((word & 0xFF00) | data[i])
                        : static_cast<std::uint16_t>((word & 0x00FF) | data[i] << 8);
    } else {
      auto& bytes = header.memoryType == '2' ? m_inputs : m_outputs;
      bytes[((header.address - 1u) / 8 + i) % bytes.size()] = data[i];
    }
  }
}

Frames GeCcmController::Answer(std::span<const std::uint8_t> request) {
  const std::lock_guard lock(m_mutex);
  if (request.size() == 3 && request[0] == 'N' && request[2] == ge::kCcmEnq) {
    if (request[1] != m_id + 0x20) return {};
    m_enquired = true;
    m_pendingWrite.reset();
    m_readSent = false;
    return {{'N', static_cast<std::uint8_t>(m_id + 0x20), ge::kCcmAck}};
  }
  if (!request.empty() && request[0] == ge::kCcmSoh) {
    if (!m_enquired) return {};
    m_enquired = false;
    const auto header = ParseHeader(request);
    if (!header) return {{ge::kCcmNak}};
    m_headers.push_back(*header);
    if (header->command != '0') {
      m_pendingWrite = header;
      return {{ge::kCcmAck}};
    }
    m_readSent = true;
    return {{ge::kCcmAck}, ReadData(*header)};
  }
  if (!request.empty() && request[0] == ge::kCcmStx && m_pendingWrite) {
    const Header header = *m_pendingWrite;
    m_pendingWrite.reset();
    const std::size_t n = header.length;
    if (request.size() != n + 3 || request[n + 1] != ge::kCcmEtx ||
        request[n + 2] != ge::CcmChecksum(request.subspan(1, n)))
      return {{ge::kCcmNak}};
    m_writes.emplace_back(request.begin() + 1, request.begin() + 1 + static_cast<std::ptrdiff_t>(n));
    Write(header, request.subspan(1, n));
    return {{ge::kCcmAck}};
  }
  if (request.size() == 1 && request[0] == ge::kCcmAck && m_readSent) {
    m_readSent = false;
    return {{ge::kCcmEot}};
  }
  return {};
}

std::optional<Frames> GeCcmController::AnswerInstead(int kind, int, std::span<const std::uint8_t> request) {
  if (request.empty() || request[0] != ge::kCcmSoh) return std::nullopt;
  const std::lock_guard lock(m_mutex);
  if (kind == kNakFault) {
    m_enquired = false;
    return Frames{{ge::kCcmNak}};
  }
  if (kind == kEotFault) {
    m_enquired = false;
    return Frames{{ge::kCcmEot}};
  }
  if (kind != kBadChecksumFault) return std::nullopt;
  m_enquired = false;
  const auto header = ParseHeader(request);
  if (!header || header->command != '0') return std::nullopt;
  Bytes block = ReadData(*header);
  block.back() ^= 0x5A;
  m_readSent = true;
  return Frames{{ge::kCcmAck}, block};
}

}  // namespace nx::sim
