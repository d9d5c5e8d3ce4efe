#include "drivers/weather_host_tools/drv_sysmon/machine_path.h"

#include "platform/win/computer_name.h"

namespace nx::sysmon {
namespace {

constexpr const WCHAR* kLocalHost = u"localhost";

// The computer's name in lower case, or nothing when it cannot be read.
CString LocalHostName() {
  CString name(nx::win::ComputerName().c_str());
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
