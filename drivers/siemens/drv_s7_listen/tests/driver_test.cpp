// The driver as the server loads it: the channel listens on its port, a controller's writes
// reach tags at their next scan and tags' writes reach the controller's reads, without any
// traffic for the tags; a busy port fails every tag, is logged once and is retried until free;
// the controllers' frames reach the channel's diagnostics and a refused one is logged.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "drivers/siemens/drv_s7_listen/addresses.h"
#include "drivers/siemens/drv_s7_listen/settings_props.h"
#include "drivers/siemens/drv_s7_listen/tests/session_support.h"
#include "drivers/siemens/tests/sim/s7/s7_master.h"
#include "drivers/test_host/driver_host.h"

namespace nx::s7listen {
namespace {

using namespace testing;
using namespace std::chrono_literals;
using driver_test::DriverHost;
using driver_test::FakeChannel;
using driver_test::FakeDevice;
using driver_test::FakeTag;

// A port nothing listens on now, held by `holder` until the test lets it go.
std::uint16_t TakePort(net::Socket& holder) {
  // Binding to port 0 lets the system choose a free port. The steps run in order and stop at the
  // first failure, which returns 0 for SetUp to assert on. Listening as well as binding makes the
  // port truly busy for the driver.
  net::Endpoint local;
  if (net::Socket::Create(net::Protocol::Tcp, holder) != 0 || holder.Bind({net::kAnyAddress, 0}) != 0 ||
      holder.Listen(1) != 0 || holder.LocalEndpoint(local) != 0) {
    return 0;
  }
  return local.port;
}

// Each test starts with the driver loaded, one channel and one CPU at rack 0, slot 2, and the
// channel's port still held by m_holder. A test closes the holder to let the channel listen, or
// keeps it to make the bind fail. The host owns the fake objects, so the raw pointers are good
// only while m_host lives.
class S7ListenDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_port = TakePort(m_holder);
    ASSERT_NE(m_port, 0);
    m_host = std::make_unique<DriverHost>(DRIVER_MODULE);
    ASSERT_TRUE(m_host->Start());
    m_channel = &m_host->AddChannel(u"Channel1");
    // The port must be set before a test calls StartChannel, which is when the channel needs it.
    static_cast<CVirtualS7ChannelProp*>(m_channel->CustomProp())->Set({.port = m_port});
    m_device = &m_channel->AddDevice(u"Device1", kModelName, 0);
    static_cast<CVirtualS7DeviceProp*>(m_device->CustomProp())->Set({.rack = 0, .slot = 2});
  }

  FakeTag& Scanned(const WCHAR* name, const WCHAR* address, DATATYPE type) {
    FakeTag& tag = m_device->AddTag(name, address, type, 100);
    // EXPECT instead of ASSERT, because a fatal assertion can only be used in a function returning
    // void.
    EXPECT_TRUE(m_host->AddTag(tag));
    m_host->StartScan(tag);
    return tag;
  }

  // Lets the driver tick until `done` holds.
  bool TickUntil(const std::function<bool()>& done) {
    // Advance moves the host's clock, while the sleep gives the sockets and the connections'
    // threads real time to work. 300 rounds sleep for at least 3 seconds in total before giving
    // up.
    for (int i = 0; i < 300; ++i) {
      if (done()) return true;
      m_host->Advance(100);
      std::this_thread::sleep_for(10ms);
    }
    // One more look, as the last tick may have brought the result.
    return done();
  }

  net::Socket m_holder;
  std::uint16_t m_port = 0;
  std::unique_ptr<DriverHost> m_host;
  FakeChannel* m_channel = nullptr;
  FakeDevice* m_device = nullptr;
};

TEST_F(S7ListenDriverTest, ControllersAndTagsShareTheImage) {
  // Frees the port before the channel starts, so its first bind can succeed.
  m_holder.Close();
  m_host->StartChannel(*m_channel);
  FakeTag& word = Scanned(u"Word", u"DB1:DBW0", DATATYPE_WORD);
  FakeTag& written = Scanned(u"Written", u"MW10", DATATYPE_WORD);
  sim::S7MasterCodec codec;
  sim::TcpClientLink link({net::kLoopbackAddress, m_port});
  // The channel may not be listening yet, so the client connects anew in each round until it gets
  // through.
  ASSERT_TRUE(TickUntil([&] {
    if (!link.Connected()) link.Restart();
    return link.Connected();
  }));
  sim::Master master(codec, link);
  // The order is the protocol's: first the ISO connection, then the S7 setup, and only then read
  // and write jobs.
  ASSERT_TRUE(master.Ask(ConnectRack0Slot2(), 1000));
  ASSERT_TRUE(master.Ask(s7::SetupCommunication(1), 1000));
  // Two bytes at DB1 byte 0 are the word of tag DB1:DBW0. The high byte comes first, so 0x12, 0x34
  // is reported as 0x1234, and only at a later scan, hence the wait.
  const s7::WriteItem write = BytesWrite(Item(s7::kAddressByte, 2, kAreaDataBlock, 1, 0), {0x12, 0x34});
  ASSERT_TRUE(master.Ask(s7::WriteVarJob(2, std::span(&write, 1)), 1000));
  EXPECT_TRUE(TickUntil([&] {
    const auto last = word.reports.Last();
    return last && last->good && last->number == 0x1234;
  }));

  ASSERT_TRUE(m_host->WriteWord(written, 0xBEEF, 7));
  // The write completes while the driver ticks, so the controller may read only after its
  // completion was reported.
  ASSERT_TRUE(TickUntil([&] { return written.writes.Count() > 0; }));
  EXPECT_NE(written.writes.Last()->result, 0);
  // One word at flag byte 10, the place of tag MW10. 0xBEEF comes back as 0xBE, 0xEF.
  const s7::ItemAddress read = Item(s7::kAddressWord, 1, kAreaFlags, 0, 10);
  const std::optional<sim::Bytes> answer = master.Ask(s7::ReadVarJob(3, std::span(&read, 1)), 1000);
  ASSERT_TRUE(answer);
  const s7::JobReply reply = s7::CheckJobReply(*answer, 0, 3, s7::kFunctionRead, 1);
  ASSERT_EQ(reply.verdict, s7::ReplyVerdict::Good);
  const std::vector<s7::ItemResult> items = s7::ReadItems(reply.data, 1);
  EXPECT_EQ(sim::Bytes(items[0].value.begin(), items[0].value.end()), (sim::Bytes{0xBE, 0xEF}));
}

