// A user's project of the Ethernet PCCC driver in the server's application object, in this
// process (pcccnet_project.xml): one channel with an SLC 5/05 over TCP and a PLC-5 over UDP,
// both simulated Ethernet controllers on port 2222 of the test's own loopback address. The
// server opens the project, an OPC client reads the integer, float and bit tags and writes
// them, and the writes land in the right words of the right controller.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "common/contract/channel.h"
#include "platform/com/variant.h"
#include "platform/paths/paths.h"
#include "platform/text/utf.h"
#include "server/model/channels/channel_table.h"
#include "server/project/project.h"
#include "tests/end_to_end/item_values.h"
#include "tests/end_to_end/nexhost_fixture.h"
#include "tests/end_to_end/opc_group_client.h"
#include "tests/sim/pccc/encap_device.h"
#include "tests/sim/simulator.h"
#include "tests/sim/sockets.h"

namespace nx::app::test {
namespace {

constexpr std::uint16_t kPort = 2222;
constexpr std::uint32_t kFloat2_5 = 0x40200000;

std::string Dotted(std::uint32_t address) {
  return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xFF) + "." +
         std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF);
}

// The project file with the controllers' address put in, copied into the program folder.
void CopyProject(const std::filesystem::path& to, const std::string& controller) {
  std::ifstream in(NX_PCCCNET_PROJECT);
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::string mark = "@CONTROLLER@";
  for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) {
    text.replace(at, mark.size(), controller);
  }
  std::ofstream(to) << text;
}

// A controller on Ethernet with its bit (B3), integer (N7) and float (F8) files.
struct Controller {
  Controller() {
    device.plc.AddFile(3, 4);
    device.plc.AddFile(7, 16);
    device.plc.AddFile(8, 8, 2);
    simulator.SetPlan({});
  }
  sim::EncapDevice device;
  sim::Simulator simulator{device};
};

class PcccnetEndToEndTest : public ::testing::Test {
 protected:
  PcccnetEndToEndTest() {
    slc_.device.plc.SetWord(7, 0, 1234);
    slc_.device.plc.SetWord(8, 2, static_cast<std::uint16_t>(kFloat2_5));  // F8:1, low word first
    slc_.device.plc.SetWord(8, 3, static_cast<std::uint16_t>(kFloat2_5 >> 16));
    slc_.device.plc.SetWord(3, 0, 0x0020);  // B3:0/5
    plc5_.device.plc.SetWord(7, 2, 500);
    CopyProject(project_, Dotted(address_));
  }

  ProgramFolder folder_{false};
  paths::ScopedProgramFolder programFolder_{paths::FromOs(folder_.Path().string())};
  const std::filesystem::path project_ = folder_.Path() / "projects/plant.xml";
  const std::uint32_t address_ = sim::TestLoopbackAddress();
  Controller slc_;
  Controller plc5_;
  sim::TcpServer tcp_{slc_.simulator, address_, kPort};
  sim::UdpServer udp_{plc5_.simulator, address_, kPort};
};

TEST_F(PcccnetEndToEndTest, AUsersProjectOpensAndReadsAndWritesSlc505AndPlc5OverEthernet) {
  ASSERT_TRUE(tcp_.Listening());
  ASSERT_TRUE(udp_.Listening());
  InProcessServer server({project_.string()});
  ASSERT_TRUE(server.started);
  auto* channel = static_cast<CChannel*>(server.app.GetProject().GetChannelTable().Find(u"Plant"));
  ASSERT_NE(channel, nullptr) << "the project is open";
  EXPECT_TRUE(channel->IsStarted());

  OpcGroupClient client(server.app.GetAppClsid());
  const auto& slc = slc_.device.plc;
  const auto& plc5 = plc5_.device.plc;
  const ReadWriteCase kTags[] = {
      {u"Plant.Mixer.Batch", 1234, VT_UI2, 4321, [&] { return slc.Word(7, 0) == 4321; }},
      {u"Plant.Mixer.Speed", 2.5, VT_R4, -3.5, [&] { return slc.Word(8, 2) == 0x0000 && slc.Word(8, 3) == 0xC060; }},
      {u"Plant.Mixer.Running", -1, VT_BOOL, 0, [&] { return slc.Word(3, 0) == 0x0000; }},
      {u"Plant.Press.Strokes", 500, VT_UI2, 501, [&] { return plc5.Word(7, 2) == 501; }},
  };
  ReadWriteAndLand(client, kTags);
  // The words next to those written are left alone, and each controller was reached by its
  // own protocol.
  EXPECT_EQ(slc.Word(7, 1), 0);
  EXPECT_EQ(plc5.Word(7, 1), 0);
  EXPECT_GE(slc_.device.Connects(), 1u);
  EXPECT_GE(plc5_.device.Connects(), 1u);
}

}  // namespace
}  // namespace nx::app::test
