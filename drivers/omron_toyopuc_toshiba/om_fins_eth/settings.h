// The settings the server keeps with a FINS Ethernet channel (the port its sockets bind to and
// connect to) and device (the request size, UDP or TCP, and the FINS network addresses of
// both ends). The request size and the protocol stay as they are while the device is in use.
#pragma once

#include <cstdint>

#include "drivers/kit/settings/schema_prop.h"

namespace nx::omron::fins_eth {

inline constexpr std::uint16_t kDefaultPort = 9600;
inline constexpr std::uint16_t kDefaultRequestSize = 512;
inline constexpr std::uint16_t kMaxRequestSize = 1984;

struct ChannelSettings {
  std::uint16_t port = kDefaultPort;
};

// The device's protocol word: UDP; TCP with each frame in its FINS/TCP header after the node
// address exchange; any other value TCP with bare frames.
inline constexpr std::uint32_t kProtocolUdp = 0;
inline constexpr std::uint32_t kProtocolFinsTcp = 2;

struct DeviceSettings {
  std::uint16_t requestSize = kDefaultRequestSize;
  std::uint32_t protocol = kProtocolUdp;
  std::uint8_t sourceNetwork = 0;
  std::uint8_t sourceNode = 0;
  std::uint8_t destinationNetwork = 0;
  std::uint8_t destinationNode = 0;
  std::uint8_t destinationUnit = 0;

  bool Udp() const { return protocol == kProtocolUdp; }
  bool FinsTcp() const { return protocol == kProtocolFinsTcp; }
};

class CFinsEthChannelProp final : public kit::SchemaProp<ChannelSettings> {
 public:
  static constexpr WORD kVersion = 0;
  static constexpr const WCHAR* kRecordName = u"FINS_Ethernet_Channel_Prop";

  CFinsEthChannelProp(CTableObj* owner, CFinsEthChannelProp* source);
  // A record without the name (a beta release's) keeps the default port and says so.
  int Load(CFile* file) override;
  using SchemaProp::Load;

  int GetPort() { return Get().port; }
  void SetPort(int value);
};

class CFinsEthDeviceProp final : public kit::SchemaProp<DeviceSettings> {
 public:
  static constexpr WORD kVersion = 2;

  CFinsEthDeviceProp(CTableObj* owner, CFinsEthDeviceProp* source);

 private:
  void FixUpRecord(DeviceSettings& settings, WORD version) override;
};

ChannelSettings ChannelSettingsOf(CCustomProp* prop);
DeviceSettings DeviceSettingsOf(CCustomProp* prop);

}  // namespace nx::omron::fins_eth
