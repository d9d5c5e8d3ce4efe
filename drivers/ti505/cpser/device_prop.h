// The settings the server keeps with each 505 serial device: how its bits are numbered (from
// 0 or from 1) and ordered (the first the least or the most significant of the word). Saved
// behind the name "Simatic_505_Serial"; in XML as "AddressingOptions".
#pragma once

#include <cstdint>

#include "drivers/kit/settings/schema_prop.h"
#include "drivers/ti505/common/addressing/bit_masks.h"

namespace nx::ti505 {

struct SerialDeviceSettings {
  std::int32_t bitOrderLsb = 1;
  std::int32_t bitAddressingZeroBased = 0;  // the number of the first bit: 0 or 1

  BitOptions Bits() const { return {bitAddressingZeroBased != 0 ? 1 : 0, bitOrderLsb != 0}; }
};

class C505SerialDeviceProp final : public kit::SchemaProp<SerialDeviceSettings> {
 public:
  static constexpr WORD kVersion = 1;

  // The defaults; with `source`, a copy of its settings.
  C505SerialDeviceProp(CTableObj* owner, C505SerialDeviceProp* source);

  int GetBitOrderLSB() { return Get().bitOrderLsb; }
  void SetBitOrderLSB(int value) { ChangeMember(&SerialDeviceSettings::bitOrderLsb, value != 0 ? 1 : 0); }
  int GetBitAddressingZeroBased() { return Get().bitAddressingZeroBased; }
  void SetBitAddressingZeroBased(int value) {
    ChangeMember(&SerialDeviceSettings::bitAddressingZeroBased, value != 0 ? 1 : 0);
  }

 private:
  void AppendSummaryPart(CString& text, const SerialDeviceSettings& settings) override;
};

// The device's bit options, the defaults when it has no settings object of this driver.
BitOptions BitOptionsOf(CCustomProp* prop);

}  // namespace nx::ti505
