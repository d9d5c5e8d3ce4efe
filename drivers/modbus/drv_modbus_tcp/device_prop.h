// The settings object the server keeps with each device of the driver: the device's protocol
// and port, data access and encoding options, block sizes, mailbox privileges and local slave
// options, stored with the project in binary and XML and described as text.
#pragma once

#include <cstdint>

#include "common/contract/custom_prop.h"
#include "drivers/modbus/common/settings_io.h"
#include "drivers/modbus/drv_modbus_tcp/settings.h"

class CDevice;

namespace nx::modbus_tcp {

// Where the settings keep the options every Modbus driver has.
inline constexpr modbus_settings::DataOptionFields<DeviceSettings> kDataOptionFields{
    &DeviceSettings::zeroBasedAddressing, &DeviceSettings::zeroBasedBits, &DeviceSettings::holdingBitMaskWrites,
    &DeviceSettings::function06,          &DeviceSettings::function05,    &DeviceSettings::modbusByteOrder,
    &DeviceSettings::firstWordLow,        &DeviceSettings::firstDwordLow, &DeviceSettings::modiconBitOrdering};
inline constexpr modbus_settings::BlockSizeFields<DeviceSettings> kBlockSizeFields{
    &DeviceSettings::outputBlock, &DeviceSettings::inputBlock, &DeviceSettings::internalBlock,
    &DeviceSettings::holdingBlock};

class CModbusEthernetDeviceProp final : public CCustomProp {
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

  void Copy(const CCustomProp& other) override;
  // The legacy block of old records (see DeviceSettings::ApplySettingsRecord).
  void ApplySettingsRecord(bytes::ByteReader record) override;
  void GetSettingsText(CString& text) override;
  bool Load(CXmlFile* xml, void* element, const WCHAR* prefix) override;
  int Load(CFile* file) override;
  bool Save(CXmlFile* xml, void* element, const WCHAR* prefix) override;
  int Save(CFile* file) override;

  // The stored settings with the model's rules applied, an inherited time-out resolved.
  DeviceSettings Get();
  // What a request needs of them, for the model the request's tag was added with: cheaper
  // than Get, which copies everything and looks the model up by name.
  DeviceLink Link(Model model);
  // Stores every setting (block sizes clamped) unless the device is in use: false then, and
  // nothing changes. Marks the object modified when anything changed. The time-out stored is
  // the device's own from then on; a changed one restarts the clock of the device's unit.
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
  Model CurrentModel() const;
  bool InUse() const;
  // Takes the channel's legacy time-out for an inherited one, when the channel is there. The
  // caller holds the lock.
  void ResolveInheritedTimeout();

  CDevice* const m_device;  // the owner as a device; null for other owners
  const RegistryReader m_registry;
  const UnitAccessNote m_noteUnitAccess;
  DeviceSettings m_settings;
  bool m_inheritLegacyTimeout = false;
};

}  // namespace nx::modbus_tcp
