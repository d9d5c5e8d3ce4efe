// A serial port of the base controller or of a communication module, as the driver holds it:
// the port's eight configuration bytes (baud rate, line settings, the delays around a
// transmission), the counts of its queues and the bytes received since the DATAIN buffer was last
// cleared. An item names its place by the byte offset and mask of its address row; the request
// data of each item code and the storing of each reply live here. Pure code.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace nx::ebc {

inline constexpr std::size_t kDataInBytes = 127;

// Item codes of serial port requests.
enum SerialCode : std::uint8_t {
  kSerialDataOut = 0x81,
  kSerialDataIn = 0x82,
  kSerialRxAvailable = 0x83,
  kSerialRxFlush = 0x84,
  kSerialWriteConfig = 0x85,
  kSerialTxLeft = 0x86,
  kSerialReadConfig = 0x87,
  kSerialTxFlush = 0x89,
};

struct SerialPortImage {
  std::array<std::uint8_t, 8> config{};
  std::uint16_t rxAvailable = 0;
  std::uint16_t txLeft = 0;
  std::vector<std::uint8_t> dataIn;  // its size is the fill
  bool refreshed = false;
  bool clearDataIn = false;  // the next DATAIN value starts empty
};

// What follows the item code and port number in a read of `code`; `dataInBytes` is the DATAIN
// tag's size.
std::vector<std::uint8_t> SerialReadData(std::uint8_t code, std::size_t dataInBytes);
// A configuration write of `value` at the item's `offset` (and `mask` in the line settings,
// 0: the whole place) into the port's configuration as last read.
std::vector<std::uint8_t> SerialConfigWriteData(const SerialPortImage& port, std::size_t offset, std::uint32_t mask,
                                                std::uint32_t value);
// DATAOUT: the count and the bytes, at most 127.
std::vector<std::uint8_t> SerialDataOutData(std::span<const std::uint8_t> bytes);

// Stores the data of a reply to `code`; false when the reply is shorter than its count says.
// DATAIN takes at most `limit` bytes, and starts its buffer again when they would overflow it.
bool StoreSerialReply(SerialPortImage& port, std::uint8_t code, std::span<const std::uint8_t> data, std::size_t limit);

// The number an item at `offset` (`mask` in the line settings, 0: the whole place) reads.
std::optional<double> SerialNumber(const SerialPortImage& port, std::size_t offset, std::uint32_t mask,
                                   std::size_t bytes);

// DATAIN as a value takes the buffer, cleared first when a clear is marked.
std::span<const std::uint8_t> TakeDataIn(SerialPortImage& port);

}  // namespace nx::ebc
