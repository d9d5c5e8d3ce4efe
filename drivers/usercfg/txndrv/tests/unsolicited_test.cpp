// A channel in unsolicited mode in the test host on the fake port: packets found by their key
// in the first device that registers it, the dead time after a key no device knows, the receive
// time-out and its message, transactions that begin with comments, and the reads completed per
// tick from the values the packets left.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/test_registry.h"
#include "drivers/usercfg/txndrv/tag_address.h"
#include "drivers/usercfg/txndrv/tests/unsolicited_profile.h"

namespace nx::txndrv {
namespace {

using Bytes = std::vector<BYTE>;
using driver_test::FakeTag;

constexpr const WCHAR* kModule = u"txndrv_fakeport_u.dll";
constexpr DWORD kPassMs = 10;
constexpr double kNotGood = -1000;

class TxnUnsolicitedTest : public ::testing::Test {
 protected:
  // `tags`: each device's tags besides "T" (the system tag, or more of "T" to read).
  void Start(bool logTimeouts, const std::vector<const WCHAR*>& moreTags = {}) {
    host_.reset();
    tags_.clear();
    devices_.clear();
    host_ = std::make_unique<driver_test::DriverHost>(kModule, "TxnSetPortFactory");
    ASSERT_TRUE(host_->Start());
    channel_ = &host_->AddChannel(u"Channel1");
    ASSERT_TRUE(
        test::GiveChannelSettings(*channel_, {.unsolicited = true, .keyLength = 2, .logTimeouts = logTimeouts}));
    for (const WCHAR* name : {u"Device1", u"Device2"}) {
      driver_test::FakeDevice& device = channel_->AddDevice(name, u"Default", 1);
      ASSERT_TRUE(test::GiveProfile(device, profile_()));
      devices_.push_back(&device);
    }
    host_->StartChannel(*channel_);
    for (driver_test::FakeDevice* device : devices_) AddTag(*device, u"T", u"T", DATATYPE_WORD);
    for (std::size_t i = 0; i < moreTags.size(); ++i) {
      const bool system = std::u16string(moreTags[i]) == kPacketOnTimeTag;
      AddTag(*devices_[0], moreTags[i], system ? moreTags[i] : u"T", system ? DATATYPE_BOOLEAN : DATATYPE_WORD);
    }
    Pass(100);
  }
  void AddTag(driver_test::FakeDevice& device, const WCHAR* name, const WCHAR* address, DATATYPE type) {
    FakeTag& tag = device.AddTag(name, address, type, 50);
    ASSERT_TRUE(host_->AddTag(tag));
    host_->StartScan(tag);
    tags_.push_back(&tag);
  }
  void Pass(DWORD ms) {
    for (DWORD at = 0; at < ms; at += kPassMs) ASSERT_TRUE(host_->Advance(kPassMs));
  }
  void Deliver(const Bytes& bytes) {
    driver_test::FakePort* port = host_->Ports().PortOfSlot(0);
    ASSERT_NE(port, nullptr);
    port->Deliver(bytes);
    Pass(100);
  }
  // The last report of the tag (each device's "T" first): its value (true: -1), or kNotGood
  // (the profile's tags start as updated, with the value 0).
  double Value(std::size_t tag) const {
    const auto reports = tags_.at(tag)->reports.Events();
    return reports.empty() || !reports.back().good ? kNotGood : reports.back().number;
  }
  std::size_t Logged(const char16_t* text) const {
    return host_->Log().CountIf([&](const driver_test::LogLine& line) { return line.text == text; });
  }

