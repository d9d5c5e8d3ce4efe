// The EGD driver from a user's side in chromium (ge_egd_pages_browser_test.mjs), with the
// server's application object in this process and a simulated EGD node on loopback UDP that
// produces exchange 10 to the channel every 50 ms and listens for the channel's productions: a
// user adds a device through the new-device wizard, configures a consumer and a producer
// exchange with their ranges in the Exchange Configuration page's dialogs, generates the tags
// and reads the node's value in the consumer's tag through the OPC test client; the node then
// receives the producer's exchange 5.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "drivers/ge/tests/sim/ge/egd_producer.h"
#include "platform/paths/paths.h"
#include "platform/text/utf.h"
#include "platform/ui/message_pump.h"
#include "server/model/channels/channel_table.h"
#include "server/project/project.h"
#include "tests/end_to_end/nexhost_fixture.h"

namespace nx::app::test {
namespace {

using namespace std::chrono_literals;

// The skip code of the browser scripts (no chromium, no puppeteer-core).
constexpr int kSkipped = 77;
constexpr std::uint32_t kChannelAddress = 0x7F000001;  // the default adapter takes loopback too
constexpr std::uint32_t kNodeAddress = 0x7F000002;
constexpr std::uint16_t kEgdPort = 18246;

TEST(GeEgdPagesEndToEndTest, AUserConfiguresExchangesWithRangesAndReadsTheConsumedValue) {
#ifndef NX_NODE
  GTEST_SKIP() << "node is not installed";
#else
  // The node: %I1-%I8 then %R1-%R4 (77) of exchange 10, and its port for the channel's exchange 5.
  sim::EgdProducer producer(kNodeAddress, {kChannelAddress, kEgdPort}, {.producer = kNodeAddress, .exchange = 10},
                            kNodeAddress);
  ASSERT_TRUE(producer.Bound());
  producer.SetData({0x00, 77, 0, 0, 0, 0, 0, 0, 0});
  sim::EgdPeer node(kNodeAddress, kEgdPort);
  ASSERT_TRUE(node.Bound());
  std::atomic<bool> stop{false};
  std::thread producing([&] {
    while (!stop) {
      producer.Produce();
      std::this_thread::sleep_for(50ms);
    }
  });
  struct StopProducing {
    std::atomic<bool>& stop;
    std::thread& thread;
    ~StopProducing() {
      stop = true;
      thread.join();
    }
  } stopProducing{stop, producing};

  ProgramFolder folder(false);
  paths::ScopedProgramFolder programFolder{paths::FromOs(folder.Path().string())};
  const std::filesystem::path project = folder.Path() / "projects/ge_egd.xml";
  std::filesystem::create_directories(project.parent_path());
  std::filesystem::copy_file(NX_PAGES_PROJECT, project);
  InProcessServer app({project.string()});
  ASSERT_TRUE(app.started);
  auto* channel = static_cast<CChannel*>(app.app.GetProject().GetChannelTable().Find(u"Plant"));
  ASSERT_NE(channel, nullptr) << "the project is open";

  ServerProcess browser(NX_NODE,
                        {NX_PAGES_SCRIPT, app.app.GetPageAddress(), std::string(NX_ARTIFACTS_DIR), "127.0.0.2"});
  const int exit = browser.WaitForExit(240s, [] { ui::PumpMessages(); });
  browser.WaitForLine("\n", 1s);
  if (exit == kSkipped) GTEST_SKIP() << browser.Output();
  ASSERT_EQ(exit, 0) << browser.Output();

  ASSERT_NE(channel->FindDevice(u"Node1"), nullptr) << "the wizard added the device";
  // The producer's exchange 5: the header and %R1-%R2.
  bool produced = false;
  for (const auto deadline = std::chrono::steady_clock::now() + 5s;
       !produced && std::chrono::steady_clock::now() < deadline;) {
    ui::PumpMessages();
    const auto datagram = node.Receive(100ms);
    produced = datagram && datagram->bytes.size() == 36 && datagram->bytes[0] == 0x0D && datagram->bytes[8] == 5;
  }
  EXPECT_TRUE(produced) << "the node received the producer's exchange 5";
#endif
}

}  // namespace
}  // namespace nx::app::test
