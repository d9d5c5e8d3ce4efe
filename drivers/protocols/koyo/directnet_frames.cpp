#include "drivers/protocols/koyo/directnet_frames.h"

#include <algorithm>

#include "drivers/protocols/common/checksums.h"

namespace nx::koyo {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

void PutHex(std::uint8_t value, std::uint8_t* out) {
  out[0] = static_cast<std::uint8_t>(kHexDigits[value >> 4]);
  out[1] = static_cast<std::uint8_t>(kHexDigits[value & 15]);
}

int HexDigit(std::uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool GetHex(const std::uint8_t* in, std::uint8_t& value) {
  const int high = HexDigit(in[0]);
  const int low = HexDigit(in[1]);
  if (high < 0 || low < 0) return false;
  value = static_cast<std::uint8_t>(high << 4 | low);
  return true;
}

}  // namespace

std::array<std::uint8_t, 3> DirectNetEnquiry(std::uint8_t station) {
  return {'N', static_cast<std::uint8_t>(station + 0x20), link::kEnq};
}

std::array<std::uint8_t, kDirectNetHeaderLength> DirectNetHeader(const DirectNetTransfer& transfer) {
  std::array<std::uint8_t, kDirectNetHeaderLength> header{};
  header[0] = link::kSoh;
  PutHex(transfer.station, &header[1]);
  header[3] = transfer.write ? '8' : '0';
  header[4] = transfer.dataType;
  PutHex(static_cast<std::uint8_t>(transfer.address >> 8), &header[5]);
  PutHex(static_cast<std::uint8_t>(transfer.address), &header[7]);
  PutHex(static_cast<std::uint8_t>(transfer.byteCount / 256), &header[9]);
  PutHex(static_cast<std::uint8_t>(transfer.byteCount % 256), &header[11]);
  PutHex(0, &header[13]);  // the master's station
  header[15] = link::kEtb;
  header[16] = protocols::Bcc(std::span(header).subspan(1, 14));
  return header;
}

bool ParseDirectNetHeader(std::span<const std::uint8_t> header, DirectNetTransfer& transfer) {
  if (header.size() != kDirectNetHeaderLength || header[0] != link::kSoh || header[15] != link::kEtb) return false;
  if (header[16] != protocols::Bcc(header.subspan(1, 14))) return false;
  if (header[3] != '0' && header[3] != '8') return false;
  std::uint8_t station = 0, high = 0, low = 0, blocks = 0, rest = 0, master = 0;
  if (!GetHex(&header[1], station) || !GetHex(&header[5], high) || !GetHex(&header[7], low) ||
      !GetHex(&header[9], blocks) || !GetHex(&header[11], rest) || !GetHex(&header[13], master))
    return false;
  const std::size_t count = std::size_t{blocks} * 256 + rest;
  if (count == 0 || count > kMaxDirectNetData) return false;
  transfer = {.station = station,
              .write = header[3] == '8',
              .dataType = header[4],
              .address = static_cast<std::uint16_t>(high << 8 | low),
              .byteCount = static_cast<std::uint16_t>(count)};
  return true;
}

std::size_t DirectNetDataBlock(std::span<const std::uint8_t> data, std::span<std::uint8_t> out) {
  if (data.empty() || data.size() > kMaxDirectNetData || out.size() < data.size() + 3) return 0;
  out[0] = link::kStx;
  std::copy(data.begin(), data.end(), out.begin() + 1);
  out[data.size() + 1] = link::kEtx;
  out[data.size() + 2] = protocols::Bcc(data);
  return data.size() + 3;
}

void DirectNetDataAssembler::Expect(std::size_t length) {
  m_expected = std::clamp<std::size_t>(length, 1, kMaxDirectNetData);
  m_count = 0;
  m_stage = Stage::First;
  m_checkGood = false;
}

DirectNetDataAssembler::Feed DirectNetDataAssembler::Take(std::uint8_t byte) {
  switch (m_stage) {
    case Stage::First:
      m_stage = Stage::Data;
      if (byte == link::kStx) return Feed::Pending;
      [[fallthrough]];  // a block without its STX: the first byte is data
    case Stage::Data:
      m_data[m_count++] = byte;
      if (m_count == m_expected) m_stage = Stage::Terminator;
      return Feed::Pending;
    case Stage::Terminator:
      if (byte != link::kEtx && byte != link::kEtb) {
        m_stage = Stage::Ended;
        return Feed::BadTerminator;
      }
      m_stage = Stage::Check;
      return Feed::Pending;
    case Stage::Check:
      m_stage = Stage::Ended;
      m_checkGood = byte == protocols::Bcc(Data());
      return Feed::Whole;
    case Stage::Ended:
      break;
  }
  return Feed::Pending;
}

}  // namespace nx::koyo
