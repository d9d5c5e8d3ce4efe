#include "drivers/weather_host_tools/drv_sysmon/machine_path.h"

#include <vector>

#include "platform/win/computer_name.h"

namespace nx::sysmon {
namespace {

constexpr const WCHAR* kLocalHost = u"localhost";

// The computer's name in lower case, or nothing when it cannot be read.
CString LocalHostName() {
  DWORD size = 0;
  GetComputerNameW(nullptr, &size);  // the size needed, zero included
  std::vector<WCHAR> buffer(size + 1u);
  size = static_cast<DWORD>(buffer.size());
  if (GetComputerNameW(buffer.data(), &size) == FALSE) return CString();
  CString name(buffer.data());
  name.MakeLower();
  return name;
}

}  // namespace

CString BuildMachinePath(const CString& deviceId) {
  CString path = deviceId;
  path.MakeLower();
  if (path.Find(kLocalHost) >= 0) {
    const CString host = LocalHostName();
    if (!host.IsEmpty()) path.Replace(kLocalHost, host);
  }
  if (path.Left(2) != u"\\\\") path = u"\\\\" + path;
  return path;
}

CString BuildMachinePrefix(const CString& deviceId) { return BuildMachinePath(deviceId) + u"\\"; }

}  // namespace nx::sysmon
