#include "drivers/twincat_optilogic/optidrv/rack/serial_port.h"

namespace nx::optilogic {

int BaudOf(BaudTable table, std::uint8_t code) {
  switch (code) {
    case 1:
      return table == BaudTable::Base ? 300 : 9600;
    case 2:
      return 1200;
    case 3:
      return 2400;
    case 4:
      return 4800;
    case 6:
      return 19200;
    default:
      return 9600;
  }
}

SerialPort SerialPort::Made(BaudTable table) {
  SerialPort port;
  port.table = table;
  port.SetBaud(table == BaudTable::Base ? 1 : 5);
  return port;
}

void SerialPort::SetBaud(std::uint8_t code) {
  baud = code;
  idleLimit = static_cast<int>(1000.0 / BaudOf(table, code) * 20);
}

void SerialPort::TakeReceived(std::span<const std::uint8_t> data) {
  if (data.size() <= 1) {
    ++idleCycles;
    return;
  }
  parity = data[0];
  std::size_t at = receivedCount;
  if (idleCycles >= idleLimit) at = 0;
  if (at == 0) received.fill(0);
  idleCycles = 0;
  for (const std::uint8_t byte : data.subspan(1)) {
    if (at == kPortBufferBytes) {
      at = 0;
      received.fill(0);
    }
    received[at++] = byte;
  }
  receivedCount = static_cast<std::uint8_t>(at);
}

}  // namespace nx::optilogic
