// The kit's serial channel in the test host through a driver made of it (serial_test_driver.cpp)
// against a simulated device on the fake port: a transaction opened without a frame takes the
// device's attempts and time-out, work of the driver's own holds the requests back until it is
// done, and the framework's address hooks check, rewrite and place addresses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/values/datatype.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "tests/sim/codec.h"
#include "tests/sim/fake_port_engine_test.h"
#include "tests/sim/fault_plan.h"
#include "tests/sim/simulator.h"

namespace nx::kit {
namespace {

using driver_test::FakeTag;

constexpr const WCHAR* kModel = u"Serial Test";

// Answers 'R', n with the one byte n + 100.
class RegisterDevice final : public sim::Codec {
 public:
  std::size_t RequestLength(std::span<const std::uint8_t> input) const override { return input.size() >= 2 ? 2 : 0; }
  sim::Frames Answer(std::span<const std::uint8_t> request) override {
    if (request.size() != 2 || request[0] != 'R') return {};
    return {{static_cast<std::uint8_t>(request[1] + 100)}};
  }
};

class SerialChannelTest : public sim::FakePortEngineTest {
 protected:
  SerialChannelTest()
      : FakePortEngineTest(sim_, {.module = u"kit_serial_test_driver_u.dll",
                                  .portFactoryExport = "KitSerialTestSetPortFactory",
                                  .station = 1,
                                  .attempts = 3,
                                  .requestTimeoutMs = 200}) {}

  RegisterDevice device_sim_;
  sim::Simulator sim_{device_sim_};
};

TEST_F(SerialChannelTest, AnOpenedTransactionHasTheDevicesAttemptsAndTimeOut) {
  Start(kModel);
  // Read once: the next scan is a minute away.
  FakeTag& r5 = Tag(u"R5", DATATYPE_WORD, true, 1, 60000);
  ASSERT_TRUE(RunUntil([&] { return LastGood(r5) == 105.0; })) << sim_.Record().Dump();

  // Unanswered, the frame goes once an attempt, each attempt's time-out and quiet line apart.
  sim_.SetPlan(sim::FaultPlan().From(sim_.Requests() + 1, {.kind = sim::FaultKind::Silent}));
  FakeTag& r6 = Tag(u"R6", DATATYPE_WORD, true, 1, 60000);
  ASSERT_TRUE(RunUntil([&] { return !r6.reports.Events().empty(); })) << sim_.Record().Dump();
  EXPECT_FALSE(r6.reports.Events().front().good);
  EXPECT_EQ(Sent(), (std::vector<driver_test::Bytes>{{'R', 5}, {'R', 6}, {'R', 6}, {'R', 6}})) << sim_.Record().Dump();
}

TEST_F(SerialChannelTest, OwnWorkHoldsTheRequestsBackUntilItIsDone) {
  Start(kModel);
  host_->Entry().AutoGenerateTagDatabase(channel_, device_);
  ASSERT_TRUE(host_->Advance(kPassMs));
  FakeTag& r7 = Tag(u"R7", DATATYPE_WORD);
  // The hold lasts 200 ms: nothing goes for the first 150.
  for (int pass = 0; pass < 15; ++pass) ASSERT_TRUE(host_->Advance(kPassMs));
  EXPECT_TRUE(Sent().empty()) << sim_.Record().Dump();
  ASSERT_TRUE(RunUntil([&] { return LastGood(r7) == 107.0; })) << sim_.Record().Dump();
}

TEST_F(SerialChannelTest, AddressHooksRewriteTheNormalFormAndRefuseBadStoredAddresses) {
  Start(kModel);
  struct Case {
    const WCHAR* address;
    int code;
    const WCHAR* kept;
  };
  const Case cases[] = {
      {u"r007", kAddressValid, u"R7"},
      {u"R256", kAddressOutOfRange, u"R256"},
      {u"Q1", kAddressSyntaxError, u"Q1"},
  };
  for (const Case& c : cases) {
    CString address(c.address);
    int dataType = DATATYPE_DEFAULT;
    int access = kAccessDriverChooses;
    EXPECT_EQ(host_->Entry().IsAddressValid(device_, address, dataType, access, false, false), c.code);
    EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(address)), c.kept);
  }
  FakeTag& bad = device_->AddTag(u"Bad", u"Q1", DATATYPE_WORD, 100);
  EXPECT_FALSE(host_->AddTag(bad));
  EXPECT_EQ(LogCount(u"Address 'Q1' is not valid on device"), 1u);
}

}  // namespace
}  // namespace nx::kit
