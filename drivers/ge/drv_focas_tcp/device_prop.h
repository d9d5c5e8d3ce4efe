// The settings the server keeps with each device of the driver: the CNC's TCP port and the
// request size of the library calls, and for a slave device the unsolicited transfer control
// and up to three data areas. A field table on the kit's settings schema stores them with the
// project in binary and XML and describes them as text; the data areas are a part of their own.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "drivers/ge/drv_focas_tcp/addresses.h"
#include "drivers/kit/settings/schema_prop.h"

class CDevice;

namespace nx::focas_tcp {

struct DeviceSettings {
  std::uint32_t port = 8193;
  std::uint32_t maxRequestSize = 256;
  std::uint32_t slave = 0;
  std::uint16_t serverPort = 8196;
  std::int16_t memoryType = 5;  // R
  std::uint16_t startAddress = 0;
  std::uint16_t retries = 3;
  std::uint16_t timeout = 10;
  std::uint16_t aliveTime = 5;
  std::uint16_t areaCount = 0;
  std::array<DataArea, kMaxDataAreas> areas{};

  bool operator==(const DeviceSettings&) const = default;

  // The data areas' own rules: at most kMaxDataAreas, each at most its maximum size.
  static int MaxAreaSize(int number);  // by 1-based number; 0 for any other
};

// What ties a slave device's unsolicited session to the device: every settings object of the
// device (its copies too) holds it, the session only looks at it, so the session knows the
// device gone once the last of them is destroyed.
struct SessionLink {};

class CFocasDeviceProp final : public kit::SchemaProp<DeviceSettings> {
 public:
  static constexpr WORD kVersion = 1;

  // The defaults; with `source`, a copy of its version and settings.
  CFocasDeviceProp(CTableObj* owner, const CFocasDeviceProp* source);

  // The port may change while the device is in use; nothing else may.
  void SetPort(std::uint32_t port);
  // The state of the pages' slave device box while they are open (not stored): set only while
  // the device is not in use; 0 at creation.
  void SetPendingSlave(bool pending);
  bool PendingSlave();
  // What an address check needs of the device.
  AddressDevice ForAddresses();
  // The device's session link, made with the first call (a copy shares its source's).
  std::shared_ptr<SessionLink> Link();

 private:
  bool LoadXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, DeviceSettings& settings) override;
  bool SaveXmlPart(CXmlFile* xml, void* element, const WCHAR* prefix, const DeviceSettings& settings) override;
  void AppendSummaryPart(CString& text, const DeviceSettings& settings) override;

  bool m_pendingSlave = false;          // under the object's lock
  std::shared_ptr<SessionLink> m_link;  // under the object's lock
};

// The settings of a device of this driver (the defaults for other objects).
DeviceSettings DeviceSettingsOf(CDevice* device);
// What an address check needs of a device: its model, its slave settings and request size.
AddressDevice AddressDeviceOf(CDevice* device);
// The session link of a device of this driver; null for other objects.
std::shared_ptr<SessionLink> SessionLinkOf(CDevice* device);

}  // namespace nx::focas_tcp
