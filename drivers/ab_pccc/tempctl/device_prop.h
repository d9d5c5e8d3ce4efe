// The settings object the server keeps with each device: Process Value Scaling (on or off, and
// the factor that divides the scaled parameters) and, on the enhanced models, the Input Type
// that sets how finely their class 2 parameters count. The binary record and the XML element
// ("Standard" or "Enhanced", by the device's model) come from the kit's settings schema; no
// setting changes while the device is in use, and a record loaded then is read past.
#pragma once

#include <cstdint>

#include "drivers/kit/settings/schema_prop.h"

namespace nx::tempctl {

inline constexpr std::uint32_t kInputTcPt = 0;
inline constexpr std::uint32_t kInputAnalog = 1;

struct Bulletin900DeviceSettings {
  float scalingFactor = 10.0F;
  std::uint32_t processValueScaling = 0;  // 1: on
  std::uint32_t inputType = kInputTcPt;
};

class CBulletin900DeviceProp final : public kit::SchemaProp<Bulletin900DeviceSettings> {
 public:
  static constexpr WORD kVersion = 1;

  // The defaults; with `source`, a copy of its settings.
  CBulletin900DeviceProp(CTableObj* owner, CBulletin900DeviceProp* source);

 protected:
  // A factor of 0 or below is stored as 1.
  Bulletin900DeviceSettings Rules(Bulletin900DeviceSettings settings) const override;
  int Variant() const override;
  bool LoadXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, Bulletin900DeviceSettings& settings) override;
  bool SaveXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix,
                   const Bulletin900DeviceSettings& settings) override;
  void AppendSummaryPart(CString& text, const Bulletin900DeviceSettings& settings) override;
};

// The device's settings, the defaults when it has no settings object of this driver.
Bulletin900DeviceSettings DeviceSettingsOf(CCustomProp* prop);

}  // namespace nx::tempctl
