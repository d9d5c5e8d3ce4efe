// The settings the server keeps with each serial MELSEC device: the route to a PLC on another
// network (network number, 0 the local one; PC number, 255 the local station) and the word order
// of 32-bit values. First word low cannot change while the device's tags are in use.
#pragma once

#include <cstdint>

#include "drivers/kit/settings/schema_prop.h"

namespace nx::mitsubishi {

struct MelSerialDeviceSettings {
  std::int32_t networkNumber = 0;
  std::int32_t pcNumber = 255;
  bool firstWordLow = true;
};

inline constexpr std::int32_t kLocalPcNumber = 255;
inline constexpr std::int32_t kHighestPcNumber = 64;
inline constexpr std::int32_t kHighestNetworkNumber = 255;

// A PC number a device may have: 0-64, or 255 for the local station.
constexpr bool IsValidPcNumber(std::int32_t value) {
  return value == kLocalPcNumber || (value >= 0 && value <= kHighestPcNumber);
}

class CMelSerialDeviceProp final : public kit::SchemaProp<MelSerialDeviceSettings> {
 public:
  static constexpr WORD kVersion = 1;

  // The defaults; with `source`, a copy of its settings.
  CMelSerialDeviceProp(CTableObj* owner, CMelSerialDeviceProp* source);

  std::int32_t GetNetworkNumber() { return Get().networkNumber; }
  void SetNetworkNumber(std::int32_t value) { ChangeMember(&MelSerialDeviceSettings::networkNumber, value); }
  std::int32_t GetPCNumber() { return Get().pcNumber; }
  void SetPCNumber(std::int32_t value) { ChangeMember(&MelSerialDeviceSettings::pcNumber, value); }
  bool GetFirstWordLow() { return Get().firstWordLow; }
  // No effect while the device is in use.
  void SetFirstWordLow(bool value) {
    if (!IsInUse()) ChangeMember(&MelSerialDeviceSettings::firstWordLow, value);
  }

  // A server record: first word low follows its eleventh 32-bit word.
  void ApplySettingsRecord(nx::bytes::ByteReader record) override;

 private:
  void AppendSummaryPart(CString& text, const MelSerialDeviceSettings& settings) override;
};

// The device's settings, the defaults when it has no settings object of this driver.
MelSerialDeviceSettings SerialSettingsOf(CCustomProp* prop);

}  // namespace nx::mitsubishi
