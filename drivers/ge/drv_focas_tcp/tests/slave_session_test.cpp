// A slave device's session against the simulated CNC library through the wrappers: the
// parameter block it registers, the retries of busy calls and the message of each connect
// failure, and the copy of a message's data areas its tags read from.
#include "drivers/ge/drv_focas_tcp/slave_session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drivers/ge/drv_focas_tcp/tests/focas_test_folder.h"
#include "platform/sync/message_queue.h"

namespace nx::focas_tcp::test {
namespace {

using sim::CallFaultKind;
using sim::CallPlan;
using sim::cnc::Model;

constexpr const char* kCnc = "10.0.0.1";
constexpr std::int16_t kAreaR = 5;
constexpr std::int16_t kAreaD = 9;

// Reads a word with its low byte first: bytes 0x04 and 0x20 give 0x2004, which is 8196.
std::uint16_t At16(const std::vector<std::uint8_t>& block, std::size_t at) {
  return static_cast<std::uint16_t>(block[at] | block[at + 1] << 8);
}

// The device most tests here use. Both ends of an area count, so 0 to 99 and 100 to 199 are 100
// bytes each.
DeviceSettings TwoAreas() {
  DeviceSettings settings;
  settings.slave = 1;
  settings.serverPort = 8196;
  settings.memoryType = kAreaD;
  settings.startAddress = 40;
  settings.retries = 3;
  settings.timeout = 10;
  settings.aliveTime = 5;
  settings.areaCount = 2;
  settings.areas[0] = {kAreaR, 0, 99};
  settings.areas[1] = {kAreaD, 100, 199};
  return settings;
}

// Loads the library from a folder holding the extended wrapper and adds one simulated CNC, at the
// address the target names. Each test gets its own window and library.
class FocasSlaveSessionTest : public FocasFolderTest {
 protected:
  void SetUp() override {
    MakeFolder({kExtendedWrapperFile});
    ASSERT_TRUE(library_.Load(FolderPath()));
    cnc_->AddCnc(kCnc, 8193, Model::Series16i);
    target_.cncAddress = kCnc;
    target_.host = SlaveHostAddress(0);
    // The tests dereference the host, so setup stops here when no address was found.
    ASSERT_TRUE(target_.host.has_value());
    // The procedure does nothing, because the tests take messages from the queue themselves
    // instead of dispatching them.
    window_ = sync::CreateMessageWindow([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; });
  }
  void TearDown() override {
    sync::DestroyMessageWindow(window_);
    library_.Unload();
  }

