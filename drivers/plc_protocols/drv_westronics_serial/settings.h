// The settings object the server keeps with each Westronics device on a serial line: the four
// read block sizes and the float format, kept in the project's binary device record; while
// the device is in use a load keeps what the device has. An SM100's decimal placements are
// read from the device once for each settings object (a project load, a device copy) and are
// never stored.
#pragma once

#include <array>
#include <cstdint>

#include "drivers/plc_protocols/common/westronics/block_sizes.h"
#include "drivers/plc_protocols/common/westronics/settings_prop.h"
#include "platform/win/types.h"

class CDevice;

namespace nx::westronics_serial {

// SM100 points 0 to 109 have a decimal placement.
inline constexpr int kPlacementPoints = 110;

struct SerialSettings {
  DWORD outputBlock = westronics::kDefaultBlock;  // coils per read
  DWORD inputBlock = westronics::kDefaultBlock;
  DWORD holdingBlock = westronics::kDefaultBlock;  // registers per read
  DWORD internalBlock = westronics::kDefaultBlock;
  bool oneBy32 = true;  // one 32-bit register per float
};

class CWestronicsSerialSettings final
    : public westronics::CWestronicsSettingsProp<SerialSettings, westronics::Grammar::Serial> {
 public:
  static constexpr WORD kVersion = 0;

  // The defaults; with `source`, a copy of its settings.
  CWestronicsSerialSettings(CTableObj* owner, const CWestronicsSerialSettings* source);

  // The decimal placements are still to be read.
  bool PlacementsWanted();
  // The read is over, whether it read every placement or not.
  void EndPlacementRead();
  void StorePlacement(int point, std::uint16_t placement);
  // A point's decimal placement; westronics::kPlacementUnknown before it is read.
  std::uint16_t Placement(int point);

 private:
  std::array<std::uint16_t, kPlacementPoints> m_placements;
  bool m_placementsWanted = true;
};

// The settings of a device of this driver; the defaults for none.
SerialSettings SettingsOf(CDevice* device);
// The settings object of a device of this driver; null for none.
CWestronicsSerialSettings* SettingsObjectOf(CDevice* device);

}  // namespace nx::westronics_serial
