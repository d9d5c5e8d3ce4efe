// The channels' master transactions over the stand-ins of both kinds, against libmodbus's TCP
// server behind the routing path: a reply reaches the request handler; a silent node is asked
// as often as the device's attempts allow and the request then fails; the time-outs of each
// kind; a changed device ID takes its new routing at the next transaction; the packet delay
// spaces the packets of two channels; a reply that comes after its time-out is never taken for
// the next request; a write sent again under RetryWrites uses up the attempts.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/contract/device.h"
#include "drivers/modbus/common/mbplus/layer.h"
#include "drivers/modbus/common/mbplus/tests/stand_in_folder.h"
#include "drivers/modbus/tests/sim/mbplus/master_network.h"
#include "drivers/protocols/modbus/memobus.h"
#include "tests/peers/libmodbus_tcp_server.h"
#include "tests/support/wait_until.h"

// libmodbus's header defines TRUE and FALSE; it comes after the project's.
#include <modbus/modbus.h>

namespace nx::mbplus::test {
namespace {

using enum Present;
using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

class TestDevice final : public CDevice {
 public:
  TestDevice() : CDevice(false, kDeviceRecordVersion) {}
  const WCHAR* GetStringId() override {
    std::lock_guard lock(m_lock);
    return m_id.c_str();
  }
  void SetStringId(const std::u16string& id) {
    std::lock_guard lock(m_lock);
    m_id = id;
  }
  int GetAttempts() override { return attempts.load(); }
  int GetRequestTimeout() override { return timeoutMs.load(); }
  int GetDriverNum() override { return 3; }
  bool GetErrorState() override { return false; }

  std::atomic<int> attempts{1};
  std::atomic<int> timeoutMs{300};

 private:
  std::mutex m_lock;
  std::u16string m_id = u"DM.1.0.0.0.0";
};

// Reads `count` holding registers from `start` while requests are wanted, and keeps what came.
class ScriptedRequests final : public MbpRequestHandler {
 public:
  bool Dispatch(CMbpChannel&, MbpTransaction& tx) override {
    std::lock_guard lock(m_lock);
    if (m_wanted == 0) return false;
    --m_wanted;
    tx.device = device;
    tx.write = write;
    tx.request = {0, static_cast<std::uint8_t>(write ? 6 : 3), 0, m_start, 0, static_cast<std::uint8_t>(write ? 7 : 1)};
    tx.length = 6;
    return true;
  }
  void PathNotOpen(CMbpChannel&, MbpTransaction&) override { ++notOpened; }
  ReplyStep OnReply(CMbpChannel&, MbpTransaction& tx) override {
    std::lock_guard lock(m_lock);
    m_replies.emplace_back(tx.reply.begin() + 1, tx.reply.begin() + 1 + static_cast<std::ptrdiff_t>(tx.replyLength));
    if (write && (tx.reply[1] & 0x80) != 0) {
      tx.retriedException = tx.reply[2];
      return ReplyStep::SendAgain;
    }
    return ReplyStep::Done;
  }
  void FailRequest(CMbpChannel&, MbpTransaction& tx) override {
    std::lock_guard lock(m_lock);
    m_failures.push_back(tx.retriedException);
  }

  void Want(int requests, std::uint8_t from) {
    std::lock_guard lock(m_lock);
    m_wanted = requests;
    m_start = from;
  }
  std::vector<Bytes> Replies() {
    std::lock_guard lock(m_lock);
    return m_replies;
  }
  std::vector<std::uint8_t> Failures() {
    std::lock_guard lock(m_lock);
    return m_failures;
  }

  TestDevice* device = nullptr;
  bool write = false;
  std::atomic<int> notOpened{0};

