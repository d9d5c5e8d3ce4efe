// A user's project of the MW100 driver in the server's application object, in this process,
// against the simulated unit on loopback TCP (port 34318): an OPC client reads the channels of
// its universal input module and its host name, and the server's tag generation gives the
// unit's tags, which read the unit too.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "drivers/kit/text/device_id.h"
#include "drivers/yokogawa/tests/sim/mw_sim.h"
#include "platform/paths/paths.h"
#include "platform/text/utf.h"
#include "server/model/channels/channel_table.h"
#include "server/model/tags/tag_table.h"
#include "server/project/project.h"
#include "tests/end_to_end/item_values.h"
#include "tests/end_to_end/nexhost_fixture.h"
#include "tests/end_to_end/opc_group_client.h"
#include "tests/sim/simulator.h"
#include "tests/sim/sockets.h"

namespace nx::app::test {
namespace {

// Only the address is filled into the project text, so this port has to agree with the one the
// driver uses for the device.
constexpr std::uint16_t kUnitPort = 34318;

// Member order matters: the folder exists before the project path is built from it, and the unit
// before the simulator and TCP server that refer to it. Destruction runs in reverse, so the
// listener goes first.
class Mw100EndToEndTest : public ::testing::Test {
 protected:
  Mw100EndToEndTest() {
    unit_.SetModule(0, "MX110-UNV-M10");
    // The value is a whole number followed by its count of decimals: 1234 with 2 reads as 12.34,
    // and -75 with 1 on channel 2 reads as -7.5.
    unit_.SetChannel(1, 1234, 2, "FLOW.1");
    unit_.SetChannel(2, -75, 1);
    std::ifstream in(NX_MW100_PROJECT, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string address = text::Utf16ToUtf8(kit::FormatIpv4(sim::TestLoopbackAddress()));
    // Replaces one mark, whose length is the 9. Without the mark in the text, find gives npos and
    // replace throws, so the fixture fails before a server starts.
    text.replace(text.find("@ADDRESS@"), 9, address);
    // The temporary stream closes at the end of this statement, so the file is complete when the
    // test opens the project.
    std::ofstream(project_, std::ios::binary) << text;
  }

  ProgramFolder folder_{false};
  paths::ScopedProgramFolder programFolder_{paths::FromOs(folder_.Path().string())};
  const std::filesystem::path project_ = folder_.Path() / "projects/mw100.xml";
  sim::MwSim unit_;
  sim::Simulator simulator_{unit_};
  sim::TcpServer server_{simulator_, sim::TestLoopbackAddress(), kUnitPort};
};

TEST_F(Mw100EndToEndTest, AUsersProjectReadsTheUnitsChannelsAndGeneratesItsTags) {
  ASSERT_TRUE(server_.Listening());
  InProcessServer server({project_.string()});
  ASSERT_TRUE(server.started);
  auto* channel = static_cast<CChannel*>(server.app.GetProject().GetChannelTable().Find(u"Lab"));
  ASSERT_NE(channel, nullptr) << "the project is open";
  OpcGroupClient client(server.app.GetAppClsid());
  const std::vector<OPCHANDLE> items =
      client.AddItems({{u"Lab.Logger.Flow"}, {u"Lab.Logger.Pressure"}, {u"Lab.Logger.Host"}});
  ASSERT_EQ(items.size(), 3u);
  EXPECT_TRUE(ComesToRead(client, items[0], 12.34));
  EXPECT_TRUE(ComesToRead(client, items[1], -7.5));
  // The host name is text, so it is polled through GoodText instead of the numeric comparison used
  // for the two channels.
  EXPECT_TRUE(PumpUntil([&] { return GoodText(client, items[2]) == std::u16string(u"mw100-unit"); }));

  CDevice* device = channel->GetDevice(0);
  ASSERT_NE(device, nullptr);
  channel->AutoGenerateTagDatabase(device);
  // The generated tags are awaited by pumping, not expected as soon as the call returns. On a
  // timeout the simulator's record of the traffic is printed.
  ASSERT_TRUE(PumpUntil([&] { return device->GetTagTable()->Find(u"CH001_Alarm") != nullptr; }))
      << simulator_.Record().Dump();
  EXPECT_NE(device->GetTagTable()->Find(u"SerialNumber"), nullptr);
  const std::vector<OPCHANDLE> generated = client.AddItems({{u"Lab.Logger.PV.CH002"}, {u"Lab.Logger.CH_High"}});
  ASSERT_EQ(generated.size(), 2u);
  // The generated tag for channel 2 has to give the same -7.5 as the project's own Pressure tag,
  // which shows that its address reaches the same channel.
  EXPECT_TRUE(ComesToRead(client, generated[0], -7.5));
  EXPECT_TRUE(ComesToRead(client, generated[1], 2));
}

}  // namespace
}  // namespace nx::app::test
