// The command line: switches after "-" or "/" without regard to case, and the project file.
#include "server/runtime/app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nx::app {
namespace {

struct Case {
  std::vector<std::string> arguments;
  bool opcrun, registerServer, unregisterServer, service, driverinfo;
  const char16_t* file;
};

TEST(CommandLineTest, SwitchesAndTheProjectFile) {
  const Case cases[] = {
      {{}, false, false, false, false, false, u""},
      {{"/REGSERVER", "plant.opf"}, false, true, false, false, false, u"plant.opf"},
      {{"-register"}, false, true, false, false, false, u""},
      {{"-UnregServer"}, false, false, true, false, false, u""},
      {{"/unregister"}, false, false, true, false, false, u""},
      {{"-service"}, false, false, false, true, false, u""},
      {{"-opcrun", "-DriverInfo"}, true, false, false, false, true, u""},
      {{"-unknown", "/srv/plant/line.opf"}, false, false, false, false, false, u"/srv/plant/line.opf"},
      {{"a.opf", "b.opf"}, false, false, false, false, false, u"b.opf"},
  };
  for (const Case& c : cases) {
    std::vector<char*> argv;
    std::vector<std::string> copies = c.arguments;
    for (std::string& argument : copies) argv.push_back(argument.data());
    CServerCommandLineInfo info;
    info.Parse(argv);
    SCOPED_TRACE(c.arguments.empty() ? std::string("(none)") : c.arguments.front());
    EXPECT_EQ(info.opcrun, c.opcrun);
    EXPECT_EQ(info.registerServer, c.registerServer);
    EXPECT_EQ(info.unregisterServer, c.unregisterServer);
    EXPECT_EQ(info.service, c.service);
    EXPECT_EQ(info.driverinfo, c.driverinfo);
    EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(info.m_strFileName)), c.file);
    EXPECT_EQ(info.IsInteractive(), !c.opcrun && !c.service);
  }
}

}  // namespace
}  // namespace nx::app
