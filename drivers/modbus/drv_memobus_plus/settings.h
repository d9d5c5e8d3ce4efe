// The settings of a Memobus Plus device: the coil and register read block sizes, zero-based
// addressing and the word order of 32-bit values. DeviceSettings is a plain copy of them that
// the address checks work from; CMemobusDeviceSettings is the object the server keeps with the
// device and stores with the project (binary record version 0, no XML form).
#pragma once

#include <cstdint>

#include "drivers/kit/settings/schema_prop.h"
#include "platform/win/types.h"

class CDevice;

namespace nx::memobus_plus {

inline constexpr DWORD kMinCoilBlock = 8;
inline constexpr DWORD kMaxCoilBlock = 800;
inline constexpr DWORD kMinRegisterBlock = 1;
inline constexpr DWORD kMaxRegisterBlock = 120;

struct DeviceSettings {
  DWORD coilBlock = 512;
  DWORD registerBlock = 120;
  bool firstWordLow = true;
  bool zeroBased = true;
};

// Coil blocks raised to 8, lowered to 800 and rounded down to a multiple of 8; register blocks
// raised to 1 and lowered to 120.
DWORD ClampCoilBlock(std::int64_t size);
DWORD ClampRegisterBlock(std::int64_t size);

// The settings of a device's tags now: its settings object's, or the defaults.
DeviceSettings SettingsOf(CDevice* device);

class CMemobusDeviceSettings final : public nx::kit::SchemaProp<DeviceSettings> {
 public:
  static constexpr WORD kVersion = 0;

  // The defaults; with `source`, a copy of its version and settings.
  CMemobusDeviceSettings(CTableObj* owner, const CMemobusDeviceSettings* source);

  // An old project's block of driver data: the coil block at byte 6, the register block at
  // byte 8, and at byte 12 bit 0 set for one-based addressing and bit 1 for first word high.
  void ApplySettingsRecord(nx::bytes::ByteReader record) override;

  // Each setter stores a changed value only while the device is not in use (false: refused).
  DWORD GetCoilBlockSize();
  bool SetCoilBlockSize(DWORD size);
  DWORD GetRegisterBlockSize();
  bool SetRegisterBlockSize(DWORD size);
  bool GetFirstWordLow();
  bool SetFirstWordLow(bool low);
  bool GetZeroBasedAddressing();
  bool SetZeroBasedAddressing(bool zeroBased);
};

}  // namespace nx::memobus_plus
