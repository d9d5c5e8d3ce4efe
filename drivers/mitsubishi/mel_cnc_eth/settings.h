// The settings the server keeps with a CNC Ethernet device: the word order of 32-bit values, the
// CNC's port, and the source and destination network and station of its frames. None of them
// changes while the device is in use.
#pragma once

#include <cstdint>

#include "drivers/kit/settings/schema_prop.h"
#include "drivers/protocols/melsec/cnc_frames.h"

class CDevice;

namespace nx::mitsubishi::mel_cnc_eth {

inline constexpr std::uint16_t kDefaultPort = 5001;

struct DeviceSettings {
  bool firstWordLow = true;
  std::uint16_t port = kDefaultPort;
  std::uint8_t sourceNetwork = 1;
  std::uint8_t sourceStation = 1;
  std::uint8_t destinationNetwork = 1;
  std::uint8_t destinationStation = 2;

  melsec::CncRoute Route() const { return {sourceNetwork, sourceStation, destinationNetwork, destinationStation}; }
};

class CMelCncDeviceSettings final : public kit::SchemaProp<DeviceSettings> {
 public:
  static constexpr WORD kVersion = 0;

  CMelCncDeviceSettings(CTableObj* owner, CMelCncDeviceSettings* source);

 private:
  void AppendSummaryPart(CString& text, const DeviceSettings& settings) override;
};

DeviceSettings DeviceSettingsOf(CCustomProp* prop);
// Whether the device's 32-bit values have their low word first; a null device's settings are
// the defaults.
bool FirstWordLowOf(CDevice* device);

}  // namespace nx::mitsubishi::mel_cnc_eth
