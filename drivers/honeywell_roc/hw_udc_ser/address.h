// Tag addresses of the UDC controllers on their serial port: the Modbus-style addresses of the
// HC900 grammar (hc900_common/address.h: "H", the table's digit, the number, a bit or array
// dimensions) and the values of the controller's parameter groups, "GRn:i" (group n 0-9,
// index 0-127 a Float, 128-255 a 16-bit value).
//
// The analysis applies the device's addressing base and block sizes, checks the data type and
// access the area allows and gives the area's code, the functions that read and write it, the
// wire address and the registers it spans. Its codes are the framework's (driver_hooks.h).
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/win/types.h"

namespace nx::udc_ser {

struct SerialRules {
  bool zeroBased = true;   // typed numbers are sent one lower (not group indices)
  bool modelKnown = true;  // the device's model is the driver's: holding registers and groups
  DWORD outputBlock = 32;
  DWORD inputBlock = 32;
  DWORD internalBlock = 32;
  DWORD holdingBlock = 32;
};

// Area codes of the scan tag: the tables', and the groups' (10 + n and 20 + n).
inline constexpr std::uint8_t kOutputCoilsArea = 0;
inline constexpr std::uint8_t kInputCoilsArea = 1;
inline constexpr std::uint8_t kHoldingArea = 2;
inline constexpr std::uint8_t kInternalArea = 3;
inline constexpr std::uint8_t kGroupWordArea = 10;
inline constexpr std::uint8_t kGroupFloatArea = 20;
inline constexpr std::uint8_t kReadGroup = 20;
inline constexpr std::uint8_t kWriteGroup = 21;

struct SerialAddress {
  int code = 0;  // an address check code of driver_hooks.h
  std::uint8_t area = 0;
  std::uint16_t wireAddress = 0;  // a group's index
  std::int32_t bit = -1;
  std::uint16_t bitMask = 0;  // on the register's bytes as received (byte-swapped); 0 without a bit
  std::uint8_t readFunction = 0;
  std::uint8_t writeFunction = 0;  // 0: read only
  bool readBeforeWrite = false;    // a bit: the register is read (3) and written back (6)
  bool isArray = false;
  WORD rows = 0;
  WORD columns = 0;
  std::uint32_t registerCount = 0;  // an array's
  DWORD blockSize = 1;              // of the area
  int dataType = -1;
  int access = -1;
};

SerialAddress AnalyseSerialAddress(std::u16string_view text, const SerialRules& rules, int dataType, int access);

}  // namespace nx::udc_ser
