// The settings object the server keeps with each device of the driver: the device's
// communication settings (S7DeviceSettings) as a versioned binary record (versions 0 to 3
// load, 3 is saved), one XML element named after the device's model with that model's
// settings, and the summary text. The block size keeps its value while the driver holds the
// device and reads as the model shows it.
#pragma once

#include "drivers/kit/settings/schema_prop.h"
#include "drivers/siemens/drv_s7_tcp/device_settings.h"

class CDevice;

namespace nx::s7tcp {

class CS7DeviceProp final : public kit::SchemaProp<S7DeviceSettings> {
 public:
  static constexpr WORD kVersion = 3;

  // The defaults; with `source`, a copy of all its fields.
  CS7DeviceProp(CTableObj* owner, CS7DeviceProp* source);

  // The owner's model index, -1 when it is none of the five.
  int Model() const;

 private:
  S7DeviceSettings Rules(S7DeviceSettings settings) const override;
  int Variant() const override;
  bool LoadXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, S7DeviceSettings& settings) override;
  bool SaveXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, const S7DeviceSettings& settings) override;
  void AppendSummaryPart(CString& text, const S7DeviceSettings& settings) override;

  CDevice* const m_device;  // the owner as a device; null for other owners
};

// The settings object of the driver's channels: no settings of its own.
struct S7ChannelSettings {};

class CS7ChannelProp final : public kit::SchemaProp<S7ChannelSettings> {
 public:
  static constexpr WORD kVersion = 0;
  CS7ChannelProp(CTableObj* owner, CS7ChannelProp* source);
};

}  // namespace nx::s7tcp
