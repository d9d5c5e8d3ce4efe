// The settings the server keeps with each 505 Ethernet device: the module's port and transport,
// the request size of a read block, how bits are numbered and ordered, the request form (plain
// CAMP or with packed task codes) and whether the controller is a TI565. The port, request
// size, transport and TI565 stay as they are while the device is in use; the bit options and
// the request form change at any time.
#pragma once

#include <cstdint>

#include "drivers/kit/settings/schema_prop.h"
#include "drivers/ti505/cpnet/addresses.h"
#include "drivers/ti505/cpnet/tag_fields.h"

namespace nx::ti505 {

enum class EthernetTransport : std::int32_t { Udp = 0, Tcp = 1 };
enum class CampForm : std::int32_t { Plain = 0, Packed = 1 };

struct EthernetDeviceSettings {
  std::uint16_t port = 1505;
  std::uint16_t requestSize = 250;  // bytes
  std::int32_t protocol = static_cast<std::int32_t>(EthernetTransport::Udp);
  std::int32_t bitOrderLsb = 1;
  std::int32_t loopAlarmBitOrderLsb = 1;
  std::int32_t bitAddressingZeroBased = 0;  // the number of the first bit: 0 or 1
  std::int32_t ti505Protocol = static_cast<std::int32_t>(CampForm::Packed);
  bool ti565 = false;

  EthernetTransport Transport() const { return static_cast<EthernetTransport>(protocol); }
  CampForm Form() const { return static_cast<CampForm>(ti505Protocol); }
  // The address check's options for a device of `model`.
  EthernetAddressOptions AddressOptions(int model) const;
  EthernetPlacementOptions Placement() const { return {requestSize, ti565}; }
};

inline constexpr std::uint16_t kMaxRequestSize = 250;

class C505EthernetDeviceProp final : public kit::SchemaProp<EthernetDeviceSettings> {
 public:
  static constexpr WORD kVersion = 3;

  // The defaults; with `source`, a copy of its settings.
  C505EthernetDeviceProp(CTableObj* owner, C505EthernetDeviceProp* source);

  // The setters of the settings fixed in use change nothing while the device is in use.
  int GetPort() { return Get().port; }
  void SetPort(int value);
  int GetRequestSize() { return Get().requestSize; }
  void SetRequestSize(int value);
  int GetProtocol() { return Get().protocol; }
  void SetProtocol(int value);
  int GetTI565() { return Get().ti565 ? 1 : 0; }
  void SetTI565(int value);
  int GetBitOrderLSB() { return Get().bitOrderLsb; }
  void SetBitOrderLSB(int value) { ChangeMember(&EthernetDeviceSettings::bitOrderLsb, value != 0 ? 1 : 0); }
  int GetLoopAlarmBitOrderLSB() { return Get().loopAlarmBitOrderLsb; }
  void SetLoopAlarmBitOrderLSB(int value) {
    ChangeMember(&EthernetDeviceSettings::loopAlarmBitOrderLsb, value != 0 ? 1 : 0);
  }
  int GetBitAddressingZeroBased() { return Get().bitAddressingZeroBased; }
  void SetBitAddressingZeroBased(int value) {
    ChangeMember(&EthernetDeviceSettings::bitAddressingZeroBased, value != 0 ? 1 : 0);
  }
  int GetTI505Protocol() { return Get().ti505Protocol; }
  void SetTI505Protocol(int value) { ChangeMember(&EthernetDeviceSettings::ti505Protocol, value != 0 ? 1 : 0); }

 private:
  bool LoadXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, EthernetDeviceSettings& settings) override;
  void AppendSummaryPart(CString& text, const EthernetDeviceSettings& settings) override;
  template <class T>
  void SetFixedInUse(T EthernetDeviceSettings::*member, T value);
};

// The device's settings, the defaults when it has no settings object of this driver.
EthernetDeviceSettings EthernetSettingsOf(CCustomProp* prop);

}  // namespace nx::ti505
