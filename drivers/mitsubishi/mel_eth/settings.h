// The settings the server keeps with a MELSEC Ethernet device: the word order of 32-bit values,
// the remote port and protocol, and the PLC clock's synchronisation (every n minutes, or daily
// at an hour and minute). The word order, port and protocol stay as they are while the device
// is in use.
#pragma once

#include <cstdint>

#include "drivers/kit/settings/schema_prop.h"
#include "drivers/mitsubishi/mel_eth/clock_sync.h"

class CDevice;

namespace nx::mitsubishi::mel_eth {

inline constexpr std::uint16_t kUdpPort = 5000;
inline constexpr std::uint16_t kTcpPort = 5001;
inline constexpr std::uint32_t kProtocolUdp = 0;
inline constexpr std::uint32_t kProtocolTcp = 1;

struct DeviceSettings {
  bool firstWordLow = true;
  std::uint16_t port = kUdpPort;
  std::uint16_t requestSize = 0;  // kept in the record only; always 0
  std::uint32_t protocol = kProtocolUdp;
  std::uint32_t intervalMinutes = kMinIntervalMinutes;
  std::uint32_t method = static_cast<std::uint32_t>(SyncMethod::Disabled);
  // The daily synchronisation's time; the day of the last good synchronisation.
  std::uint16_t hour = 0;
  std::uint16_t minute = 0;
  std::uint16_t lastSuccessDay = 1;

  bool Udp() const { return protocol == kProtocolUdp; }
  SyncMethod Method() const { return static_cast<SyncMethod>(method); }
};

class CMelEthDeviceSettings final : public kit::SchemaProp<DeviceSettings> {
 public:
  static constexpr WORD kVersion = 2;

  CMelEthDeviceSettings(CTableObj* owner, CMelEthDeviceSettings* source);

 private:
  // A project's device without "Communications" talks TCP/IP on port 5001.
  DeviceSettings NewRecord() const override;
  void FixUpRecord(DeviceSettings& settings, WORD version) override;
  bool LoadXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, DeviceSettings& settings) override;
  bool SaveXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, const DeviceSettings& settings) override;
  void AppendSummaryPart(CString& text, const DeviceSettings& settings) override;
};

DeviceSettings DeviceSettingsOf(CCustomProp* prop);
// Whether the device's 32-bit values have their low word first; a null device's settings are
// the defaults.
bool FirstWordLowOf(CDevice* device);

}  // namespace nx::mitsubishi::mel_eth
