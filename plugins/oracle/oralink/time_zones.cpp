#include "plugins/oracle/oralink/time_zones.h"

#include <cstdint>
#include <cstring>

#include "platform/bytes/byte_order.h"
#include "platform/registry/registry.h"

namespace nx::oralink {
namespace {

constexpr const WCHAR* kZonesKey = u"Software\\Microsoft\\Windows NT\\CurrentVersion\\Time Zones\\";
constexpr DWORD kTziBytes = 44;

int32_t Signed(const BYTE* at) {
  return static_cast<int32_t>(bytes::LoadUnsigned<bytes::ByteOrder::Little, std::uint32_t>(at));
}

SYSTEMTIME Date(const BYTE* at) {
  SYSTEMTIME date{};
  WORD* fields[] = {&date.wYear, &date.wMonth,  &date.wDayOfWeek, &date.wDay,
                    &date.wHour, &date.wMinute, &date.wSecond,    &date.wMilliseconds};
  for (WORD* field : fields) {
    *field = bytes::LoadUnsigned<bytes::ByteOrder::Little, std::uint16_t>(at);
    at += 2;
  }
  return date;
}

HKEY OpenZone(const CString& keyName) {
  HKEY key = nullptr;
  return RegOpenKeyEx(HKEY_LOCAL_MACHINE, CString(kZonesKey) + keyName, 0, KEY_READ, &key) == 0 ? key : nullptr;
}

}  // namespace

bool LoadTimeZoneInformation(const CString& keyName, TIME_ZONE_INFORMATION& zone) {
  std::memset(&zone, 0, sizeof zone);
  HKEY key = keyName.IsEmpty() ? nullptr : OpenZone(keyName);
  if (key == nullptr) return false;
  BYTE tzi[kTziBytes] = {};
  DWORD size = kTziBytes;
  DWORD type = 0;
  const LONG read = RegQueryValueEx(key, u"TZI", nullptr, &type, tzi, &size);
  RegCloseKey(key);
  if (read != 0 || size != kTziBytes) return false;
  zone.Bias = Signed(tzi);
  zone.StandardBias = Signed(tzi + 4);
  zone.DaylightBias = Signed(tzi + 8);
  zone.StandardDate = Date(tzi + 12);
  zone.DaylightDate = Date(tzi + 28);
  return true;
}

}  // namespace nx::oralink
