// Tag addresses of a CNC: PMC bytes, bits, strings and arrays ("R00100", "X00000.3",
// "D00100.020 M", "D00000 [10]"), tool and work zero offsets ("TOFS:64:9", "ZOFS:01:007") and
// macro variables ("#0100", "#0001 [5]"), checked against the device's model, its slave data
// areas and its request size, with their normal form and their place in a read block.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/mfc/cstring.h"

namespace nx::focas_tcp {

// A slave device's unsolicited data area: a PMC area code and its first and last byte.
struct DataArea {
  std::int16_t type = -1;
  std::int16_t start = -1;
  std::int16_t end = -1;
  bool operator==(const DataArea&) const = default;
};
inline constexpr int kMaxDataAreas = 3;

// What an address check needs to know of the device.
struct AddressDevice {
  std::uint8_t model = 0;  // model index; kUnknownModel when its name is not in the list
  bool slave = false;
  int maxRequestSize = 256;
  int dataAreaCount = 0;
  std::array<DataArea, kMaxDataAreas> dataAreas{};
};

struct FocasAddress {
  std::uint8_t area = 255;
  std::uint8_t model = 255;
  std::uint16_t number = 0;
  std::int32_t bit = -1;  // a PMC bit, or the string length with isString
  bool isString = false;
  std::int32_t rows = -1;
  std::int32_t columns = -1;
  std::int32_t count = -1;
  std::int16_t dataArea = -1;
  std::uint16_t offsetFirst = 65535;
  std::uint16_t offsetSecond = 65535;
  std::uint16_t block = 0;
  std::uint16_t byteOffset = 0;
  std::int16_t bitMask = 0;

  bool IsArray() const { return count >= 0; }
};

// Parses the text alone (no device rules); 0 or an address check code.
int ParseAddressText(std::u16string_view text, int model, FocasAddress& address);

struct AddressCheck {
  int code = 0;
  FocasAddress address;
  int dataType = -1;
  int access = -1;
};

// Parses and checks the text for the device with the data type and access asked for (-1:
// default); on success the check holds the completed type (array types included) and access.
AddressCheck CheckAddress(std::u16string_view text, const AddressDevice& device, int dataType, int access);

// The normal form of a checked address.
CString CanonicalText(const FocasAddress& address);

// A dotted IPv4 device ID in its normal form, or an empty text when it is not valid.
std::u16string NormalDeviceId(std::u16string_view text);

}  // namespace nx::focas_tcp
