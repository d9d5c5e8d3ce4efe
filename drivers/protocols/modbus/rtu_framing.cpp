#include "drivers/protocols/modbus/rtu_framing.h"

#include <algorithm>
#include <array>

#include "platform/bytes/crc.h"

namespace nx::modbus {
namespace {

constexpr std::size_t kUnitLength = 1;
constexpr std::size_t kCrcLength = 2;

// Whether the last two bytes are the CRC of the ones before them.
bool CrcMatches(std::span<const std::uint8_t> adu) {
  const std::uint16_t crc = Crc16(adu.first(adu.size() - kCrcLength));
  return adu[adu.size() - 2] == (crc & 0xFF) && adu[adu.size() - 1] == (crc >> 8);
}

std::size_t Wrap(const AduHeader& header, std::span<const std::uint8_t> pdu, std::span<std::uint8_t> adu) {
  const std::size_t length = kUnitLength + pdu.size() + kCrcLength;
  if (pdu.empty() || pdu.size() > kMaxPduLength || adu.size() < length) return 0;
  adu[0] = header.unit;
  std::copy(pdu.begin(), pdu.end(), adu.begin() + kUnitLength);
  const std::uint16_t crc = Crc16(adu.first(length - kCrcLength));
  adu[length - 2] = static_cast<std::uint8_t>(crc & 0xFF);
  adu[length - 1] = static_cast<std::uint8_t>(crc >> 8);
  return length;
}

Cause Check(std::span<const std::uint8_t> adu, AduHeader& header, std::span<const std::uint8_t>& pdu) {
  if (adu.size() < kUnitLength + 1 + kCrcLength) return Cause::Short;
  if (adu.size() > kRtuMaxAduLength) return Cause::TooLong;
  if (!CrcMatches(adu)) return Cause::BadCrc;
  header = {.transaction = 0, .unit = adu[0]};
  pdu = adu.subspan(kUnitLength, adu.size() - kUnitLength - kCrcLength);
  return Cause::Ok;
}

}  // namespace

std::uint16_t Crc16(std::span<const std::uint8_t> bytes) {
  return static_cast<std::uint16_t>(nx::bytes::kCrc16ModbusTable.Compute(bytes));
}

const Framing kRtuFraming = {
    .headLength = kUnitLength,
    .tailLength = kCrcLength,
    .maxAduLength = kRtuMaxAduLength,
    .hasTransaction = false,
    .wrap = Wrap,
    .check = Check,
};

FeedResult RtuAssembler::Feed(std::uint8_t byte) {
  return m_buffer.Feed(byte, [this](std::span<const std::uint8_t> b) { return ProbeFrame(b); });
}

Probe RtuAssembler::ProbeFrame(std::span<const std::uint8_t> buffered) const {
  if (buffered.size() <= kUnitLength) return {};
  const PduLength pdu = m_sizer.Measure(buffered.subspan(kUnitLength));
  if (!pdu.known) return {};
  const std::size_t length = kUnitLength + pdu.bytes + kCrcLength;
  if (length > kRtuMaxAduLength) return {.kind = Probe::Kind::Reject, .cause = Cause::TooLong};
  if (buffered.size() < length) return {};
  if (!CrcMatches(buffered.first(length))) {
    return {.kind = Probe::Kind::Reject, .cause = Cause::BadCrc};
  }
  return {.kind = Probe::Kind::Frame, .length = length};
}

}  // namespace nx::modbus