 private:
  std::mutex m_lock;
  int m_wanted = 0;
  std::uint8_t m_start = 0;
  std::vector<Bytes> m_replies;
  std::vector<std::uint8_t> m_failures;
};

TEST(ReplyTest, ADriversReplyLayoutsSizeTheRepliesOfItsOwnFunctions) {
  const std::span<const nx::modbus::FunctionLayout> memobus = nx::modbus::memobus::kMemobusReplyLayouts;
  struct Case {
    Bytes buffer;  // byte 0 is the netlib kind's leading byte
    std::span<const nx::modbus::FunctionLayout> layouts;
    std::size_t length;
  };
  const Case cases[] = {
      // A relay write repeats sub-area, start and count; a D coil write address and value.
      {{0, 34, 1, 0x27, 0x10, 0, 1, 9, 9}, memobus, 6},
      {{0, 25, 0x27, 0x10, 0xFF, 0, 9, 9}, memobus, 5},
      {{0, 33, 2, 0xA5, 0x01, 9, 9}, memobus, 4},
      {{0, 34 | 0x80, 2, 9, 9}, memobus, 2},
      // The standard functions keep their lengths.
      {{0, 6, 0, 1, 0, 2, 9}, memobus, 5},
      {{0, 3, 2, 0, 7, 9}, memobus, 4},
      // Never more than the buffer holds.
      {{0, 34, 1, 0x27}, memobus, 3},
      // Without the layouts a relay write's reply is taken for a counted one.
      {{0, 34, 1, 0x27, 0x10, 0, 1, 9, 9}, {}, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReplyLength(c.buffer, std::nullopt, c.layouts), c.length) << int{c.buffer[1]};
    EXPECT_EQ(ReplyLength(c.buffer, 2, c.layouts), 2u) << "a reported length holds";
  }
}

TEST(ReplyTest, LengthsStayInTheirBufferAndReadsHandOutOnlyTheirExpectedData) {
  std::array<std::uint8_t, 8> buffer{0, 3, 4, 1, 2, 3, 4, 0};
  // A reported length past the buffer is cut to it; the netlib kind's come from the fields.
  EXPECT_EQ(ReplyLength(buffer, 400), 7u);
  EXPECT_EQ(ReplyLength(buffer, std::nullopt), 6u);
  buffer[2] = 200;
  EXPECT_EQ(ReplyLength(buffer, std::nullopt), 7u);
  buffer[1] = 0x83;
  EXPECT_EQ(ReplyLength(buffer, std::nullopt), 2u);
  buffer[1] = 6;
  EXPECT_EQ(ReplyLength(buffer, std::nullopt), 5u);

  using Kind = ReadVerdict::Kind;
  struct Case {
    Bytes pdu;
    std::size_t expected;
    Kind kind;
    std::size_t received;
  };
  const Case cases[] = {
      {{3, 4, 1, 2, 3, 4}, 4, Kind::Ok, 4},
      {{3, 18, 1, 2}, 20, Kind::BadCount, 18},
      {{3, 4, 1, 2}, 4, Kind::BadCount, 4},  // the count says more than came
      {{4, 2, 1, 2}, 2, Kind::WrongFunction, 0},
      {{0x83, 2}, 2, Kind::Exception, 0},
      {{3}, 2, Kind::Short, 0},
  };
  for (const Case& c : cases) {
    const ReadVerdict verdict = JudgeReadReply(c.pdu, 3, c.expected);
    EXPECT_EQ(verdict.kind, c.kind) << c.pdu.size();
    EXPECT_EQ(verdict.received, c.received) << c.pdu.size();
    EXPECT_EQ(verdict.data.size(), c.kind == Kind::Ok ? c.expected : 0u);
  }
}

class TransportTest : public ::testing::TestWithParam<Libraries> {
 protected:
  void SetUp() override {
    const char* file = Hilscher() ? "peerhilx.edl" : (Mailbox() ? "peermbxx.edl" : "peernetx.edl");
    m_library = LoadLibrary(m_folder.Folder().Wide(file).c_str());
    ASSERT_NE(m_library, nullptr);
    MbplusMasterControls controls;
    ASSERT_TRUE(controls.Bind(m_library, GetProcAddress));
    m_route = controls.route;
    m_faults = controls.faults;
    m_commands = controls.commands;
    m_faults(nullptr);
    ASSERT_TRUE(m_server.Listening());
    Route({1, 0, 0, 0, 0}, m_server.Port());
    m_requests.device = &m_device;
  }
  void TearDown() override {
    m_layer.Stop();
    m_faults(nullptr);
    Route({1, 0, 0, 0, 0}, 0);
    Route({2, 0, 0, 0, 0}, 0);
    if (m_library != nullptr) FreeLibrary(m_library);
  }

