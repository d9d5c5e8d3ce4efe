// The settings object the server keeps with each device of the serial driver: the error check
// of its frames, the PLC-5 float word order, the request size, the MicroLogix RTC block writes
// and the modular SLC's 30 I/O slots. The binary record goes through the kit's settings schema.
//
// The swap and request size values are stored as the pages' radio buttons number them: 0 for
// the first button (floats exchanged, Large requests), 1 for the second; project files rely
// on it.
#pragma once

#include <cstdint>

#include "drivers/kit/settings/schema_prop.h"
#include "drivers/protocols/pccc/address_rules.h"
#include "drivers/protocols/pccc/df1_frames.h"
#include "drivers/protocols/pccc/slc_modules.h"

class CDevice;

namespace nx::serlink {

struct Df1DeviceSettings {
  std::int32_t errorChecking = 0;     // 0 CRC, 1 BCC
  std::int32_t swapPlc5Floats = 0;    // 0 Yes, 1 No
  std::int32_t requestSizeSmall = 0;  // 0 Large, 1 Small
  bool functionFileWrites = false;
  pccc::SlcSlotTable slots{};  // every slot empty
};

pccc::Df1Check CheckOf(const Df1DeviceSettings& settings);
bool SwapsPlc5Floats(const Df1DeviceSettings& settings);
pccc::RequestSize RequestSizeOf(const Df1DeviceSettings& settings);

class CDf1DeviceProp final : public kit::SchemaProp<Df1DeviceSettings> {
 public:
  static constexpr WORD kVersion = 4;

  // The defaults; with `source`, a copy of all its fields and slots.
  CDf1DeviceProp(CTableObj* owner, CDf1DeviceProp* source);

  // An old project's device block: the 30 slots as 16-bit module codes.
  void ApplySettingsRecord(nx::bytes::ByteReader record) override;

 private:
  // The modular SLCs' SLCModuleList.
  bool LoadXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, Df1DeviceSettings& settings) override;
  bool SaveXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, const Df1DeviceSettings& settings) override;
  void AppendSummaryPart(CString& text, const Df1DeviceSettings& settings) override;
  // The owner's model index; -1 for an owner that is no device.
  int Model() const;

  CDevice* const m_device;  // the owner as a device; null for other owners
};

// The device's settings, the defaults when it has no settings object of this driver.
Df1DeviceSettings DeviceSettingsOf(CCustomProp* prop);

}  // namespace nx::serlink
