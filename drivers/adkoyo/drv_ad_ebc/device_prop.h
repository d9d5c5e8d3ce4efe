// The settings the server keeps with each EBC device: the link watchdog (on or off, and its
// time-out) and the ports of its communication and of a GS drive's tag generation. The record
// "EBC_Device_Prop" (version 1) adds the two ports behind the watchdog; a version 0 record has
// none and takes the ports of the device's model. In XML the watchdog stands in "LinkWatchDog"
// as an empty "Disabled" or a "Timeout", and the ports in "CommunicationSettings" under
// "GSDevice" or "NonGSDevice" by the device's model.
#pragma once

#include <cstdint>

#include "drivers/kit/settings/schema_prop.h"
#include "drivers/protocols/koyo/ebc_frames.h"

class CDevice;

namespace nx::ebc {

inline constexpr std::uint16_t kGsDefaultPort = 502;
inline constexpr std::uint32_t kDefaultWatchdogMs = 60;
inline constexpr std::uint32_t kMinWatchdogMs = 60;
inline constexpr std::uint32_t kMaxWatchdogMs = 32767;

struct EbcDeviceSettings {
  std::uint32_t watchdogOn = 0;  // 32-bit boolean
  std::uint32_t watchdogMs = kDefaultWatchdogMs;
  std::uint16_t port = koyo::kEbcDefaultPort;
  std::uint16_t generationPort = koyo::kEbcDefaultPort;

  // The link watchdog's time-out a device of `model` sets: 0 (off) unless it is on and the
  // device is a base controller.
  std::uint32_t WatchdogFor(int model) const;
};

// The communications port a new device of `model` has.
std::uint16_t DefaultPortOf(int model);

class CEbcDeviceProp final : public kit::SchemaProp<EbcDeviceSettings> {
 public:
  static constexpr WORD kVersion = 1;

  // The defaults of a base controller; with `source`, a copy of its settings.
  CEbcDeviceProp(CTableObj* owner, CEbcDeviceProp* source);

  // The index of the owner's model; -1 when it has none of this driver.
  int Model() const;

 private:
  EbcDeviceSettings NewRecord() const override;
  int Variant() const override;
  void FixUpRecord(EbcDeviceSettings& settings, WORD version) override;
  bool LoadXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, EbcDeviceSettings& settings) override;
  bool SaveXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, const EbcDeviceSettings& settings) override;
  void AppendSummaryPart(CString& text, const EbcDeviceSettings& settings) override;

  CDevice* const m_device;
};

// The device's settings, the defaults of its model when it has no settings object of this driver.
EbcDeviceSettings DeviceSettingsOf(CDevice* device);

}  // namespace nx::ebc