  bool Hilscher() const { return GetParam().hil == Whole; }
  bool Mailbox() const { return !Hilscher() && GetParam().mbx == Whole; }
  // The mailbox and Hilscher kinds run on channel threads, the netlib kind on the ticks.
  bool Threaded() const { return Hilscher() || Mailbox(); }
  void Route(std::array<std::uint8_t, 5> routing, int port) { m_route(routing.data(), port); }
  void Start(const LayerOptions& options = {}) {
    m_layer.SetRequestHandler(&m_requests);
    ASSERT_TRUE(m_layer.Start(m_folder.Path(), options));
    m_slot = m_layer.CreateChannel(nullptr, nullptr);
    ASSERT_GE(m_slot, 0);
  }
  // Runs the channels (the netlib kind on ticks about 10 ms apart) until `done`, for at most
  // `limit`. Each tick passes the time since the last one, as the framework does, so that the
  // netlib kind's time-outs keep pace with the stand-ins' clock when a loaded machine wakes the
  // loop late (up to 100 ms a tick, which the channel still counts in full).
  bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 20s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    auto ticked = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < end) {
      if (done()) return true;
      if (!Threaded()) {
        const auto now = std::chrono::steady_clock::now();
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - ticked).count();
        ticked = now;
        const auto step = static_cast<DWORD>(std::clamp<std::int64_t>(elapsed, 10, 100));
        for (int slot = 0; slot <= m_lastSlot; ++slot) m_layer.Tick(slot, step);
      }
      std::this_thread::sleep_for(10ms);
    }
    return done();
  }

  StandInFolder m_folder{GetParam()};
  HMODULE m_library = nullptr;
  MbplusStandInRouteFunction m_route = nullptr;
  MbplusStandInFaultsFunction m_faults = nullptr;
  MbplusStandInMasterCommandsFunction m_commands = nullptr;
  nx::modbus::test::LibmodbusTcpServer m_server{"127.0.0.1", 0, [](modbus_mapping_t& map) {
                                                  for (int i = 0; i < 100; ++i) map.tab_registers[i] = 0x100 + i;
                                                }};
  TestDevice m_device;
  ScriptedRequests m_requests;
  CMbpLayer m_layer;
  int m_slot = -1;
  int m_lastSlot = 0;
};

TEST_P(TransportTest, AReplyOfTheServerBehindTheRoutingReachesTheHandler) {
  Start();
  m_requests.Want(2, 5);
  ASSERT_TRUE(RunUntil([&] { return m_requests.Replies().size() == 2; }));
  EXPECT_EQ(m_requests.Replies()[0], (Bytes{3, 2, 0x01, 0x05}));
  EXPECT_EQ(m_commands(), 2);
  EXPECT_TRUE(m_requests.Failures().empty());
}

TEST_P(TransportTest, ASilentNodeIsAskedAsOftenAsTheAttemptsAllow) {
  Route({1, 0, 0, 0, 0}, 0);
  m_device.attempts = 3;
  m_device.timeoutMs = 100;
  Start();
  m_requests.Want(1, 0);
  ASSERT_TRUE(RunUntil([&] { return m_requests.Failures().size() == 1; }));
  EXPECT_EQ(m_commands(), 3);
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(m_commands(), 3) << "nothing more after the request failed";
}

TEST_P(TransportTest, TheTimeOutsOfEachKind) {
  if (Hilscher()) GTEST_SKIP() << "the card answers for a silent node at once";
  Route({1, 0, 0, 0, 0}, 0);
  // A time-out of 0 waits 500 ms on the mailbox kind; 1500 ms on the netlib kind sends with a
  // second and gives up receiving after 500 ms.
  m_device.timeoutMs = Mailbox() ? 0 : 1500;
  Start();
  const auto started = std::chrono::steady_clock::now();
  m_requests.Want(1, 0);
  ASSERT_TRUE(RunUntil([&] { return m_requests.Failures().size() == 1; }));
  const auto waited = std::chrono::steady_clock::now() - started;
  EXPECT_GE(waited, 480ms);
  EXPECT_LT(waited, 1400ms);
}

TEST_P(TransportTest, AStalledTickCountsAsTenMillisecondsTowardsTheNetlibReceiveTimeOut) {
  if (Threaded()) GTEST_SKIP() << "the thread kinds wait on the tick source";
  Route({1, 0, 0, 0, 0}, 0);
  m_device.attempts = 1;
  m_device.timeoutMs = 1500;  // the receive gives up after 500 ms counted
  Start();
  m_requests.Want(1, 0);
  m_layer.Tick(m_slot, 10);  // takes the request and sends it
  ASSERT_EQ(m_commands(), 1);
  for (int tick = 0; tick < 50; ++tick) m_layer.Tick(m_slot, 250);
  EXPECT_TRUE(m_requests.Failures().empty()) << "50 stalled ticks count 500 ms, not beyond";
  m_layer.Tick(m_slot, 250);
  EXPECT_EQ(m_requests.Failures().size(), 1u);
  EXPECT_EQ(m_commands(), 1);
}