TEST_F(S7ListenDriverTest, FramesGoToTheDiagnosticsAndARefusedOneIsLogged) {
  m_holder.Close();
  // Set before the channel starts, so that the connection request is recorded too.
  m_channel->recordFrames = true;
  m_host->StartChannel(*m_channel);
  sim::S7MasterCodec codec;
  sim::TcpClientLink link({net::kLoopbackAddress, m_port});
  ASSERT_TRUE(TickUntil([&] {
    if (!link.Connected()) link.Restart();
    return link.Connected();
  }));
  sim::Master master(codec, link);
  ASSERT_TRUE(master.Ask(ConnectRack0Slot2(), 1000));
  ASSERT_TRUE(master.Ask(s7::SetupCommunication(1), 1000));
  const std::vector<std::string> received = m_channel->rxFrames.Events();
  const std::vector<std::string> sent = m_channel->txFrames.Events();
  // Two frames each way: the connection request and the setup, each with its answer.
  ASSERT_EQ(received.size(), 2u);
  ASSERT_EQ(sent.size(), 2u);
  const s7::Frame request = ConnectRack0Slot2();
  EXPECT_EQ(received[0], std::string(request.begin(), request.end()));
  // Index 5 is the TPDU type, after four TPKT bytes and the COTP length. The cast is needed
  // because a plain char may be signed, and a code above 0x7F would then compare as negative.
  EXPECT_EQ(static_cast<std::uint8_t>(sent[0][5]), s7::kTpduConnectionConfirm);

  // 600 bytes and their headers exceed what the connection takes, so the length alone gets the
  // packet refused. The logged line is the kFrameRefused text with the peer's address and the
  // kReasonPacketLength text put in.
  link.Send(s7::DataPacket(s7::Frame(600, 0x32)));
  const std::u16string expected =
      u"A frame from the controller at 127.0.0.1 was refused: its TPKT length is below 7 or beyond what the "
      u"connection takes, and the connection was closed.";
  EXPECT_TRUE(
      TickUntil([&] { return m_host->Log().CountIf([&](const auto& line) { return line.text == expected; }); }));
  EXPECT_EQ(m_channel->rxFrames.Count(), 2u) << "a packet refused unread is not a frame";
}

// The holder keeps the port, so the bind fails until the test closes it.
TEST_F(S7ListenDriverTest, ABusyPortFailsTagsIsLoggedOnceAndIsRetried) {
  m_host->StartChannel(*m_channel);
  FakeTag& word = Scanned(u"Word", u"DB1:DBW0", DATATYPE_WORD);
  // Three reports show that the tag goes on failing scan after scan, not just once.
  ASSERT_TRUE(TickUntil([&] { return word.reports.Count() >= 3; }));
  for (const driver_test::TagReport& report : word.reports.Events()) EXPECT_FALSE(report.good);
  const std::string port = std::to_string(m_port);
  const std::u16string expected =
      u"Failure to start unsolicited communications on Port " + std::u16string(port.begin(), port.end()) + u".";
  const auto failures = [&] {
    int count = 0;
    for (const driver_test::LogLine& line : m_host->Log().Events()) count += line.text == expected ? 1 : 0;
    return count;
  };
  EXPECT_EQ(failures(), 1);
  // The channel is not restarted: a good value can only come from the driver's own retry of the
  // bind.
  m_holder.Close();
  EXPECT_TRUE(TickUntil([&] {
    const auto last = word.reports.Last();
    return last && last->good;
  }));
  // Counted again at the end, so neither the retries nor the final success may have logged the
  // failure a second time.
  EXPECT_EQ(failures(), 1);
}

}  // namespace
}  // namespace nx::s7listen
