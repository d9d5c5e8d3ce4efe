// The settings the server keeps with each 3964R device: the block check (3964R or 3964), the
// CPU number and the handshaking flag byte and bit placed in the request header, the byte
// order of words, and how strings reach clients (full length with zero bytes replaced, or
// ended at the first zero). The binary record (versions 0 to 2) and the optional XML elements
// come from the kit's settings schema; a project without them loads the defaults.
#pragma once

#include <cstdint>

#include "drivers/kit/settings/schema_prop.h"
#include "drivers/protocols/s5/request_header.h"
#include "drivers/protocols/s5/write_data.h"

namespace nx::s5_3964r {

struct S5DeviceSettings {
  std::uint32_t useBcc = 1;
  std::uint32_t cpuNumberGiven = 0;
  std::uint8_t cpuNumber = 1;
  std::uint32_t handshakeGiven = 0;
  std::uint8_t handshakeByte = 0;
  std::uint8_t handshakeBit = 0;
  std::uint32_t reverseByteOrder = 0;
  std::uint32_t passFullLengthStrings = 0;
  std::uint8_t nullReplacement = 0x20;

  protocols::s5::ByteOrder Order() const {
    return reverseByteOrder != 0 ? protocols::s5::ByteOrder::LowFirst : protocols::s5::ByteOrder::HighFirst;
  }
};

inline constexpr int kMinCpuNumber = 1;
inline constexpr int kMaxCpuNumber = 4;
inline constexpr int kMaxHandshakeByte = 255;
inline constexpr int kMaxHandshakeBit = 3;

class C3964DeviceProp final : public kit::SchemaProp<S5DeviceSettings> {
 public:
  static constexpr WORD kVersion = 2;

  // The defaults; with `source`, a copy of its settings.
  C3964DeviceProp(CTableObj* owner, C3964DeviceProp* source);

  void GetSettingsText(CString& text) override;
};

// The device's settings, the defaults when it has no settings object of this driver.
S5DeviceSettings DeviceSettingsOf(CCustomProp* prop);

}  // namespace nx::s5_3964r