TEST_P(TransportTest, AChangedDeviceIdTakesItsRoutingAtTheNextTransaction) {
  nx::modbus::test::LibmodbusTcpServer second("127.0.0.1", 0,
                                              [](modbus_mapping_t& map) { map.tab_registers[5] = 0x2222; });
  Route({2, 0, 0, 0, 0}, second.Port());
  Start();
  m_requests.Want(1, 5);
  ASSERT_TRUE(RunUntil([&] { return m_requests.Replies().size() == 1; }));
  m_device.SetStringId(u"DM.2.0.0.0.0");
  m_requests.Want(1, 5);
  ASSERT_TRUE(RunUntil([&] { return m_requests.Replies().size() == 2; }));
  EXPECT_EQ(m_requests.Replies()[1], (Bytes{3, 2, 0x22, 0x22}));
}

TEST_P(TransportTest, ALateReplyIsNeverTakenForTheNextRequest) {
  m_device.timeoutMs = Threaded() ? 100 : 1000;
  const nx::sim::FaultPlan plan =
      nx::sim::FaultPlan().On(1, {.kind = nx::sim::FaultKind::Late, .ms = Threaded() ? 400u : 900u});
  m_faults(&plan);
  Start();
  m_requests.Want(1, 7);
  ASSERT_TRUE(RunUntil([&] { return m_requests.Failures().size() == 1; }));
  // The next request waits long enough for its own reply however slowly a loaded machine
  // brings it; the late reply to the first still comes in while it waits or after it.
  m_device.timeoutMs = 5000;
  m_requests.Want(1, 9);
  ASSERT_TRUE(RunUntil([&] { return m_requests.Replies().size() == 1; }));
  std::this_thread::sleep_for(600ms);
  RunUntil([] { return false; }, 200ms);
  ASSERT_EQ(m_requests.Replies().size(), 1u);
  EXPECT_EQ(m_requests.Replies()[0], (Bytes{3, 2, 0x01, 0x09}));
}

TEST_P(TransportTest, AWriteSentAgainUnderRetryWritesUsesUpTheAttempts) {
  const nx::sim::FaultPlan plan = nx::sim::FaultPlan().From(1, {.kind = nx::sim::FaultKind::OwnFault, .value = 6});
  m_faults(&plan);
  m_device.attempts = 3;
  m_requests.write = true;
  Start({.retryWrites = true});
  m_requests.Want(1, 0);
  ASSERT_TRUE(RunUntil([&] { return m_requests.Failures().size() == 1; }));
  EXPECT_EQ(m_commands(), 3);
  EXPECT_EQ(m_requests.Failures()[0], 6) << "the exception goes with the failure";
}

TEST_P(TransportTest, ThePacketDelaySpacesThePacketsOfTwoChannels) {
  Start({.packetDelay = 100});
  // One channel: each transaction started holds its packet back until the shared counter has
  // run down by 10 ms a pass.
  auto started = std::chrono::steady_clock::now();
  m_requests.Want(3, 1);
  ASSERT_TRUE(RunUntil([&] { return m_requests.Replies().size() == 3; }));
  EXPECT_GE(std::chrono::steady_clock::now() - started, 280ms);
  // Two channels run the one counter down together, and each start sets it again.
  ASSERT_EQ(m_layer.CreateChannel(nullptr, nullptr), 1);
  m_lastSlot = 1;
  started = std::chrono::steady_clock::now();
  m_requests.Want(4, 1);
  ASSERT_TRUE(RunUntil([&] { return m_requests.Replies().size() == 7; }));
  EXPECT_GE(std::chrono::steady_clock::now() - started, 90ms);
  EXPECT_EQ(m_layer.PacketDelayCounter().load() <= 0, true) << "no packet left before the counter ran out";
}

INSTANTIATE_TEST_SUITE_P(Kinds, TransportTest,
                         ::testing::Values(Libraries{.mbx = Whole}, Libraries{.net = Whole},
                                           Libraries{.hil = Whole, .boards = 0b0001}),
                         [](const auto& info) {
                           return info.param.hil == Whole ? "Hilscher"
                                                          : (info.param.mbx == Whole ? "Mailbox" : "Netlib");
                         });

}  // namespace
}  // namespace nx::mbplus::test
