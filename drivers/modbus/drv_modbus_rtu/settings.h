// The settings of a Modbus serial device: data access and encoding options, read block sizes,
// the variable import file, framing and error handling. ModbusDeviceSettings is a plain copy
// of them that the address checks and the engine work from; CModbusDeviceProp is the object
// the server keeps with the device and stores with the project.
#pragma once

#include <memory>

#include "common/contract/custom_prop.h"
#include "drivers/kit/settings/schema_prop.h"
#include "drivers/modbus/common/settings_io.h"
#include "drivers/modbus/drv_modbus_rtu/models.h"
#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

class CDevice;

namespace nx::modbus_rtu {

class COmniPacketTable;

struct ModbusDeviceSettings {
  static constexpr DWORD kMinCoilBlock = 8;
  static constexpr DWORD kMaxCoilBlock = 2000;
  static constexpr DWORD kMinRegisterBlock = 1;
  static constexpr DWORD kMaxRegisterBlock = 125;
  static constexpr DWORD kDefaultBlock = 32;
  static constexpr DWORD kDisplayDescriptions = 1;  // flags bit 0

  DWORD outputCoilBlock = kDefaultBlock;
  DWORD inputCoilBlock = kDefaultBlock;
  DWORD holdingBlock = kDefaultBlock;
  DWORD internalBlock = kDefaultBlock;
  bool firstWordLow = true;
  bool zeroBased = true;
  bool modbusByteOrder = true;
  bool function06 = true;
  CString importFile = u"*.txt";
  DWORD flags = kDisplayDescriptions;
  bool zeroBasedBits = true;
  bool modiconBits = false;
  bool firstDwordLow = true;
  bool maskWrites = false;
  bool function05 = true;
  DWORD tcpFraming = 0;
  DWORD deactivateOnIllegalAddress = 1;
  DWORD leadingBytes = 0;
  DWORD trailingBytes = 0;
  DWORD rejectRepeated = 0;
};

// Where the settings keep the options every Modbus driver has.
inline constexpr nx::modbus_settings::DataOptionFields<ModbusDeviceSettings> kDataOptionFields{
    &ModbusDeviceSettings::zeroBased,    &ModbusDeviceSettings::zeroBasedBits, &ModbusDeviceSettings::maskWrites,
    &ModbusDeviceSettings::function06,   &ModbusDeviceSettings::function05,    &ModbusDeviceSettings::modbusByteOrder,
    &ModbusDeviceSettings::firstWordLow, &ModbusDeviceSettings::firstDwordLow, &ModbusDeviceSettings::modiconBits};
inline constexpr nx::modbus_settings::BlockSizeFields<ModbusDeviceSettings> kBlockSizeFields{
    &ModbusDeviceSettings::outputCoilBlock, &ModbusDeviceSettings::inputCoilBlock, &ModbusDeviceSettings::internalBlock,
    &ModbusDeviceSettings::holdingBlock};

// The defaults of a new device of the model.
ModbusDeviceSettings DefaultSettings(Model model);
// The settings with the values the model fixes: Omni first word high, Modbus byte order, no
// framing bytes and no echo rejection; Daniel S500 first double word low; Omni, Daniel S500
// and Dynamic Fluid Meter never zero-based.
ModbusDeviceSettings WithModelRules(ModbusDeviceSettings settings, Model model);

// Coil block sizes are clamped to 8..2000 and rounded down to a multiple of 8; register block
// sizes clamped to 1..125.
DWORD ClampCoilBlock(DWORD size);
DWORD ClampRegisterBlock(DWORD size);

// The settings a device's tags and transactions use now: the device's settings object when it
// has one, the model's defaults otherwise, with the model rules applied. An unknown model
// reads as the generic model.
ModbusDeviceSettings SettingsOf(CDevice* device);
Model ModelOf(CDevice* device);

class CModbusDeviceProp final : public nx::kit::SchemaProp<ModbusDeviceSettings> {
 public:
  static constexpr WORD kVersion = 8;

  // The defaults for the owner's model; with `source`, a copy of its version and settings
  // (never of its Omni packet table).
  CModbusDeviceProp(CTableObj* owner, const CModbusDeviceProp* source);
  ~CModbusDeviceProp() override;

  void ApplySettingsRecord(nx::bytes::ByteReader record) override;

  // The device's Omni triggers and paths, made on the first call.
  COmniPacketTable& GetOmniPacketTable();

 private:
  ModbusDeviceSettings Rules(ModbusDeviceSettings settings) const override;
  int Variant() const override;
  Model CurrentModel() const;

  CDevice* const m_device;  // the owner as a device, for its model; null for other owners
  std::unique_ptr<COmniPacketTable> m_omniTable;
};

}  // namespace nx::modbus_rtu
