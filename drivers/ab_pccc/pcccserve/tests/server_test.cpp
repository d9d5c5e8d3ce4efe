// The unsolicited server in the driver test host with controllers of tests/sim connecting over
// TCP in both encapsulations: reads and writes at the table's end, commands it does not know,
// sessions, the driver's tags over what controllers wrote, hostile requests, the slots and
// concurrent writers.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "drivers/ab_pccc/pcccserve/device_prop.h"
#include "drivers/ab_pccc/pcccserve/unsolicited_server.h"
#include "drivers/test_host/driver_host.h"
#include "platform/com/variant.h"
#include "platform/sync/owned_thread.h"
#include "tests/sim/pccc/pccc_controller.h"
#include "tests/sim/sockets.h"

namespace nx::pcccserve {
namespace {

using driver_test::DriverHost;
using driver_test::FakeTag;
using driver_test::TagReport;
using sim::Bytes;
using sim::PcccController;

// Runs the driver with one channel and one PLC-2 device on a free port. Tests act from both sides:
// as controllers over TCP, and as the host through tags on the same table.
class PcccServer : public ::testing::Test {
 protected:
  void SetUp() override {
    port_ = sim::FreePort(net::Protocol::Tcp, net::kAnyAddress);
    host_ = std::make_unique<DriverHost>(DRIVER_MODULE);
    ASSERT_TRUE(host_->Start());
    channel_ = &host_->AddChannel(u"Channel1");
    device_ = &channel_->AddDevice(u"Device1", u"PLC-2", 1);
    // The port is set before the channel starts, so the listener opens on it from the beginning.
    static_cast<CUnsolDeviceProp*>(device_->CustomProp())->SetPort(port_);
    host_->StartChannel(*channel_);
    // The host's clock moves when it is told to, so a thread advances it by 10 about every 300
    // microseconds for as long as the test runs.
    ticking_.Start([this] {
      while (!stop_.load()) {
        host_->Tick().Advance(10);
        std::this_thread::sleep_for(std::chrono::microseconds(300));
      }
    });
    ASSERT_TRUE(WaitListening());
  }
  // The ticking thread uses host_, so it is joined before the host is stopped and destroyed.
  void TearDown() override {
    stop_.store(true);
    ticking_.Join(INFINITE);
    if (host_ != nullptr) host_->Stop();
    host_.reset();
  }

