// The settings object the server keeps with each Westronics device on a serial line: the four
// read block sizes and the float format, kept in the project's binary device record; while
// the device is in use a load keeps what the device has.
#pragma once

#include "drivers/kit/settings/schema_prop.h"
#include "platform/win/types.h"

class CDevice;

namespace nx::westronics_serial {

inline constexpr DWORD kMinCoilBlock = 8;
inline constexpr DWORD kMaxCoilBlock = 800;
inline constexpr DWORD kCoilBlockStep = 8;
inline constexpr DWORD kMinRegisterBlock = 1;
inline constexpr DWORD kMaxRegisterBlock = 56;

struct SerialSettings {
  DWORD outputBlock = 32;  // coils per read
  DWORD inputBlock = 32;
  DWORD holdingBlock = 32;  // registers per read
  DWORD internalBlock = 32;
  bool oneBy32 = true;  // one 32-bit register per float
};

class CWestronicsSerialSettings final : public kit::SchemaProp<SerialSettings> {
 public:
  static constexpr WORD kVersion = 0;

  // The defaults; with `source`, a copy of its settings.
  CWestronicsSerialSettings(CTableObj* owner, const CWestronicsSerialSettings* source);
};

// The settings of a device of this driver; the defaults for none.
SerialSettings SettingsOf(CDevice* device);

}  // namespace nx::westronics_serial
