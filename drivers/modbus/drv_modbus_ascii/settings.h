// The settings of a Modbus ASCII device: data access and encoding options, read block sizes,
// block reads of strings and the variable import file. AsciiDeviceSettings is a plain copy
// that the address checks and the engine work from; CModbusAsciiDeviceProp is the object the
// server keeps with the device and stores with the project.
#pragma once

#include "common/contract/custom_prop.h"
#include "drivers/kit/settings/schema_prop.h"
#include "drivers/modbus/common/settings_io.h"
#include "drivers/modbus/drv_modbus_ascii/models.h"
#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

class CDevice;

namespace nx::modbus_ascii {

struct AsciiDeviceSettings {
  static constexpr DWORD kMinCoilBlock = 8;
  static constexpr DWORD kMaxCoilBlock = 2000;
  static constexpr DWORD kMinRegisterBlock = 1;
  static constexpr DWORD kMaxRegisterBlock = 120;
  static constexpr DWORD kDefaultBlock = 32;
  static constexpr DWORD kDisplayDescriptions = 1;  // flags bit 0

  DWORD outputCoilBlock = kDefaultBlock;
  DWORD inputCoilBlock = kDefaultBlock;
  DWORD holdingBlock = kDefaultBlock;
  DWORD internalBlock = kDefaultBlock;
  bool blockStrings = false;  // strings read within register blocks ("Modbus Ascii" only)
  bool zeroBased = true;
  bool zeroBasedBits = true;
  bool maskWrites = false;
  bool function06 = true;
  bool function05 = true;
  bool modbusByteOrder = true;
  bool firstWordLow = true;
  bool firstDwordLow = true;
  bool modiconBits = false;
  CString importFile = u"*.txt";
  DWORD flags = kDisplayDescriptions;

  bool operator==(const AsciiDeviceSettings&) const = default;
};

inline constexpr nx::modbus_settings::DataOptionFields<AsciiDeviceSettings> kDataOptionFields{
    &AsciiDeviceSettings::zeroBased,    &AsciiDeviceSettings::zeroBasedBits, &AsciiDeviceSettings::maskWrites,
    &AsciiDeviceSettings::function06,   &AsciiDeviceSettings::function05,    &AsciiDeviceSettings::modbusByteOrder,
    &AsciiDeviceSettings::firstWordLow, &AsciiDeviceSettings::firstDwordLow, &AsciiDeviceSettings::modiconBits};
inline constexpr nx::modbus_settings::BlockSizeFields<AsciiDeviceSettings> kBlockSizeFields{
    &AsciiDeviceSettings::outputCoilBlock, &AsciiDeviceSettings::inputCoilBlock, &AsciiDeviceSettings::internalBlock,
    &AsciiDeviceSettings::holdingBlock};

// Coil block sizes clamped to 8..2000 and rounded down to a multiple of 8; register block
// sizes clamped to 1..120. Block reads of strings only for "Modbus Ascii".
AsciiDeviceSettings WithRules(AsciiDeviceSettings settings, Model model);

Model ModelOf(CDevice* device);
// The settings of the device's settings object (the defaults when it has none), with the rules.
AsciiDeviceSettings SettingsOf(CDevice* device);

class CModbusAsciiDeviceProp final : public nx::kit::SchemaProp<AsciiDeviceSettings> {
 public:
  static constexpr WORD kVersion = 3;

  // The defaults; with `source`, a copy of its version and settings.
  CModbusAsciiDeviceProp(CTableObj* owner, const CModbusAsciiDeviceProp* source);

 private:
  AsciiDeviceSettings Rules(AsciiDeviceSettings settings) const override;
  Model CurrentModel() const;

  CDevice* const m_device;  // the owner as a device, for its model
};

}  // namespace nx::modbus_ascii
