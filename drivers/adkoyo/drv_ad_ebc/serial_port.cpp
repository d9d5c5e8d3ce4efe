/*
 * Builds the data part of serial port requests and stores the replies in a SerialPortImage, from
 * which tag values are then read. Configuration goes round in a circle: StoreSerialReply keeps the
 * eight bytes, SerialNumber picks single items out of them, and SerialConfigWriteData patches a
 * copy of them for a write. Received bytes collect in the image through StoreSerialReply and leave
 * through TakeDataIn. Numbers of more than one byte travel low byte first. Nothing here locks, so
 * calls on the same image must not overlap.
 */
#include "drivers/adkoyo/drv_ad_ebc/serial_port.h"

#include <algorithm>

namespace nx::ebc {
namespace {

// Offset of the line-settings byte within the configuration; the masks below select bits of that
// byte.
constexpr std::size_t kLineSettings = 4;
constexpr std::uint32_t kStopBits = 0x01;
constexpr std::uint32_t kDataBits = 0x02;
constexpr std::uint32_t kParity = 0x0C;
constexpr std::uint32_t kMode = 0x10;
constexpr std::uint32_t kUseRts = 0x20;

// Keeps the low 16 bits of the value, low byte first: 127 becomes 7F 00.
void Append16(std::vector<std::uint8_t>& out, std::size_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// Reads two bytes without a check, so the caller must have tested the size first.
std::uint16_t Load16(std::span<const std::uint8_t> data) { return static_cast<std::uint16_t>(data[0] | data[1] << 8); }

// The line-settings byte with one item changed as a user means it: stop bits 1 or 2 (0 as 2),
// data bits 7 or 8 (fewer as 8, more as 7), parity 0-3, the mode and RTS on for any number but 0.
std::uint8_t WithLineSetting(std::uint8_t settings, std::uint32_t mask, std::uint32_t v) {
  const auto set = [&](std::uint32_t bits, bool on) {
    settings = static_cast<std::uint8_t>(on ? settings | bits : settings & ~bits);
  };
  switch (mask) {
    case kStopBits:
      set(kStopBits, v == 2 || v == 0);
      break;
    case kDataBits:
      set(kDataBits, v == 8 || v < 7);
      break;
    case kParity:
      // Only the low two bits of the number count. With settings 0x03 and parity 2, 2 << 2 gives
      // 0x08 and the byte becomes 0x0B; a 5 would be stored as 1.
      settings = static_cast<std::uint8_t>((settings & ~kParity) | ((v << 2) & kParity));
      break;
    case kMode:
      set(kMode, v != 0);
      break;
    case kUseRts:
      set(kUseRts, v != 0);
      break;
    default:
      break;
  }
  return settings;
}

// The reverse of WithLineSetting: turns the bits back into the numbers a user sees, such as 8 for
// a set data-bits bit.
double LineSetting(std::uint8_t settings, std::uint32_t mask) {
  switch (mask) {
    case kStopBits:
      return (settings & kStopBits) != 0 ? 2 : 1;
    case kDataBits:
      return (settings & kDataBits) != 0 ? 8 : 7;
    case kParity:
      return (settings & kParity) >> 2;
    case kMode:
      return (settings & kMode) != 0 ? 1 : 0;
    default:
      return (settings & mask) != 0 ? 1 : 0;
  }
}

}  // namespace

std::vector<std::uint8_t> SerialReadData(std::uint8_t code, std::size_t dataInBytes) {
  std::vector<std::uint8_t> data;
  // The count asked for is capped at 127, the same limit StoreSerialReply puts on what it accepts.
  if (code == kSerialDataIn) Append16(data, std::min(dataInBytes, kDataInBytes));
  // The same 16-bit zero that SerialConfigWriteData puts before the configuration. Codes other
  // than these two get no data at all.
  if (code == kSerialReadConfig) Append16(data, 0);
  return data;
}

std::vector<std::uint8_t> SerialConfigWriteData(const SerialPortImage& port, std::size_t offset, std::uint32_t mask,
                                                std::uint32_t value) {
  // Works on a copy: the image changes only when a later configuration reply is stored. All eight
  // bytes are sent, so those the item does not touch repeat the last read, and are zero if there
  // was none.
  std::array<std::uint8_t, 8> config = port.config;
  if (offset == kLineSettings) {
    config[kLineSettings] = WithLineSetting(config[kLineSettings], mask, value);
  } else if (offset == 0) {
    // Offset 0 is a four-byte number, low byte first: 9600 (0x2580) is written as 80 25 00 00.
    for (std::size_t i = 0; i < 4; ++i) config[i] = static_cast<std::uint8_t>(value >> (8 * i));
  } else if (offset < config.size()) {
    // Other places are a single byte, so a larger value loses its high bits. An offset of 8 or
    // more changes nothing.
    config[offset] = static_cast<std::uint8_t>(value);
  }
  std::vector<std::uint8_t> data;
  Append16(data, 0);
  data.insert(data.end(), config.begin(), config.end());
  return data;
}

std::vector<std::uint8_t> SerialDataOutData(std::span<const std::uint8_t> bytes) {
  // The cut comes before the count is written, so the count matches the bytes that follow it.
  // Empty input gives just a count of zero.
  const auto sent = bytes.first(std::min(bytes.size(), kDataInBytes));
  std::vector<std::uint8_t> data;
  Append16(data, sent.size());
  data.insert(data.end(), sent.begin(), sent.end());
  return data;
}

bool StoreSerialReply(SerialPortImage& port, std::uint8_t code, std::span<const std::uint8_t> data, std::size_t limit) {
  switch (code) {
    case kSerialReadConfig:
      // A short reply returns before anything is stored, so the old configuration stays and
      // refreshed is not set. Bytes after the eighth are ignored.
      if (data.size() < port.config.size()) return false;
      std::copy_n(data.begin(), port.config.size(), port.config.begin());
      break;
    case kSerialRxAvailable:
    case kSerialTxLeft:
      if (data.size() < 2) return false;
      (code == kSerialRxAvailable ? port.rxAvailable : port.txLeft) = Load16(data);
      break;
    case kSerialDataIn: {
      if (data.size() < 2) return false;
      limit = std::min(limit, kDataInBytes);
      // Counts above the limit are cut rather than refused; the surplus bytes of the reply are
      // dropped.
      const std::size_t count = std::min<std::size_t>(Load16(data), limit);
      // A reply that carries fewer bytes than its count is not believed: nothing is appended.
      if (data.size() - 2 < count) return false;
      // With a limit of 10 and 8 bytes held, 4 more would make 12, so the buffer is emptied and
      // then holds just the new 4. With 6 held it fills to exactly 10 and nothing is lost.
      if (port.dataIn.size() + count > limit) port.dataIn.clear();
      port.dataIn.insert(port.dataIn.end(), data.begin() + 2, data.begin() + 2 + static_cast<std::ptrdiff_t>(count));
      break;
    }
    default:
      break;
  }
  // Reached by codes that carry no data to store as well, so their replies also mark the image as
  // refreshed.
  port.refreshed = true;
  return true;
}

std::optional<double> SerialNumber(const SerialPortImage& port, std::size_t offset, std::uint32_t mask,
                                   std::size_t bytes) {
  if (offset < port.config.size()) {
    if (offset == kLineSettings && mask != 0) return LineSetting(port.config[kLineSettings], mask);
    std::uint32_t value = 0;
    // Stops at the end of the configuration: offset 7 with two bytes reads one. The sum is a
    // 32-bit number, so at most four bytes may be asked for.
    for (std::size_t i = 0; i < bytes && offset + i < port.config.size(); ++i) {
      value |= std::uint32_t{port.config[offset + i]} << (8 * i);
    }
    return value;
  }
  // Offsets 8 and 10 lie past the eight configuration bytes and stand for the two queue counts;
  // any other offset there has no number.
  if (offset == 8) return port.rxAvailable;
  if (offset == 10) return port.txLeft;
  return std::nullopt;
}

// The returned span looks into port.dataIn itself, so it must be used before the next reply is
// stored or the buffer is cleared.
std::span<const std::uint8_t> TakeDataIn(SerialPortImage& port) {
  if (port.clearDataIn) {
    port.dataIn.clear();
    // The mark works once: bytes that arrive after this clear are kept for later calls.
    port.clearDataIn = false;
  }
  return port.dataIn;
}

}  // namespace nx::ebc
