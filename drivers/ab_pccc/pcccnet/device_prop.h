// The settings object the server keeps with each device of the Ethernet PCCC driver: the port,
// the protocol (TCP or UDP), the request size, the destination node behind a DF1 gateway and,
// for the SLC 5/05, its 30 I/O slots. One schema gives the binary record (version 1 added the
// destination), the XML and the summary; the slot list in XML is the family's.
#pragma once

#include <cstdint>

#include "drivers/kit/settings/schema_prop.h"
#include "drivers/protocols/pccc/slc_modules.h"

class CDevice;

namespace nx::pcccnet {

inline constexpr std::uint16_t kDefaultPort = 2222;
inline constexpr std::uint16_t kDefaultRequestSize = 512;
inline constexpr std::uint32_t kProtocolUdp = 0;
inline constexpr std::uint32_t kProtocolTcp = 1;

struct EthDeviceSettings {
  std::uint16_t port = kDefaultPort;
  std::uint16_t requestSize = kDefaultRequestSize;
  std::uint32_t protocol = kProtocolTcp;
  std::uint16_t dst = 0;
  pccc::SlcSlotTable slots{};  // every slot empty
};

class CAbEthDeviceProp final : public kit::SchemaProp<EthDeviceSettings> {
 public:
  static constexpr WORD kVersion = 1;

  CAbEthDeviceProp(CTableObj* owner, CAbEthDeviceProp* source);

  EthDeviceSettings Settings() { return Get(); }
  // Request size and slots keep their value while the device's tags are in use.
  void Change(const EthDeviceSettings& settings) { Set(settings); }

 private:
  bool LoadXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, EthDeviceSettings& settings) override;
  bool SaveXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, const EthDeviceSettings& settings) override;
  void AppendSummaryPart(CString& text, const EthDeviceSettings& settings) override;
  bool Slc() const;

  CDevice* const m_device;  // the owner as a device; null for other owners
};

}  // namespace nx::pcccnet
