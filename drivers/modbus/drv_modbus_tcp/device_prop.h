// The settings object the server keeps with each device of the driver: the device's protocol
// and port, data access and encoding options, block sizes, mailbox privileges and local slave
// options, a field table on the kit's settings schema, which stores them with the project in
// binary and XML and describes them as text.
#pragma once

#include <cstdint>

#include "drivers/kit/settings/schema_prop.h"
#include "drivers/modbus/common/settings_io.h"
#include "drivers/modbus/drv_modbus_tcp/settings.h"

class CDevice;

namespace nx::modbus_tcp {

// Where the settings keep the options every Modbus driver has.
inline constexpr modbus_settings::DataOptionFields<DeviceSettings> kDataOptionFields{
    &DeviceSettings::zeroBased,    &DeviceSettings::zeroBasedBits, &DeviceSettings::maskWrites,
    &DeviceSettings::function06,   &DeviceSettings::function05,    &DeviceSettings::modbusByteOrder,
    &DeviceSettings::firstWordLow, &DeviceSettings::firstDwordLow, &DeviceSettings::modiconBits};
inline constexpr modbus_settings::BlockSizeFields<DeviceSettings> kBlockSizeFields{
    &DeviceSettings::outputCoilBlock, &DeviceSettings::inputCoilBlock, &DeviceSettings::internalBlock,
    &DeviceSettings::holdingBlock};

class CModbusEthernetDeviceProp final : public kit::SchemaProp<DeviceSettings> {
 public:
  static constexpr WORD kVersion = 9;
  // Reads a value of the driver's registry key, or gives the default.
  using RegistryReader = DWORD (*)(const WCHAR* name, DWORD defaultValue);
  // Restarts the last-access clock of a unit of the driver's Modbus server.
  using UnitAccessNote = void (*)(std::uint8_t unit);

  // The defaults for the owner's model; with `source`, a copy of its version and settings.
  // Records saved before the function 06 setting existed take it from the registry value
  // "UsepvetSingle" through `registry`. A change of the time-out restarts the clock of the
  // device's unit through `noteUnitAccess` (none: nothing to restart).
  CModbusEthernetDeviceProp(CTableObj* owner, const CModbusEthernetDeviceProp* source, RegistryReader registry,
                            UnitAccessNote noteUnitAccess = nullptr);

  // The legacy block of old records (see DeviceSettings::ApplySettingsRecord).
  void ApplySettingsRecord(bytes::ByteReader record) override;

  // What a request needs of the settings, for the model the request's tag was added with:
  // cheaper than Get, which copies everything and looks the model up by name.
  DeviceLink Link(Model model);
  // Stores the settings (block sizes clamped). While the device is in use only the port, the
  // import file and the description flag are taken, and false tells that the rest was
  // refused. Marks the object modified when anything changed. The time-out stored is the
  // device's own from then on; a changed one restarts the clock of the device's unit.
  bool Set(const DeviceSettings& settings);
  // The port may change while the device is in use.
  void SetPort(DWORD port);
  // The local slave time-out in seconds. A device saved before it had its own takes the
  // channel's legacy time-out once it is in its channel, and keeps it from then on.
  DWORD GetCommTimeout();
  // Whether the time-out is set and at least that long has passed from `since` to `now`
  // (32-bit ticks, across their wrap).
  bool CommTimeoutElapsed(DWORD since, DWORD now);

 private:
  DeviceSettings Rules(DeviceSettings settings) const override;
  int Variant() const override;
  std::uint32_t SummaryConditions(const DeviceSettings& settings) const override;
  void FixUpRecord(DeviceSettings& settings, WORD version) override;
  // Takes the channel's legacy time-out for an inherited one, when the channel is there.
  void Settle() override;
  Model CurrentModel() const;

  CDevice* const m_device;  // the owner as a device; null for other owners
  const RegistryReader m_registry;
  const UnitAccessNote m_noteUnitAccess;
};

}  // namespace nx::modbus_tcp
