// The settings of a Modbus Plus device: read block sizes, the data access and data encoding
// options, and the variable import file. DeviceSettings is a plain copy of them that the
// address checks work from; CMbpDeviceSettings is the object the server keeps with the device
// and stores with the project (binary record version 4, no XML form).
//
// With the Hilscher card the block sizes are at most 248 coils and 95 registers, and neither
// zero-based addressing nor holding register bit mask writes are used.
#pragma once

#include <cstdint>

#include "drivers/kit/settings/schema_prop.h"
#include "drivers/modbus/common/settings_io.h"
#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

class CDevice;

namespace nx::modbus_plus {

struct BlockLimits {
  DWORD maxCoils;
  DWORD maxRegisters;
  DWORD defaultCoils;
  DWORD defaultRegisters;
};
inline constexpr BlockLimits kCardLimits{2000, 125, 512, 120};
inline constexpr BlockLimits kHilscherLimits{248, 95, 248, 95};
inline constexpr DWORD kMinCoilBlock = 8;
inline constexpr DWORD kMinRegisterBlock = 1;

struct DeviceSettings {
  static constexpr DWORD kDisplayDescriptions = 1;  // import options bit 0

  DWORD outputCoilBlock = kCardLimits.defaultCoils;
  DWORD inputCoilBlock = kCardLimits.defaultCoils;
  DWORD holdingBlock = kCardLimits.defaultRegisters;
  DWORD internalBlock = kCardLimits.defaultRegisters;
  bool firstWordLow = true;
  bool zeroBased = true;
  CString importFile = u"*.txt";
  DWORD importOptions = kDisplayDescriptions;
  bool zeroBasedBits = true;
  bool modiconBits = false;
  bool modbusByteOrder = true;
  bool firstDwordLow = true;
  bool function06 = true;
  bool maskWrites = false;
  bool function05 = true;
};

inline constexpr nx::modbus_settings::DataOptionFields<DeviceSettings> kDataOptionFields{
    &DeviceSettings::zeroBased,    &DeviceSettings::zeroBasedBits, &DeviceSettings::maskWrites,
    &DeviceSettings::function06,   &DeviceSettings::function05,    &DeviceSettings::modbusByteOrder,
    &DeviceSettings::firstWordLow, &DeviceSettings::firstDwordLow, &DeviceSettings::modiconBits};
inline constexpr nx::modbus_settings::BlockSizeFields<DeviceSettings> kBlockSizeFields{
    &DeviceSettings::outputCoilBlock, &DeviceSettings::inputCoilBlock, &DeviceSettings::internalBlock,
    &DeviceSettings::holdingBlock};

// Whether the driver bound the Hilscher card library at start (the defaults and limits of new
// settings follow it).
void SetHilscherBound(bool hilscher);
bool HilscherBound();

const BlockLimits& LimitsOf(bool hilscher);
// The defaults of a new device (with the Hilscher card, under its rules).
DeviceSettings DefaultSettings(bool hilscher);
// The settings as the Hilscher card takes them: block sizes lowered to its maximums, no
// zero-based addressing, no bit mask writes.
DeviceSettings WithHilscherRules(DeviceSettings settings);
// Coil blocks raised to 8, lowered to the maximum and rounded down to a multiple of 8;
// register blocks raised to 1 and lowered to the maximum.
DWORD ClampCoilBlock(DWORD size, const BlockLimits& limits);
DWORD ClampRegisterBlock(DWORD size, const BlockLimits& limits);

// The settings of a device's tags now: its settings object's, or the defaults.
DeviceSettings SettingsOf(CDevice* device);

class CMbpDeviceSettings final : public nx::kit::SchemaProp<DeviceSettings> {
 public:
  static constexpr WORD kVersion = 4;

  // The defaults of the library kind bound; with `source`, a copy of its version and settings.
  CMbpDeviceSettings(CTableObj* owner, const CMbpDeviceSettings* source);

  // An old project's block of driver data: the coil blocks at bytes 6 (output) and 4 (input),
  // the register blocks at 8 (holding) and 10 (internal), and at byte 12 bit 0 set for
  // one-based addressing and bit 1 for first word high.
  void ApplySettingsRecord(nx::bytes::ByteReader record) override;

#define NX_MBP_SETTING(Name, Type, member)                                  \
  Type Get##Name() {                                                        \
    return Inspect([](const DeviceSettings& s) { return Type(s.member); }); \
  }                                                                         \
  bool Set##Name(Type value) {                                              \
    DeviceSettings next = Stored();                                         \
    next.member = value;                                                    \
    return Set(next);                                                       \
  }
  // A block size or flag is stored only while the device is not in use (false: refused); the
  // import file and the description flag at any time.
  NX_MBP_SETTING(OutputBlockSize, DWORD, outputCoilBlock)
  NX_MBP_SETTING(InputBlockSize, DWORD, inputCoilBlock)
  NX_MBP_SETTING(HoldingBlockSize, DWORD, holdingBlock)
  NX_MBP_SETTING(InternalBlockSize, DWORD, internalBlock)
  NX_MBP_SETTING(FirstWordLow, bool, firstWordLow)
  NX_MBP_SETTING(ZeroBasedAddressing, bool, zeroBased)
  NX_MBP_SETTING(ImportFile, CString, importFile)
  NX_MBP_SETTING(ZeroBasedBitAddressing, bool, zeroBasedBits)
  NX_MBP_SETTING(ModiconBitOrdering, bool, modiconBits)
  NX_MBP_SETTING(DefaultByteOrder, bool, modbusByteOrder)
  NX_MBP_SETTING(FirstDwordLow, bool, firstDwordLow)
  NX_MBP_SETTING(UseFunction06, bool, function06)
  NX_MBP_SETTING(HoldingRegisterBitMaskWrites, bool, maskWrites)
  NX_MBP_SETTING(UseFunction05, bool, function05)
#undef NX_MBP_SETTING
  bool GetIncludeDescriptions();
  bool SetIncludeDescriptions(bool include);

 private:
  DeviceSettings NewRecord() const override;
  void FixUpRecord(DeviceSettings& settings, WORD version) override;
};

}  // namespace nx::modbus_plus