  driver_test::TestRegistry registry_;
  // Each device's profile.
  std::function<std::shared_ptr<txn::CTxnDeviceProfile>()> profile_ = test::KeyedProfile;
  std::unique_ptr<driver_test::DriverHost> host_;
  driver_test::FakeChannel* channel_ = nullptr;
  std::vector<driver_test::FakeDevice*> devices_;
  std::vector<FakeTag*> tags_;
};

TEST_F(TxnUnsolicitedTest, AKeyReachesTheFirstDeviceThatRegistersIt) {
  Start(false);
  EXPECT_EQ(Value(0), 0) << "no packet yet: the profile tag's first value";
  Deliver({0x01, 0x05, 0x00, 0x2A});
  EXPECT_EQ(Value(0), 42);
  EXPECT_EQ(Value(1), 0) << "the second device with the same key is never reached";
  Deliver({0x01, 0x05, 0x01, 0x00});
  EXPECT_EQ(Value(0), 256);
}

TEST_F(TxnUnsolicitedTest, AnUnknownKeyStartsTheDeadTimeWhoseBytesAreDropped) {
  Start(true);
  Deliver({0x09, 0x09});
  Deliver({0x01, 0x05, 0x00, 0x07});  // within the dead time
  EXPECT_EQ(Value(0), 0);
  Pass(1000);
  EXPECT_EQ(Logged(u"Unsolicited message dead time expired."), 1u);
  Deliver({0x01, 0x05, 0x00, 0x08});
  EXPECT_EQ(Value(0), 8);
}

TEST_F(TxnUnsolicitedTest, APacketCutShortIsDroppedAfterTheReceiveTimeoutLoggedOnlyWithTheOption) {
  for (const bool log : {true, false}) {
    SCOPED_TRACE(log ? "logged" : "not logged");
    Start(log);
    Deliver({0x01, 0x05, 0x00});
    Pass(1000);
    EXPECT_EQ(Value(0), 0);
    EXPECT_EQ(Logged(u"Unsolicited message receive timeout."), log ? 1u : 0u);
    Deliver({0x01, 0x05, 0x00, 0x03});
    EXPECT_EQ(Value(0), 3) << "the bytes cut short were dropped";
  }
}

TEST_F(TxnUnsolicitedTest, ThePacketTimeTagIsTrueOnceTheWaitTimeHasPassedWithoutAPacket) {
  Start(false, {kPacketOnTimeTag});
  Deliver({0x01, 0x05, 0x00, 0x01});
  EXPECT_EQ(Value(2), 0) << "a packet came within the wait time";
  Pass(800);
  EXPECT_EQ(Value(2), 0);
  Pass(200);
  EXPECT_EQ(Value(2), -1) << "true: 1,000 ms without a packet";
  Deliver({0x01, 0x05, 0x00, 0x01});
  EXPECT_EQ(Value(2), 0);
}

// On a line (no TCP listener) a write that awaits a response keeps the channel until the
// receive time-out, then fails; a packet that came meanwhile runs after it.
TEST_F(TxnUnsolicitedTest, AWriteAwaitingAResponseFailsAtTheReceiveTimeout) {
  profile_ = [] {
    auto profile = test::KeyedProfile();
    test::AddAnsweredWrite(*profile);
    return profile;
  };
  ASSERT_NO_FATAL_FAILURE(Start(false));
  ASSERT_TRUE(host_->WriteWord(*tags_[0], 7, 1));
  Pass(100);
  Deliver({0x01, 0x05, 0x00, 0x09});
  EXPECT_EQ(tags_[0]->writes.Count(), 0u);
  EXPECT_EQ(Value(0), 0) << "the packet waits for the write";
  Pass(900);
  ASSERT_EQ(tags_[0]->writes.Count(), 1u);
  EXPECT_EQ(tags_[0]->writes.Events().front().result, 0);
  Pass(100);
  EXPECT_EQ(Value(0), 9);
}

// A packet's transaction that waits for a second response (whose bytes would go to the
// collector) waits the receive time-out only; the packet that came meanwhile runs then.
TEST_F(TxnUnsolicitedTest, ASecondResponseAwaitedInAPacketsTransactionEndsAtTheReceiveTimeout) {
  profile_ = [] {
    auto profile = test::KeyedProfile();
    auto* tag = static_cast<txn::CTxnTag*>(profile->GetTags().Find(u"T"));
    txn::CTxnTransaction& unsolicited = *tag->GetTransactions().FindKind(txn::kTxnUnsolicited);
    test::Append<txn::CTxnLogEventCmd>(unsolicited).message = u"Got <tag>";
    test::Append<txn::CTxnReadResponseCmd>(unsolicited).numberOfBytes = 4;
    return profile;
  };
  ASSERT_NO_FATAL_FAILURE(Start(false));
  Deliver({0x01, 0x05, 0x00, 0x05});
  EXPECT_EQ(Logged(u"Got 5"), 1u);
  Deliver({0x01, 0x05, 0x00, 0x06});
  Pass(500);
  EXPECT_EQ(Logged(u"Got 6"), 0u) << "the first packet's transaction still waits";
  Pass(600);
  EXPECT_EQ(Logged(u"Got 6"), 1u);
}

// A transaction that begins (behind a comment) with a function block takes its packet at the
// block's first Read Response, goes on inside the block and then after it.
TEST_F(TxnUnsolicitedTest, APacketOfAFunctionBlockFirstTransactionGoesOnInsideTheBlock) {
  profile_ = test::FunctionBlockFirstProfile;
  ASSERT_NO_FATAL_FAILURE(Start(false));
  ASSERT_TRUE(test::GiveHeadFunctionBlock(host_->Module()));
  AddTag(*devices_[0], u"F", u"F", DATATYPE_WORD);
  Deliver({0x02, 0x07, 0x00, 0x07});
  EXPECT_EQ(Value(2), 7);
  EXPECT_EQ(Logged(u"Got 7"), 1u);
  EXPECT_EQ(Value(0), 0) << "another key's tag";
}

// The setting's reads and one more complete in one tick (a setting below one counts as one):
// the timer passes that all reads due at once take.
TEST_F(TxnUnsolicitedTest, TheReadsOfOneTickAreTheSettingAndOneMore) {
  constexpr std::size_t kTags = 252;
  for (const DWORD setting : {0u, 200u}) {
    SCOPED_TRACE(setting);
    registry_.SetDriverDword(u"User Configurable Driver", u"UnsolTagUpdatesPerTick", setting);
    Start(false, std::vector<const WCHAR*>(kTags - 2, u"T2"));
    Pass(1000);  // every read has had its first value
    auto reported = [&] {
      std::size_t count = 0;
      for (const FakeTag* tag : tags_) count += tag->reports.Count();
      return count;
    };
    const std::size_t before = reported();
    const DWORD passes = channel_->TimerPasses();
    host_->Tick().Advance(50);  // every tag is due again
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (reported() - before < kTags && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(reported() - before, kTags);
    const DWORD taken = channel_->TimerPasses() - passes;
    if (setting == 0) {
      EXPECT_GE(taken, kTags / 2 - 1) << "two a tick";
    } else {
      EXPECT_LE(taken, 4u) << "201 a tick";
    }
  }
}

}  // namespace
}  // namespace nx::txndrv
