// The machine part of counter paths: "localhost" is this computer, whatever the length of its
// name, and any other name is used as written, in lower case.
#include "drivers/weather_host_tools/drv_sysmon/machine_path.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/win/computer_name.h"

namespace nx::sysmon {
namespace {

TEST(SysMonMachinePath, NamesThisComputerForLocalhost) {
  const nx::win::ScopedComputerName name(u"Build-Server-In-Hall-Seven");
  struct Case {
    const char16_t* deviceId;
    const char16_t* path;
  };
  const Case cases[] = {
      {u"localhost", u"\\\\build-server-in-hall-seven"},
      {u"LocalHost", u"\\\\build-server-in-hall-seven"},
      {u"\\\\localhost", u"\\\\build-server-in-hall-seven"},
      {u"Plant-PC", u"\\\\plant-pc"},
      {u"\\\\Plant-PC", u"\\\\plant-pc"},
  };
  for (const Case& c : cases) EXPECT_EQ(BuildMachinePath(CString(c.deviceId)), CString(c.path));
  EXPECT_EQ(BuildMachinePrefix(CString(u"localhost")), CString(u"\\\\build-server-in-hall-seven\\"));
}

TEST(SysMonMachinePath, KeepsLocalhostWhenTheNameIsUnknown) {
  const nx::win::ScopedComputerName name(u"");
  EXPECT_EQ(BuildMachinePath(CString(u"localhost")), CString(u"\\\\localhost"));
}

}  // namespace
}  // namespace nx::sysmon
