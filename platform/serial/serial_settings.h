// The line settings of a serial port.
#pragma once

#include "platform/win/types.h"

namespace nx::serial {

enum class Parity { None, Odd, Even, Mark, Space };

// One and a half stop bits are sent as two.
enum class StopBits { One, OnePointFive, Two };

struct PortSettings {
  DWORD baudRate = 9600;  // any rate from 1 up, standard or not
  BYTE dataBits = 8;      // 5 to 8
  Parity parity = Parity::None;
  StopBits stopBits = StopBits::One;
  bool hardwareFlowControl = false;  // RTS/CTS handshake
  bool xonXoff = false;              // XON/XOFF in both directions
  bool operator==(const PortSettings&) const = default;
};

// The baud rates a channel offers.
inline constexpr DWORD kChannelBaudRates[] = {300,   600,   1200,  2400,  4800,   9600,   14400, 19200,
                                              28800, 38400, 56000, 57600, 115200, 128000, 256000};

}  // namespace nx::serial
