// The settings the server keeps with each Virel channel and device: the serial channel's
// protocol (Modbus ASCII or RTU), and a device's block sizes, word order, and (serial) the tag
// import file or (Ethernet) the TCP port. Each is a settings object whose binary record, XML
// and summary come from one field table. Block sizes are clamped wherever they come in: coils
// and inputs 8-1024 in multiples of 8, registers 1-120, so that no size can be 0.
#pragma once

#include <atomic>
#include <cstdint>

#include "drivers/kit/settings/schema_prop.h"
#include "drivers/plc_protocols/common/virel/addresses.h"

namespace nx::virel {

enum class SerialProtocol : std::uint32_t { Ascii = 0, Rtu = 1 };

struct VirelChannelSettings {
  SerialProtocol protocol = SerialProtocol::Ascii;
};

inline constexpr std::uint32_t kMinBitBlock = 8;
inline constexpr std::uint32_t kMaxBitBlock = 1024;
inline constexpr std::uint32_t kMinRegisterBlock = 1;
inline constexpr std::uint32_t kMaxRegisterBlock = 120;

struct VirelDeviceSettings {
  std::uint32_t port = 502;  // Ethernet
  std::uint32_t outputBlock = 256;
  std::uint32_t inputBlock = 256;
  std::uint32_t holdingBlock = 12;
  bool firstWordLow = false;
  CString importFile = u"*.txt";  // serial

  BlockSizes Sizes() const { return {outputBlock, inputBlock, holdingBlock}; }
};

// The Ethernet driver's defaults.
VirelDeviceSettings EthernetDefaults();

class CVirelChannelProp final : public kit::SchemaProp<VirelChannelSettings> {
 public:
  CVirelChannelProp(CTableObj* owner, CVirelChannelProp* source);
};

class CVirelDeviceProp final : public kit::SchemaProp<VirelDeviceSettings> {
 public:
  static constexpr WORD kVersion = 1;  // version 1 adds the tag import file
  CVirelDeviceProp(CTableObj* owner, CVirelDeviceProp* source);

 private:
  VirelDeviceSettings NewRecord() const override;
};

class CVirelTcpDeviceProp final : public kit::SchemaProp<VirelDeviceSettings> {
 public:
  CVirelTcpDeviceProp(CTableObj* owner, CVirelTcpDeviceProp* source);

  // Notes whether the device's host name resolved: true when a failure is the first since the
  // device's last success (or since it was made), so that it is logged once.
  bool FirstFailedResolution(bool resolved) {
    const bool failedBefore = m_resolutionFailed.exchange(!resolved);
    return !resolved && !failedBefore;
  }

 private:
  VirelDeviceSettings NewRecord() const override;

  std::atomic<bool> m_resolutionFailed{false};
};

// Message IDs of the summaries, in both drivers' string tables.
namespace settings_text {
inline constexpr UINT kSerialBlockSizes = 3500;
inline constexpr UINT kPortNumber = 3501;
inline constexpr UINT kEthernetBlockSizes = 3502;
inline constexpr UINT kFirstWordLow = 3503;
inline constexpr UINT kFirstWordHigh = 3504;
inline constexpr UINT kProtocol = 3505;
inline constexpr UINT kModbusRtu = 4530;
inline constexpr UINT kModbusAscii = 4531;
}  // namespace settings_text

}  // namespace nx::virel
