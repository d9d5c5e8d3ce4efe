// One serial port of an OptiLogic base or serial module: its receive and send buffers, counts,
// settings and idle rule (serial_modules.h).
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace nx::optilogic {

inline constexpr std::size_t kPortBufferBytes = 48;

enum class BaudTable : std::uint8_t { Base, SerialModule };

struct SerialPort {
  std::array<std::uint8_t, kPortBufferBytes> received{};
  std::uint8_t receivedCount = 0;
  std::uint8_t parity = 0;
  std::array<std::uint8_t, kPortBufferBytes> sent{};
  std::uint8_t sentCount = 0;
  std::uint8_t baud = 1;
  std::uint8_t dataBits = 8;
  std::uint8_t parityMode = 0;
  std::uint8_t stopBits = 1;
  bool set = false;
  int idleLimit = 66;
  int idleCycles = 0;
  BaudTable table = BaudTable::Base;

  static SerialPort Made(BaudTable table);
  void SetBaud(std::uint8_t code);
  // One read's ACK data behind the port number: the parity flag, then the bytes received.
  void TakeReceived(std::span<const std::uint8_t> data);
};

// The baud rate of a code.
int BaudOf(BaudTable table, std::uint8_t code);

}  // namespace nx::optilogic