  // Probes by connecting, up to 500 times with 10 ms between tries, since the listener opens some
  // time after StartChannel. A successful probe hangs up at once.
  bool WaitListening() {
    for (int i = 0; i < 500; ++i) {
      if (PcccController(port_).Connected()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  FakeTag& Scan(const WCHAR* address, DATATYPE type) {
    FakeTag& tag = device_->AddTag(address, address, type, 20);
    EXPECT_TRUE(host_->AddTag(tag));
    host_->StartScan(tag);
    return tag;
  }
  // Waits up to 10 seconds for a good report with exactly this value. Reports with other values
  // may come first, for instance from a scan before the controller's write.
  static bool HasGood(const FakeTag& tag, double value) {
    return tag.reports.WaitFor([&](const TagReport& r) { return r.good && r.number == value; },
                               std::chrono::seconds(10));
  }
  // Returns 0 when no reply comes, so callers must check for a nonzero session before using it.
  std::uint32_t Register(PcccController& plc) {
    const auto reply = plc.Exchange(sim::EnipRegister());
    return reply ? sim::EnipSession(*reply) : 0;
  }

  std::uint16_t port_ = 0;
  std::unique_ptr<DriverHost> host_;
  driver_test::FakeChannel* channel_ = nullptr;
  driver_test::FakeDevice* device_ = nullptr;
  std::atomic<bool> stop_{false};
  sync::OwnedThread ticking_;
};

// The addresses here are byte offsets: 1996 is word 998, 1998 is word 999, and 2000 is the first
// byte past the table.
TEST_F(PcccServer, TheTablesEndHoldsInBothEncapsulations) {
  PcccController encap(port_);
  PcccController enip(port_);
  const std::uint32_t session = Register(enip);
  ASSERT_NE(session, 0u);
  const std::uint16_t word998[] = {7, 8};
  const std::uint16_t three[] = {1, 2, 3};
  struct Case {
    const char* name;
    Bytes encapRequest;
    Bytes enipRequest;
    std::uint8_t sts;
  } cases[] = {
      {"two words at 998", sim::EncapWrite(1996, word998, 1), sim::EnipWrite(session, 1996, word998, 1), 0},
      {"a read at byte 1998", sim::EncapRead(1998, 2, 2), sim::EnipRead(session, 1998, 2, 2), 0},
      {"a read at byte 2000", sim::EncapRead(2000, 2, 3), sim::EnipRead(session, 2000, 2, 3), 0x50},
      {"three words at 998", sim::EncapWrite(1996, three, 4), sim::EnipWrite(session, 1996, three, 4), 0x50},
      {"a typed command", sim::EncapCommand(0x0F, 0, Bytes{0xA2, 2, 7, 0x89, 0, 0}, 5),
       sim::EnipCommand(session, 0x0F, 0, Bytes{0xA2, 2, 7, 0x89, 0, 0}, 5), 0x10},
  };
  // Both connections run the cases in order against one table, so the accepted write of 7 and 8
  // comes before the refused one of three words that starts at the same place.
  for (const Case& c : cases) {
    for (PcccController* plc : {&encap, &enip}) {
      const std::optional<Bytes> reply = plc->Exchange(plc == &encap ? c.encapRequest : c.enipRequest);
      ASSERT_TRUE(reply) << c.name;
      EXPECT_EQ(sim::ReplySts(*reply), c.sts) << c.name;
    }
  }
  // Four bytes from 1996 are words 998 and 999, low byte first. A refused write that had stored
  // the part that fits would show 1 and 2 here.
  const std::optional<Bytes> last = encap.Exchange(sim::EncapRead(1996, 4, 6));
  ASSERT_TRUE(last);
  EXPECT_EQ(sim::ReplyData(*last), (Bytes{7, 0, 8, 0})) << "the refused write changed nothing";
  // The 28-byte reply: DST and SRC exchanged, CMD with the reply bit, the TNS as sent.
  EXPECT_EQ(Bytes(last->begin() + 28, last->begin() + 36), (Bytes{2, 5, 1, 0, 0x41, 0, 0, 6}));
}

TEST_F(PcccServer, SessionsAndHostileRequests) {
  {
    PcccController plc(port_);
    const auto reply = plc.Exchange(sim::EnipRegister(2));
    ASSERT_TRUE(reply);
    // 0x69 is the EtherNet/IP status for an unsupported protocol version; the refusal is answered
    // first and the connection closed after it.
    EXPECT_EQ(sim::EnipStatus(*reply), 0x69u);
    EXPECT_TRUE(plc.ClosedByPeer());
  }
  struct Hostile {
    const char* name;
    Bytes bytes;
    bool status3;  // answered with status 3 before the close
  };
  Bytes longBody = sim::EncapRead(0, 2, 1);
  // Byte 2 is the high half of the length, so the read's own 11 bytes become 256 + 11 = 267, over
  // the limit of 256.
  longBody[2] = 0x01;  // a length of 267
  Bytes shortWrite = sim::EncapCommand(0x08, 0, {}, 1);
  // Cuts the frame to the 28-byte header and 8 bytes of body, and the length is set to 8 to match.
  // The frame arrives whole, so the refusal comes from its content and not from waiting for more
  // bytes.
  shortWrite.resize(36);
  shortWrite[3] = 8;  // no room for the address
  Bytes enipPastRoom = sim::EnipRegister();
  // The length is stored low byte first: 0xFF, 0x7F is 32767, far over the 1024 bytes of room.
  enipPastRoom[2] = 0xFF;
  enipPastRoom[3] = 0x7F;
  // After the path come a 7-byte requester identifier and then command 0x08, its status and two
  // TNS bytes. One byte is left where the word address needs two.
  const Bytes item18{0x4B, 2, 0x20, 0x67, 0x24, 0x01, 7, 0, 0, 0, 0, 0, 0, 0x08, 0, 0, 0, 0};
  Bytes enipShortItem = sim::EnipRead(1, 0, 2, 1);
  // Keeps the 24-byte header and the 16 bytes up to the item's data, then puts the short item
  // behind them. Both lengths are corrected, to 34 in the header and 18 in the item, so that
  // nothing but the item's content is wrong.
  enipShortItem.resize(24 + 16);
  enipShortItem.insert(enipShortItem.end(), item18.begin(), item18.end());
  enipShortItem[2] = static_cast<std::uint8_t>(16 + item18.size());
  enipShortItem[24 + 14] = static_cast<std::uint8_t>(item18.size());
  const Hostile cases[] = {
      {"28-byte body above 256", longBody, false},
      {"28-byte write without an address", shortWrite, false},
      {"EtherNet/IP length past the room", enipPastRoom, true},
      {"Execute PCCC item too short", enipShortItem, true},
  };
  for (const Hostile& h : cases) {
    // Each case needs a connection of its own, because the server closes it.
    PcccController plc(port_);
    ASSERT_TRUE(plc.Send(h.bytes)) << h.name;
    if (h.status3) {
      const auto reply = plc.ReadReply(false);
      ASSERT_TRUE(reply) << h.name;
      EXPECT_EQ(sim::EnipStatus(*reply), 3u) << h.name;
    }
    EXPECT_TRUE(plc.ClosedByPeer()) << h.name;
  }
  // The server still serves.
  PcccController after(port_);
  const auto reply = after.Exchange(sim::EncapRead(0, 2, 9));
  ASSERT_TRUE(reply);
  EXPECT_EQ(sim::ReplySts(*reply), 0);
}

// Word 10 (octal 12) holds 1 and word 11 holds 2; with the high half first the LONG is 1 * 65536 +
// 2 = 65538. Word 8 is 0x8000, so bit octal 17 is set, and a true Boolean is reported as -1.
TEST_F(PcccServer, TagsSeeWhatControllersWroteAndWriteTheTable) {
  FakeTag& dword = Scan(u"0012", DATATYPE_LONG);
  FakeTag& bit = Scan(u"0010/17", DATATYPE_BOOLEAN);
  PcccController plc(port_);
  const std::uint16_t words[] = {0x8000, 0, 1, 2};
  ASSERT_TRUE(plc.Exchange(sim::EncapWrite(16, words, 1)));  // words 8 to 11
  EXPECT_TRUE(HasGood(dword, 65538));
  EXPECT_TRUE(HasGood(bit, -1));
  FakeTag& written = Scan(u"0100", DATATYPE_WORD);
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_R8;
  // 4660 is 0x1234, which the controller reads back low byte first as 0x34, 0x12. The value goes
  // in as a double and is converted to the tag's WORD.
  v.dblVal = 4660;
  ASSERT_TRUE(host_->WriteValue(written, v, 1));
  ASSERT_TRUE(written.writes.WaitForCount(1, std::chrono::seconds(10)));
  // A nonzero result means the write succeeded.
  EXPECT_NE(written.writes.Events()[0].result, 0);
  // The leading zero makes 0100 an octal literal, 64, the same word as the tag's address; doubled
  // it is byte 128.
  const auto reply = plc.Exchange(sim::EncapRead(0100 * 2, 2, 2));
  ASSERT_TRUE(reply);
  EXPECT_EQ(sim::ReplyData(*reply), (Bytes{0x34, 0x12}));
}

// The port is changed while the channel runs, and the driver has to notice it without a restart.
TEST_F(PcccServer, APortChangeMovesTheListener) {
  const std::uint16_t next = sim::FreePort(net::Protocol::Tcp, net::kAnyAddress);
  static_cast<CUnsolDeviceProp*>(device_->CustomProp())->SetPort(next);
  bool moved = false;
  for (int i = 0; i < 500 && !moved; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    moved = PcccController(next).Connected();
  }
  EXPECT_TRUE(moved);
  // Checked after the new port answers: by then the old listener must be gone, not merely joined
  // by a second one.
  EXPECT_FALSE(PcccController(port_).Connected());
}

TEST_F(PcccServer, TagsConvertFloatsAndBcdHighWordFirst) {
  PcccController plc(port_);
  // Words 20-21: 1.5 as a float, high half first; 22-23: an exponent of all ones; 24: BCD 1234;
  // 25-26: LBCD 12345678.
  const std::uint16_t words[] = {0x3FC0, 0x0000, 0x7F80, 0x0001, 0x1234, 0x1234, 0x5678};
  // Byte 40 is word 20, which is octal 24. The tags below therefore start at 0024, 0026, 0030 and
  // 0031, for words 20, 22, 24 and 25.
  ASSERT_TRUE(plc.Exchange(sim::EncapWrite(40, words, 1)));
  FakeTag& real = Scan(u"0024", DATATYPE_FLOAT);
  FakeTag& infinite = Scan(u"0026", DATATYPE_FLOAT);
  FakeTag& bcd = Scan(u"0030", DATATYPE_BCD);
  FakeTag& lbcd = Scan(u"0031", DATATYPE_LBCD);
  EXPECT_TRUE(HasGood(real, 1.5));
  // The exponent of all ones is reported as 0 with good quality, not as a bad value.
  EXPECT_TRUE(HasGood(infinite, 0));
  EXPECT_TRUE(HasGood(bcd, 1234));
  EXPECT_TRUE(HasGood(lbcd, 12345678));
}

// Each writer fills the same 100 words with its own number and reads them back. Another writer's
// number may be there by then, but the block must hold a single number throughout.
TEST_F(PcccServer, ConcurrentWritersNeverInterleave) {
  constexpr int kWriters = 8;
  constexpr int kRounds = 40;
  std::atomic<bool> torn{false};
  std::vector<std::unique_ptr<sync::OwnedThread>> threads;
  for (int w = 0; w < kWriters; ++w) {
    threads.push_back(std::make_unique<sync::OwnedThread>());
    // The writer's number is captured by value, since w changes while the threads start; the
    // shared objects go by reference and outlive the threads, which are joined below.
    threads.back()->Start([&, w] {
      PcccController plc(port_);
      std::vector<std::uint16_t> words(100, static_cast<std::uint16_t>(w + 1));
      for (int r = 0; r < kRounds; ++r) {
        if (!plc.Exchange(sim::EncapWrite(0, words, static_cast<std::uint16_t>(r)))) return;
        const auto reply = plc.Exchange(sim::EncapRead(0, 200, static_cast<std::uint16_t>(r)));
        if (!reply) return;
        const Bytes data = sim::ReplyData(*reply);
        // Compares the low bytes of the words with the first; the numbers 1 to 8 fit in that byte.
        for (std::size_t i = 2; i < data.size(); i += 2) {
          if (data[i] != data[0]) torn.store(true);
        }
      }
    });
  }
  for (auto& t : threads) t->Join(INFINITE);
  EXPECT_FALSE(torn.load());
}

TEST_F(PcccServer, The257thConnectionTakesTheOldestSlot) {
  std::vector<std::unique_ptr<PcccController>> plcs;
  for (int i = 0; i < 256; ++i) {
    plcs.push_back(std::make_unique<PcccController>(port_));
    // An exchange before the next connect proves that this connection is being served, which fixes
    // the order of acceptance.
    ASSERT_TRUE(plcs.back()->Exchange(sim::EncapRead(0, 2, 1))) << i;
  }
  PcccController newest(port_);
  ASSERT_TRUE(newest.Exchange(sim::EncapRead(0, 2, 1)));
  // The first connection gives up its slot to the newcomer, and the second is still served, so
  // exactly one had to go.
  EXPECT_TRUE(plcs.front()->ClosedByPeer());
  EXPECT_TRUE(plcs[1]->Exchange(sim::EncapRead(0, 2, 2)));
}

// The npm nodepccc client registers its session and sends typed reads, which the server
// refuses with STS 0x10: the read fails at once rather than by nodepccc's own time-out.
TEST_F(PcccServer, NodepcccRegistersAndItsTypedReadsAreRefused) {
  if (std::string(NX_NODE_PROGRAM).empty() || !std::filesystem::exists(NX_NODEPCCC_DIR "/node_modules/nodepccc")) {
    GTEST_SKIP() << "node or nodepccc is not installed (scripts/setup-deps)";
  }
  const std::string command =
      std::string(NX_NODE_PROGRAM) + " " NX_NODEPCCC_DIR "/client.js 127.0.0.1 " + std::to_string(port_) + " read:N7:0";
  const auto start = std::chrono::steady_clock::now();
  FILE* out = popen(command.c_str(), "r");
  ASSERT_NE(out, nullptr);
  std::string json;
  char chunk[512];
  while (fgets(chunk, sizeof(chunk), out) != nullptr) json += chunk;
  pclose(out);
  EXPECT_NE(json.find("\"readOk\":false"), std::string::npos) << json;
  // The bound covers the start of the node process as well as the session and the refused read.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(8)) << json;
}

// A connection silent for the idle time is closed; one that keeps talking stays; with no
// idle time none is closed for silence.
TEST(PcccServerIdle, SilentConnectionsAreClosedAfterTheIdleTime) {
  DataTable table;
  UnsolicitedServer server(table);
  // Runs the server without the driver, on a port the system picks (0), and with a short idle time
  // of 400 ms.
  ASSERT_TRUE(server.Start(0, net::Timeout(400)));
  PcccController silent(server.Port());
  PcccController talking(server.Port());
  ASSERT_TRUE(silent.Exchange(sim::EncapRead(0, 2, 1)));
  // Eight pauses of 100 ms make at least 800 ms, twice the idle time, while the gaps of the
  // talking connection stay well below it.
  for (int i = 0; i < 8; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(talking.Exchange(sim::EncapRead(0, 2, 2))) << i;
  }
  EXPECT_TRUE(silent.ClosedByPeer(0));
  server.Stop();

  // The same object is started again after Stop, which must leave it ready for that.
  ASSERT_TRUE(server.Start(0, net::kNoTimeLimit));
  PcccController kept(server.Port());
  ASSERT_TRUE(kept.Exchange(sim::EncapRead(0, 2, 1)));
  EXPECT_FALSE(kept.ClosedByPeer(800));
  EXPECT_TRUE(kept.Exchange(sim::EncapRead(0, 2, 2)));
}

// The driver started and stopped with controllers connected, silent or hanging up: each stop
// ends the listener and every connection within a bound.
TEST(PcccServerLifecycle, StartsAndStopsStayBounded) {
  // One port serves all 200 rounds, so a round can listen only if the one before released it.
  const std::uint16_t port = sim::FreePort(net::Protocol::Tcp, net::kAnyAddress);
  for (int i = 0; i < 200; ++i) {
    DriverHost host(DRIVER_MODULE);
    ASSERT_TRUE(host.Start());
    driver_test::FakeChannel& channel = host.AddChannel(u"Channel1");
    driver_test::FakeDevice& device = channel.AddDevice(u"Device1", u"PLC-2", 1);
    static_cast<CUnsolDeviceProp*>(device.CustomProp())->SetPort(port);
    host.StartChannel(channel);
    std::unique_ptr<PcccController> silent;
    // No ticking thread here: the loop advances the host itself and tries to connect on each
    // twentieth pass, first after 20 ticks, until a connection holds or 200 passes are over.
    for (int pass = 0; pass < 200 && (silent == nullptr || !silent->Connected()); ++pass) {
      host.Tick().Advance(10);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      if (pass % 20 == 19) silent = std::make_unique<PcccController>(port);
    }
    { PcccController hangingUp(port); }
    // Three bytes are fewer than the four the server reads first, so its thread is still waiting
    // in that read when the stop comes.
    if (silent != nullptr) silent->Send(Bytes{1, 7, 0});  // a request that never ends
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(host.Stop());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << i;
  }
}

}  // namespace
}  // namespace nx::pcccserve
