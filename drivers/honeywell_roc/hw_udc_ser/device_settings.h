// The settings object the server keeps with each UDC device on a serial line: the four read
// block sizes (output and input coils, holding and internal registers), zero-based
// addressing and the word order of 32-bit values. Stored with the project in binary and XML
// and described as text from a field table on the kit's settings schema; while the device is
// in use nothing of it changes.
#pragma once

#include <cstdint>

#include "drivers/kit/settings/schema_prop.h"
#include "platform/win/types.h"

namespace nx::udc_ser {

inline constexpr DWORD kMinCoilBlock = 8;
inline constexpr DWORD kMaxCoilBlock = 800;
inline constexpr DWORD kCoilBlockStep = 8;
inline constexpr DWORD kMinRegisterBlock = 1;
inline constexpr DWORD kMaxRegisterBlock = 125;

struct UdcSerSettings {
  DWORD outputBlock = 32;  // coils per read
  DWORD inputBlock = 32;
  DWORD holdingBlock = 32;  // registers per read
  DWORD internalBlock = 32;
  bool zeroBased = true;
  bool firstWordLow = true;
};

class CUdcSerDeviceSettings final : public kit::SchemaProp<UdcSerSettings> {
 public:
  static constexpr WORD kVersion = 0;

  // The defaults; with `source`, a copy of its settings.
  CUdcSerDeviceSettings(CTableObj* owner, const CUdcSerDeviceSettings* source);

  // The legacy settings block of the Modbus serial drivers: output, input, holding and internal
  // sizes, zero-based and first word low, six 32-bit words; sizes clamped as the pages store
  // them, the switches any value other than 0.
  void ApplySettingsRecord(nx::bytes::ByteReader record) override;
};

}  // namespace nx::udc_ser

class CDevice;

namespace nx::udc_ser {

// The settings of a device of this driver; the defaults for none.
UdcSerSettings SettingsOf(CDevice* device);

}  // namespace nx::udc_ser
