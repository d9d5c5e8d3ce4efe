// The four callbacks as a driver calls them.
#include "server/model/driver_host/server_callbacks.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/ui/help.h"
#include "server/model/driver_host/channel_directory.h"
#include "server/model/driver_host/driver.h"
#include "server/model/driver_host/driver_table.h"
#include "server/model/driver_host/tests/host_test_support.h"

namespace nx::model::host::test {
namespace {

// The project's channels in the order they are put in. The callbacks only hand a channel's
// address on, never use it, so the channels here are distinct addresses of the test's own.
class TestChannelDirectory final : public ChannelDirectory {
 public:
  std::vector<DriverChannel> ListChannels() override { return m_channels; }
  CChannel* Append(const WCHAR* driverName) {
    auto* channel = reinterpret_cast<CChannel*>(&m_storage.at(m_channels.size()));
    m_channels.push_back({channel, CString(driverName)});
    return channel;
  }

 private:
  std::array<char, 8> m_storage{};
  std::vector<DriverChannel> m_channels;
};

class ServerCallbacks : public ::testing::Test {
 protected:
  ServerCallbacks() {
    folder.AddDriver("alpha_u.dll");
    folder.AddDriver("keep_u.dll");
    services.application.helpExtension = u".hlp";
    drivers.EnumerateDrivers(folder.Drivers().c_str());
    services.application.driverTable = &drivers;
    services.eventLog.Take();
  }

  TestServices services;
  ProgramFolder folder;
  CDriverTable drivers;
  TestChannelDirectory channels;
  ScopedChannelDirectory installedChannels{&channels};
};

TEST_F(ServerCallbacks, GetChannelCountsOnlyTheNamedDriversChannels) {
  CChannel* alpha1 = channels.Append(u"Alpha Driver");
  CChannel* keep1 = channels.Append(u"Keep Driver");
  CChannel* alpha2 = channels.Append(u"ALPHA DRIVER");
  channels.Append(u"Not Installed");

  struct Case {
    const char16_t* driverName;
    int index;
    CChannel* expected;
  };
  const Case cases[] = {
      {u"Alpha Driver", 0, alpha1},   {u"Alpha Driver", 1, alpha2},    {u"alpha driver", 1, alpha2},
      {u"Alpha Driver", 2, nullptr},  {u"Keep Driver", 0, keep1},      {u"Keep Driver", 1, nullptr},
      {u"Not Installed", 0, nullptr}, {u"Fixture Family", 0, nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fnDriverGetChannel(c.driverName, c.index), c.expected)
        << std::string(c.driverName, c.driverName + std::char_traits<char16_t>::length(c.driverName)) << " " << c.index;
  }

  // Without an installed directory the server has no channels.
  {
    ScopedChannelDirectory none{nullptr};
    EXPECT_EQ(fnDriverGetChannel(u"Alpha Driver", 0), nullptr);
  }
  services.application.driverTable = nullptr;
  EXPECT_EQ(fnDriverGetChannel(u"Alpha Driver", 0), nullptr);
}

TEST_F(ServerCallbacks, LogMessagesArriveUnchangedAndCutToTheLogsLength) {
  EXPECT_EQ(fnDriverLogMsg(u"Alpha Driver", u"%s and %d stay", 1), 1);
  const std::u16string longText(5000, u'x');
  fnDriverLogMsg(u"Alpha Driver", longText.c_str(), 3);
  const std::vector<LoggedEvent> expected = {{1, u"%s and %d stay", u"Alpha Driver"},
                                             {3, longText.substr(0, 4095), u"Alpha Driver"}};
  EXPECT_EQ(services.eventLog.Take(), expected);
}

TEST_F(ServerCallbacks, ShowHelpOpensTheNamedDriversHelpAndIgnoresUnknownNames) {
  nx::ui::HelpRecorder help;
  EXPECT_EQ(fnDriverShowHelp(u"keep driver", 1, 5100), 1);
  EXPECT_EQ(fnDriverShowHelp(u"Nobody", 1, 5100), 1);
  ASSERT_EQ(help.Requests().size(), 1u);
  EXPECT_EQ(help.Requests()[0].file, std::u16string(drivers.GetAt(1)->GetHelpPath()));
  EXPECT_EQ(help.Requests()[0].data, 5100u);
}

TEST_F(ServerCallbacks, ResolvingWithoutAResolverFailsAndLeavesTheArrayAlone) {
  std::vector<DWORD> addresses{42};
  const std::u16string host = u"localhost";
  EXPECT_EQ(fnResolveHostByName(0, 174080, 0, 192, 1174405120, reinterpret_cast<ULONG_PTR>(host.c_str()), 0, 3000,
                                reinterpret_cast<ULONG_PTR>(&addresses)),
            -1);
  EXPECT_EQ(addresses, std::vector<DWORD>{42});
}

}  // namespace
}  // namespace nx::model::host::test
