// The modem line of a started channel: chosen at start among the computer's lines (a scripted
// modem on a pseudo-terminal pair), or given up when there is none, and closed at stop.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/contract/channel.h"
#include "common/contract/modem_config.h"
#include "platform/tapi/modem_lines.h"
#include "platform/tapi/tests/scripted_modem.h"
#include "server/model/channel_runtime/channel_runtime_texts.h"
#include "server/model/channel_runtime/tests/channel_runtime_test_support.h"
#include "server/model/devices/device_table.h"
#include "server/model/modem/tapi_manager.h"
#include "tests/support/pump_until.h"

namespace nx::model::records_test {
namespace {

constexpr DWORD kModemLine = 700;
// Must differ from kModemLine, so that a configuration with this ID finds no line on the computer.
constexpr DWORD kMissingLine = 555;

class ChannelModemLine : public ::testing::Test {
 protected:
  // The manager is installed before the channel is given its modem settings and started. The
  // parameters are read, changed and written back, so the fields not named here keep the channel's
  // own values. Port 3 is there to show whether the start replaces it.
  void SetUp() override {
    previous = CTapiManager::Install(&manager);
    channel.SetName(u"Channel1");
    channel.SetDriver(&fixture.Driver());
    _tagCOMPARAMS params;
    channel.GetCommParams(params);
    params.nPort = 3;
    params.dwUseModem = 1;
    channel.SetCommParams(params);
  }
  // The channel stops while its manager is still installed, because closing the line goes through
  // that manager. Only then does the earlier manager come back and the list of lines become empty.
  void TearDown() override {
    channel.Stop();
    CTapiManager::Install(previous);
    tapi::SetModemLines({});
  }

  // Compares the complete text, so a wrong channel or line name fails as well as a wrong message.
  bool Logged(const std::u16string& text) const {
    const std::vector<std::u16string> events = server.EventTexts();
    return std::find(events.begin(), events.end(), text) != events.end();
  }
  // Starts the channel with one device; the project is unmodified before the start.
  void StartChannel() {
    // The device comes first, since a channel without devices does not start. The modified flag
    // and the events are cleared after the set-up, so what the test finds later comes from Start.
    channel.GetDeviceTable()->Add(NewDevice(fixture.Driver(), u"Device1"));
    channel.SetModified(false);
    server.ClearEvents();
    channel.Start();
    ASSERT_TRUE(channel.IsStarted());
  }
  _tagCOMPARAMS Params() {
    _tagCOMPARAMS params;
    channel.GetCommParams(params);
    return params;
  }

  TestServer server;
  CTapiManager manager;
  CTapiManager* previous = nullptr;
  FixtureDriver fixture{DriverSpec{}};
  RuntimeDriverCalls driver;
  CChannel channel;
};

// No lines are set before the manager initializes. The channel still starts, but with its port and
// its modem switch cleared, and the change marks the channel as modified.
TEST_F(ChannelModemLine, ComputerWithoutLinesTakesTheChannelOffItsModem) {
  ASSERT_EQ(manager.Initialize(), 0);
  StartChannel();
  EXPECT_EQ(Params().nPort, kPortNone);
  EXPECT_EQ(Params().dwUseModem, 0u);
  EXPECT_TRUE(channel.IsModified());
  EXPECT_TRUE(Logged(MessageText(kEvtNoModemLine, u"Channel1")));
}

class ChannelOnModem : public ChannelModemLine {
 protected:
  // The line must be published before the manager initializes, so that the manager finds it. Where
  // the system offers no pseudo-terminal pair, the tests are skipped instead of failing.
  void SetUp() override {
    std::string why;
    if (!modem.Start(why)) GTEST_SKIP() << "no pseudo-terminal pair: " << why;
    tapi::SetModemLines({modem.Line(u"Modem A", kModemLine)});
    ChannelModemLine::SetUp();
    ASSERT_EQ(manager.Initialize(), 0);
  }

  tapi::testing::ScriptedModem modem;
};

TEST_F(ChannelOnModem, ConfiguredLineMissingSwitchesToTheFirstLine) {
  CModemConfig missing;
  missing.SetConfig(kMissingLine, 0, nullptr);
  channel.SetModemConfig(missing);
  StartChannel();
  EXPECT_EQ(channel.GetModemConfig().GetLineID(), kModemLine);
  EXPECT_TRUE(channel.IsModified());
  EXPECT_TRUE(Logged(MessageText(kEvtModemLineSwitched, u"Channel1", u"Modem A")));
  EXPECT_EQ(Params().dwUseModem, 1u);
}

TEST_F(ChannelOnModem, ConfiguredLineOfTheComputerIsKeptAndClosedAtStop) {
  CModemConfig config;
  // Taking the configuration from the manager gives one that names a line the computer has, so
  // Start has nothing to replace, modify or log.
  ASSERT_TRUE(manager.GetDevConfig(kModemLine, config));
  channel.SetModemConfig(config);
  StartChannel();
  EXPECT_FALSE(channel.IsModified());
  EXPECT_FALSE(Logged(MessageText(kEvtModemLineSwitched, u"Channel1", u"Modem A")));

  // The line is open after the start, but without a call there is no port to send through. The
  // line ID below is what shows that it was opened.
  EXPECT_EQ(channel.GetModemPort(true), CTapiManager::NoPort()) << "open, not connected";
  ASSERT_EQ(channel.GetModemLineID(), kModemLine);
  channel.Stop();
  EXPECT_EQ(channel.GetModemLineID(), CChannel::kNoModemLine);
  // The channel gives up its line ID at once, while the manager's state may follow only after Stop
  // has returned. The test therefore handles messages while it waits.
  EXPECT_TRUE(
      sync::testing::PumpMessagesUntil([&] { return manager.GetLineState(kModemLine) == CTapiManager::kStateClosed; }));
}

}  // namespace
}  // namespace nx::model::records_test
