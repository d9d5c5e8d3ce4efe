// The port of the Siemens serial drivers whose lines default to 9600 baud, 8 data bits, even
// parity and 1 stop bit (3964R, the programming port, PPI): the framework's serial port, no
// flow control, errors reported.
#pragma once

#include "drivers/vallib_3/driver_description.h"

namespace nx::s5 {

constexpr DriverPort EvenParitySerialPort(int blockBufferBytes, DWORD maxChannels = 100) {
  return {.interfaceType = kInterfaceFrameworkPort,
          .maxChannels = maxChannels,
          .defaultComParams = {.nPort = 1,
                               .dwBaudRate = 9600,
                               .nDataBits = 8,
                               .cParity = 'E',
                               .nStopBits = 1,
                               .dwUseModem = 0,
                               .dwFlowControl = 0,
                               .dwReportErrors = 1},
          .blockBufferSize = static_cast<DWORD>(blockBufferBytes)};
}

}  // namespace nx::s5