  CFocasLibrary library_;
  SlaveTarget target_;
  HWND window_ = nullptr;
};

TEST_F(FocasSlaveSessionTest, RegistersTheDataAreasAndThisComputersReachableAddress) {
  const ConnectOutcome outcome = ConnectSlave(library_, target_, TwoAreas(), window_, 3);
  ASSERT_EQ(outcome.step, ConnectStep::Done);
  const auto blocks = cnc_->ParameterBlocks();
  ASSERT_EQ(blocks.size(), 1u);
  const std::vector<std::uint8_t>& block = blocks[0];
  // 16 bytes of host text, 8 header words and 3 entries of 6 words: 16 + 16 + 36 = 68.
  ASSERT_EQ(block.size(), 68u);
  const std::string host(reinterpret_cast<const char*>(block.data()));
  EXPECT_EQ(host, *target_.host);
  // A search from the end limited to position 0 is a prefix test. A loopback address would lead
  // the CNC back to itself, not to this computer.
  EXPECT_NE(host.rfind("127.", 0), 0u);
  const std::vector<std::uint16_t> header = {8196, kAreaD, 40, 3, 10, 5, 2, 0};
  for (std::size_t i = 0; i < header.size(); ++i) EXPECT_EQ(At16(block, 16 + 2 * i), header[i]) << i;
  // An entry carries the area's type, start and length, not its end: 100 to 199 is sent as 100,
  // 100. The third entry has no area and stays zero.
  const std::vector<std::uint16_t> entries = {1, kAreaR, 0, 100, 0, 0, 1, kAreaD, 100, 100, 0, 0, 0, 0, 0, 0, 0, 0};
  for (std::size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(At16(block, 32 + 2 * i), entries[i]) << i;

  const auto sessions = cnc_->Sessions();
  ASSERT_EQ(sessions.size(), 1u);
  EXPECT_EQ(sessions[0].slot, 3);
  EXPECT_EQ(sessions[0].aliveTime, 10);
  // The number in the outcome must be the one the session was started with, since arriving
  // messages are matched to their device by it.
  EXPECT_EQ(sessions[0].message, outcome.message);
  DisconnectSlave(library_, outcome.handle);
  EXPECT_TRUE(cnc_->Sessions().empty());
  EXPECT_TRUE(cnc_->Handles().empty());
}

// Makes one library call fail for each case, then checks where the connect stopped, which message
// that gives and how often the parameters were written.
TEST_F(FocasSlaveSessionTest, ConnectFailuresRetryBusyCallsAndPickTheirMessage) {
  struct Case {
    const char* call;
    int times;  // cued answers from the call's next one on; 0: every one
    long result;
    std::int16_t detail;
    ConnectStep step;
    UINT message;
    std::uint64_t parameterCalls;
  };
  // Result -1 is the busy answer. The parameter call is tried six times in all: five busy answers
  // still end in a connect, while endless ones give up after the sixth. Results 4 and 5 are not
  // retried, and for 5 the detail picks the message, such as 12 for 2535. Failures at the handle
  // or the timeout come before any parameter call, hence their count of 0.
  const Case kCases[] = {
      {"cnc_wrunsolicprm", 0, -1, 0, ConnectStep::Parameters, 2537, 6},
      {"cnc_wrunsolicprm", 5, -1, 0, ConnectStep::Done, 0, 6},
      {"cnc_wrunsolicprm", 1, 5, 3, ConnectStep::Parameters, 2526, 1},
      {"cnc_wrunsolicprm", 1, 5, 12, ConnectStep::Parameters, 2535, 1},
      {"cnc_wrunsolicprm", 1, 5, 13, ConnectStep::Parameters, 2536, 1},
      {"cnc_wrunsolicprm", 1, 4, 0, ConnectStep::Parameters, 2537, 1},
      {"cnc_unsolicstart", 0, -1, 0, ConnectStep::Start, 2538, 1},
      {"cnc_allclibhndl3", 1, -16, 0, ConnectStep::Handle, 2522, 0},
      {"cnc_settimeout", 1, -8, 0, ConnectStep::Timeout, 2523, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.call) + " " + std::to_string(c.result) + " x" + std::to_string(c.times));
    cnc_->SetDetailError(c.detail);
    // Plans number calls from the first one counted, and the counts carry over from case to case,
    // so the fault must start at the next call's number.
    const std::uint64_t next = calls_->Count(c.call) + 1;
    const std::uint64_t before = calls_->Count("cnc_wrunsolicprm");
    const sim::CallFault fault{.kind = CallFaultKind::Result, .result = c.result};
    calls_->SetPlan(c.times == 0 ? CallPlan().From(c.call, next, fault)
                                 : CallPlan().For(c.call, next, static_cast<std::uint64_t>(c.times), fault));
    const ConnectOutcome outcome = ConnectSlave(library_, target_, TwoAreas(), window_, 0);
    // The plan is cleared before the disconnect below, so that the cued fault cannot reach it or
    // the next case.
    calls_->SetPlan({});
    EXPECT_EQ(outcome.step, c.step);
    EXPECT_EQ(ConnectErrorMessage(outcome), c.message);
    EXPECT_EQ(calls_->Count("cnc_wrunsolicprm") - before, c.parameterCalls);
    if (outcome.step == ConnectStep::Done) {
      DisconnectSlave(library_, outcome.handle);
    } else {
      // The outcome keeps the library's own result, whichever message was picked for it.
      EXPECT_EQ(outcome.code, c.result);
    }
    EXPECT_TRUE(cnc_->Handles().empty());  // a failed connect frees its handle
  }
  // The cases above have a host address and cannot stop at this step, so its outcome is built by
  // hand.
  EXPECT_EQ(ConnectErrorMessage({.step = ConnectStep::Host}), 2521u);
}

TEST_F(FocasSlaveSessionTest, TagsReadBadUntilAMatchingMessageAndFollowEachOne) {
  const ConnectOutcome outcome = ConnectSlave(library_, target_, TwoAreas(), window_, 0);
  ASSERT_EQ(outcome.step, ConnectStep::Done);
  SlaveData data(TwoAreas());
  EXPECT_FALSE(data.Valid());
  // One past the end of area 0, one before the start of area 1, then area numbers on either side
  // of the valid 0 and 1.
  EXPECT_EQ(data.GetDataPointer(0, 100), nullptr);
  EXPECT_EQ(data.GetDataPointer(1, 99), nullptr);
  EXPECT_EQ(data.GetDataPointer(2, 0), nullptr);
  EXPECT_EQ(data.GetDataPointer(-1, 0), nullptr);

  std::vector<BYTE> buffers[focas::kUnsolicitedAreas];
  // Plays the server's part for one message: sends it, takes the notification from the queue,
  // reads the areas into zeroed buffers and offers them to the copy. Returns whether the copy took
  // it.
  const auto receive = [&](const std::vector<std::vector<std::uint8_t>>& areas) {
    EXPECT_TRUE(cnc_->SendMessage(outcome.message, areas));
    MSG message{};
    EXPECT_TRUE(PeekMessageW(&message, window_, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.lParam, outcome.message);
    // Starts with no count and no sizes, so those the copy compares come from the library's read.
    focas::UnsolicitedMessage descriptor{};
    for (int i = 0; i < focas::kUnsolicitedAreas; ++i) {
      buffers[i].assign(focas::kUnsolicitedAreaBytes, 0);
      descriptor.areas[i].buffer = buffers[i].data();
    }
    EXPECT_EQ(library_.RdUnsolicMsg(static_cast<SHORT>(message.lParam), &descriptor), 0);
    return data.StoreMessage(descriptor);
  };
  // The second round must replace what the first one stored, so a copy that kept old bytes would
  // fail.
  for (const std::uint8_t value : {0x21, 0x42}) {
    std::vector<std::uint8_t> r(100, value), d(100, static_cast<std::uint8_t>(value + 1));
    // The last byte of the first area and the first of the second differ from their neighbours, so
    // a copy shifted by one byte shows up.
    r[99] = 0x7F;
    d[0] = 0x01;
    ASSERT_TRUE(receive({r, d}));
    EXPECT_TRUE(data.Valid());
    EXPECT_EQ(*data.GetDataPointer(0, 0), value);
    EXPECT_EQ(*data.GetDataPointer(0, 99), 0x7F);
    // Places are given as addresses in the area, not as offsets: 100 is the first byte of area 1.
    EXPECT_EQ(*data.GetDataPointer(1, 100), 0x01);
    EXPECT_EQ(*data.GetDataPointer(1, 199), value + 1);
  }
  // Sizes or a count that do not match the device's areas make every tag bad.
  const std::vector<std::vector<std::vector<std::uint8_t>>> kWrong = {
      {std::vector<std::uint8_t>(100), std::vector<std::uint8_t>(99)},
      {std::vector<std::uint8_t>(100)},
      {std::vector<std::uint8_t>(100), std::vector<std::uint8_t>(100), std::vector<std::uint8_t>(1)},
  };
  // The copy is valid when this loop starts, so the first wrong message must also turn it bad, not
  // just be refused.
  for (const auto& areas : kWrong) {
    EXPECT_FALSE(receive(areas));
    EXPECT_FALSE(data.Valid());
  }
  DeviceSettings wide = TwoAreas();
  // Ends at 200 inclusive, so the area needs 101 bytes while the descriptor below offers 100.
  wide.areas[1].end = 200;  // 101 bytes
  SlaveData wider(wide);
  focas::UnsolicitedMessage descriptor{};
  descriptor.areaCount = 2;
  descriptor.areas[0] = {100, {}, buffers[0].data()};
  descriptor.areas[1] = {100, {}, buffers[1].data()};
  EXPECT_FALSE(wider.StoreMessage(descriptor));
  EXPECT_FALSE(wider.Valid());
  DisconnectSlave(library_, outcome.handle);
}

// The edges of an area's length: 10 to 9 is 0 bytes, 0 to 1429 is 1430 and 0 to 1499 is 1500.
TEST(FocasSlaveData, AreasOfNoBytesOrBeyondTheReceiveBuffersAreSafe) {
  struct Case {
    DataArea area;
    bool stored;
  };
  const Case kCases[] = {
      {{5, 10, 9}, true},     // no bytes: nothing to copy
      {{5, 0, 1429}, true},   // a whole receive buffer
      {{5, 0, 1499}, false},  // more than a receive buffer holds: never read
  };
  std::vector<BYTE> received(focas::kUnsolicitedAreaBytes, 0x5A);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.area.end);
    DeviceSettings settings;
    settings.areaCount = 1;
    settings.areas[0] = c.area;
    SlaveData data(settings);
    focas::UnsolicitedMessage descriptor{};
    descriptor.areaCount = 1;
    // The announced size equals the area's own length in each case, so only the limit of the
    // receive buffer can cause a refusal.
    descriptor.areas[0] = {static_cast<std::int16_t>(c.area.end - c.area.start + 1), {}, received.data()};
    EXPECT_EQ(data.StoreMessage(descriptor), c.stored);
    EXPECT_EQ(data.Valid(), c.stored);
  }
}

}  // namespace
}  // namespace nx::focas_tcp::test
