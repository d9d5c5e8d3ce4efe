// The request cycle of the Westronics serial driver in the driver test host, against the
// simulated RTU slave on the fake port, on the simulated tick: the frames of reads and writes,
// retries after bad, silent and late replies, and the exceptions the device answers with.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "drivers/test_host/driver_host.h"
#include "tests/sim/fake_port.h"
#include "tests/sim/modbus/serial_sim.h"
#include "tests/sim/simulator.h"

namespace westronics_serial_test {
namespace {

using nx::driver_test::Bytes;
using nx::driver_test::DriverHost;
using nx::driver_test::FakeChannel;
using nx::driver_test::FakeDevice;
using nx::driver_test::FakeTag;
using nx::driver_test::LogLine;
using nx::driver_test::SentFrame;
using nx::driver_test::TagReport;
using nx::modbus::test::kSerialException;
using nx::modbus::test::RtuFrame;
using nx::sim::Fault;
using nx::sim::FaultKind;
using nx::sim::FaultPlan;

constexpr const WCHAR* kModuleName = u"drv_westronics_serial_fakeport_u.dll";
constexpr const char* kSetPortFactory = "WestronicsSerialSetPortFactory";
constexpr const WCHAR* kModel = u"Series 1200";
constexpr std::uint8_t kUnit = 1;
constexpr DWORD kPassMs = 10;
const std::u16string kNotResponding = u"Device 'Channel1.Device1' is not responding.";

Fault Exception(std::uint8_t code) { return {.kind = FaultKind::OwnFault, .value = code, .custom = kSerialException}; }

class WestronicsSerialEngineTest : public ::testing::Test {
 protected:
  void SetUp() override { Restart(); }

  // A new host and simulator (the slave's tables stay).
  void Restart(const WCHAR* model = kModel) {
    host_.reset();
    sim_ = std::make_unique<nx::sim::Simulator>(slave_);
    host_ = std::make_unique<DriverHost>(kModuleName, kSetPortFactory);
    host_->Ports().SetTimedResponder(nx::sim::OnFakePort(*sim_));
    ASSERT_TRUE(host_->Start());
    channel_ = &host_->AddChannel(u"Channel1");
    device_ = &channel_->AddDevice(u"Device1", model, kUnit);
    host_->StartChannel(*channel_);
  }

  FakeTag& Tag(const WCHAR* address, DATATYPE type, DWORD rateMs = 100) {
    FakeTag& tag = device_->AddTag(address, address, type, rateMs);
    tag.readWrite = address[0] == u'1' || address[0] == u'3' ? 0 : 1;
    EXPECT_TRUE(host_->AddTag(tag));
    host_->StartScan(tag);
    return tag;
  }
  FakeTag& WriteOnlyTag(const WCHAR* address, DATATYPE type) {
    FakeTag& tag = device_->AddTag(address, address, type, 60000);
    tag.readWrite = 1;
    EXPECT_TRUE(host_->AddTag(tag));
    return tag;
  }

  void Run(DWORD ms) {
    for (DWORD elapsed = 0; elapsed < ms; elapsed += kPassMs) ASSERT_TRUE(host_->Advance(kPassMs));
  }
  bool RunUntil(const std::function<bool()>& done, DWORD ms = 3000) {
    for (DWORD elapsed = 0; elapsed < ms; elapsed += kPassMs) {
      if (done()) return true;
      if (!host_->Advance(kPassMs)) return false;
    }
    return done();
  }

  bool Write(FakeTag& tag, VARTYPE type, double number) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_R8;
    value.dblVal = number;
    VariantChangeType(&value, &value, 0, type);
    const bool queued = host_->Entry().WriteTag(&tag, &value, 1) != 0;
    VariantClear(&value);
    return queued;
  }
  static std::size_t WritesDone(const FakeTag& tag, bool good) {
    return tag.writes.CountIf([&](const auto& w) { return (w.result != 0) == good; });
  }
  static std::optional<double> LastGood(const FakeTag& tag) {
    std::optional<double> value;
    for (const TagReport& report : tag.reports.Events()) {
      if (report.good) value = report.number;
    }
    return value;
  }
  std::size_t LogCount(const std::u16string& text) const {
    return host_->Log().CountIf([&](const LogLine& line) { return line.text == text; });
  }
  std::vector<Bytes> Sent() const {
    std::vector<Bytes> frames;
    for (const SentFrame& frame : host_->Ports().sent.Events()) frames.push_back(frame.bytes);
    return frames;
  }

  nx::modbus::test::RtuSlave slave_{kUnit};
  std::unique_ptr<nx::sim::Simulator> sim_;
  std::unique_ptr<DriverHost> host_;
  FakeChannel* channel_ = nullptr;
  FakeDevice* device_ = nullptr;
};

TEST_F(WestronicsSerialEngineTest, DeviceIdsAreOneTo255) {
  struct Case {
    const WCHAR* id;
    int valid;
  };
  for (const Case& c : {Case{u"0", 0}, Case{u"1", 1}, Case{u"255", 1}, Case{u"256", 0}, Case{u"x", 0}}) {
    CString id(c.id);
    EXPECT_EQ(host_->Entry().IsDeviceIDValid(channel_, kModel, id, nullptr), c.valid) << static_cast<int>(c.id[0]);
  }
}

// Ten holding registers of device 1 are one read: 01 03 00 00 00 0A and the CRC C5 CD.
TEST_F(WestronicsSerialEngineTest, TenHoldingRegistersAreOneRead) {
  std::vector<FakeTag*> tags;
  static const WCHAR* kAddresses[] = {u"400001", u"400002", u"400003", u"400004", u"400005",
                                      u"400006", u"400007", u"400008", u"400009", u"400010"};
  for (int i = 0; i < 10; ++i) {
    slave_.SetHolding(static_cast<std::uint16_t>(i), static_cast<std::uint16_t>(100 + i));
    tags.push_back(&Tag(kAddresses[i], DATATYPE_WORD));
  }
  ASSERT_TRUE(RunUntil([&] { return std::all_of(tags.begin(), tags.end(), [](FakeTag* t) { return LastGood(*t); }); }));
  EXPECT_EQ(LastGood(*tags[9]), 109);
  const Bytes expected{0x01, 0x03, 0x00, 0x00, 0x00, 0x0A, 0xC5, 0xCD};
  EXPECT_EQ(Sent().front(), expected);
}

// A 32-bit range answers four bytes a register: a DWord low word first, a Float (one register
// a float) high word first.
std::optional<std::vector<std::uint8_t>> ThirtyTwoBitRanges(std::span<const std::uint8_t> pdu) {
  if (pdu.size() < 5 || pdu[0] != 0x03 || pdu[3] != 0x00 || pdu[4] != 0x01) return std::nullopt;
  if (pdu[1] == 0x17 && pdu[2] == 0x70) return std::vector<std::uint8_t>{0x03, 0x04, 0x00, 0x02, 0x00, 0x01};
  if (pdu[1] == 0x1F && pdu[2] == 0x40) return std::vector<std::uint8_t>{0x03, 0x04, 0x3F, 0xC0, 0x00, 0x00};
  return std::nullopt;
}

TEST_F(WestronicsSerialEngineTest, ValuesOfEachKindAreRead) {
  slave_.SetVendorHandler(ThirtyTwoBitRanges);
  slave_.SetHolding(2, 0x8000);
  slave_.SetInput(0, 0xFFFE);
  slave_.SetCoil(9, true);
  FakeTag& dword = Tag(u"406001", DATATYPE_DWORD);
  FakeTag& real = Tag(u"408001", DATATYPE_FLOAT);
  FakeTag& bit = Tag(u"400003.15", DATATYPE_BOOLEAN);
  FakeTag& input = Tag(u"300001", DATATYPE_SHORT);
  FakeTag& coil = Tag(u"000010", DATATYPE_BOOLEAN);
  FakeTag& array = Tag(u"400001 [2]", DATATYPE_WORD_ARRAY);
  ASSERT_TRUE(RunUntil(
      [&] { return LastGood(dword) && LastGood(real) && LastGood(bit) && LastGood(input) && LastGood(coil); }));
  EXPECT_EQ(LastGood(dword), 0x00010002);
  EXPECT_EQ(LastGood(real), 1.5);
  EXPECT_NE(LastGood(bit), 0);
  EXPECT_EQ(LastGood(input), -2);
  EXPECT_NE(LastGood(coil), 0);
  ASSERT_TRUE(RunUntil([&] { return array.reports.CountIf([](const TagReport& r) { return r.good; }) > 0; }));
}

TEST_F(WestronicsSerialEngineTest, WritesGoOutByTypeAndABitAsAReadThenAWrite) {
  struct Case {
    const WCHAR* address;
    DATATYPE type;
    double value;
    std::vector<Bytes> pdus;
  };
  slave_.SetHolding(6, 0x0101);
  // The one 32-bit register takes its four bytes.
  slave_.SetVendorHandler([](std::span<const std::uint8_t> pdu) -> std::optional<std::vector<std::uint8_t>> {
    if (pdu.size() < 5 || pdu[0] != 0x10 || pdu[1] != 0x17) return std::nullopt;
    return std::vector<std::uint8_t>(pdu.begin(), pdu.begin() + 5);
  });
  const Case cases[] = {
      {u"400003", DATATYPE_SHORT, -2, {{0x06, 0x00, 0x02, 0xFF, 0xFE}}},
      {u"406001", DATATYPE_DWORD, 0x11223344, {{0x10, 0x17, 0x70, 0x00, 0x01, 0x04, 0x33, 0x44, 0x11, 0x22}}},
      {u"000003", DATATYPE_BOOLEAN, 1, {{0x05, 0x00, 0x02, 0xFF, 0x00}}},
      {u"400007.4", DATATYPE_BOOLEAN, 1, {{0x03, 0x00, 0x06, 0x00, 0x01}, {0x06, 0x00, 0x06, 0x01, 0x11}}},
  };
  for (const Case& c : cases) {
    FakeTag& tag = WriteOnlyTag(c.address, c.type);
    const std::size_t before = Sent().size();
    ASSERT_TRUE(Write(tag, c.type == DATATYPE_BOOLEAN ? VT_BOOL : VT_R8, c.value));
    ASSERT_TRUE(RunUntil([&] { return WritesDone(tag, true) == 1; })) << static_cast<int>(c.type);
    const std::vector<Bytes> sent = Sent();
    ASSERT_EQ(sent.size(), before + c.pdus.size());
    for (std::size_t i = 0; i < c.pdus.size(); ++i) EXPECT_EQ(sent[before + i], RtuFrame(kUnit, c.pdus[i]));
    host_->RemoveTag(tag);
  }
  EXPECT_EQ(slave_.Holding(6), 0x0111);
}

// Three attempts without an answer fail the read; the framework says so once.
TEST_F(WestronicsSerialEngineTest, ASilentDeviceFailsAfterThreeAttempts) {
  device_->attempts = 3;
  device_->requestTimeoutMs = 100;
  sim_->SetPlan(FaultPlan().From(1, {.kind = FaultKind::Silent}));
  FakeTag& tag = Tag(u"400001", DATATYPE_WORD, 50);
  ASSERT_TRUE(RunUntil([&] { return LogCount(kNotResponding) > 0; }, 2000));
  EXPECT_EQ(Sent().size(), 3u);
  Run(1000);
  EXPECT_EQ(LogCount(kNotResponding), 1u);
  EXPECT_TRUE(device_->GetErrorState());
  EXPECT_FALSE(LastGood(tag).has_value());
}

// A bad CRC, another function, a cut reply use an attempt at once; split and late ones are
// waited for. A reply later than the time-out is never taken for the next request.
TEST_F(WestronicsSerialEngineTest, MisbehavingRepliesAreAskedAgainWhileAttemptsLast) {
  struct Case {
    const char* name;
    Fault fault;
    std::size_t sends;  // 0: not checked
  };
  const Case cases[] = {
      {"bad CRC", {.kind = FaultKind::BadCheck}, 2},
      {"other function", {.kind = FaultKind::Garble, .at = 1, .value = 0x40, .fixCheck = true}, 2},
      {"cut short", {.kind = FaultKind::HangUp, .at = 4}, 2},
      {"split", {.kind = FaultKind::Split, .at = 3, .ms = 30}, 1},
      {"later than the time-out", {.kind = FaultKind::Late, .ms = 150}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    device_->attempts = 2;
    device_->requestTimeoutMs = 100;
    slave_.SetHolding(0, 77);
    slave_.SetHolding(40, 88);
    sim_->SetPlan(FaultPlan().On(1, c.fault));
    FakeTag& first = Tag(u"400001", DATATYPE_WORD, 60000);
    FakeTag& second = Tag(u"400041", DATATYPE_WORD, 60000);
    ASSERT_TRUE(RunUntil([&] { return LastGood(first).has_value() && LastGood(second).has_value(); }, 2000));
    EXPECT_EQ(LastGood(first), 77);
    EXPECT_EQ(LastGood(second), 88);
    if (c.sends != 0) {
      EXPECT_EQ(Sent().size(), c.sends + 1);
    }
  }
}

// Exception 2 deactivates the block with its six-digit range; any other code fails the read,
// logged once until the block reads well again.
TEST_F(WestronicsSerialEngineTest, BlockExceptionsNameTheRange) {
  sim_->SetPlan(FaultPlan().On(1, Exception(2)));
  Tag(u"400001", DATATYPE_WORD, 60000);
  Tag(u"400011", DATATYPE_WORD, 60000);
  ASSERT_TRUE(
      RunUntil([&] { return LogCount(u"Bad address in block [400001 to 400011] on device 'Channel1.Device1'") == 1; }));
  EXPECT_FALSE(device_->GetErrorState());

  Restart();
  sim_->SetPlan(FaultPlan().From(1, Exception(4)));
  Tag(u"300001", DATATYPE_WORD, 50);
  const std::u16string refused =
      u"Block address [300001 to 300001] on device 'Channel1.Device1' responded with exception code 4.";
  ASSERT_TRUE(RunUntil([&] { return Sent().size() >= 4; }));
  EXPECT_EQ(LogCount(refused), 1u);
}

// Manual RTS with raise 10 ms, wait 0 and drop 20 ms: RTS rises on the first tick, the frame
// goes once the raise time has run down, RTS drops once the drop time has run down after it
// (each pass of the timer moves the simulated tick on; the test's passes may add a step of
// their own).
TEST_F(WestronicsSerialEngineTest, ManualRtsRaisesSendsAndDropsOnTheSimulatedTick) {
  _tagCOMPARAMS params;
  channel_->GetCommParams(params);
  params.dwFlowControl = kFlowRtsManual;
  channel_->SetCommParams(params);
  channel_->rtsRaiseMs = 10;
  channel_->rtsDropMs = 20;
  slave_.SetHolding(0, 5);
  channel_->PaceTick(&host_->Tick(), kPassMs);
  FakeTag& tag = Tag(u"400001", DATATYPE_WORD, 60000);
  ASSERT_TRUE(RunUntil([&] { return LastGood(tag).has_value(); }));
  channel_->PaceTick(nullptr, 0);
  nx::driver_test::FakePort* port = host_->Ports().PortOfSlot(0);
  ASSERT_NE(port, nullptr);
  const std::vector<nx::driver_test::RtsChange> rts = port->rts.Events();
  ASSERT_GE(rts.size(), 2u);
  EXPECT_TRUE(rts[0].raised);
  EXPECT_FALSE(rts[1].raised);
  std::vector<nx::sim::RecordedFrame> sent;
  for (const nx::sim::RecordedFrame& frame : sim_->Record().Events()) {
    if (frame.direction == nx::sim::Direction::ToDevice) sent.push_back(frame);
  }
  ASSERT_FALSE(sent.empty());
  EXPECT_GE(sent[0].ms - rts[0].tick, 10u) << "the raise time before the frame";
  EXPECT_LE(sent[0].ms - rts[0].tick, 10u + 2 * kPassMs);
  EXPECT_GE(rts[1].tick - sent[0].ms, 20u) << "the drop time after it";
  EXPECT_LE(rts[1].tick - sent[0].ms, 20u + 2 * kPassMs);
}

// An SM100's first request waits while the decimal placements of points 10 to 109 are read,
// ten points a read; its point values are scaled by them both ways.
TEST_F(WestronicsSerialEngineTest, Sm100PointsAreScaledByThePlacementsReadFirst) {
  Restart(u"SM100");
  for (int point = 10; point <= 109; ++point) slave_.SetHolding(static_cast<std::uint16_t>(4936 + 10 * point), 0);
  slave_.SetHolding(5056, 2);  // point 12
  slave_.SetHolding(5066, 1);  // point 13
  slave_.SetInput(11, static_cast<std::uint16_t>(-1234));
  FakeTag& point = Tag(u"300012", DATATYPE_FLOAT);
  ASSERT_TRUE(RunUntil([&] { return LastGood(point).has_value(); }));
  EXPECT_NEAR(*LastGood(point), -12.34, 1e-4);
  const std::vector<Bytes> sent = Sent();
  ASSERT_GE(sent.size(), 11u);
  for (int i = 0; i < 10; ++i) {
    const auto start = static_cast<std::uint16_t>(5036 + 100 * i);
    const Bytes pdu{0x03, static_cast<std::uint8_t>(start >> 8), static_cast<std::uint8_t>(start & 0xFF), 0x00, 100};
    EXPECT_EQ(sent[i], RtuFrame(kUnit, pdu));
  }
  EXPECT_EQ(LogCount(u"Reading SM100 decimal placement data for device 'Channel1.Device1' points 100 to 110."), 1u);

  FakeTag& written = WriteOnlyTag(u"400013", DATATYPE_FLOAT);
  const std::size_t before = Sent().size();
  ASSERT_TRUE(Write(written, VT_R4, 1.5));
  ASSERT_TRUE(RunUntil([&] { return WritesDone(written, true) == 1; }));
  EXPECT_EQ(Sent().at(before), RtuFrame(kUnit, Bytes{0x06, 0x00, 0x0C, 0x00, 0x0F}));
  EXPECT_EQ(slave_.Holding(12), 15);
}

// A placement table that does not answer is given up once; the request that waited goes on.
TEST_F(WestronicsSerialEngineTest, AnUnansweredPlacementReadLetsTheRequestGoOn) {
  Restart(u"SM100");
  device_->attempts = 2;
  device_->requestTimeoutMs = 100;
  sim_->SetPlan(FaultPlan().On(1, {.kind = FaultKind::Silent}).On(2, {.kind = FaultKind::Silent}));
  slave_.SetHolding(0, 7);
  FakeTag& word = Tag(u"400001", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return LastGood(word).has_value(); }));
  EXPECT_EQ(LastGood(word), 7);
  EXPECT_EQ(LogCount(u"Failed to read SM100 decimal placement data for device 'Channel1.Device1'."), 1u);
  const std::vector<Bytes> sent = Sent();
  ASSERT_GE(sent.size(), 3u);
  EXPECT_EQ(sent[1], sent[0]);
  EXPECT_EQ(sent[2], RtuFrame(kUnit, Bytes{0x03, 0x00, 0x00, 0x00, 0x01}));
}

// A new device has the tags of its model's points generated on an idle tick; a change of model
// generates those of its new model once.
TEST_F(WestronicsSerialEngineTest, PointTagsAreGeneratedForANewDeviceAndAnotherModel) {
  ASSERT_TRUE(RunUntil([&] { return channel_->generatedTags.Count() == 1; }));
  const nx::driver_test::GeneratedTags first = channel_->generatedTags.Events().front();
  ASSERT_EQ(first.names.size(), 27u);
  EXPECT_EQ(first.names.front(), u"PointData\\PointData_001");
  EXPECT_EQ(first.addresses.front(), u"307001");
  EXPECT_EQ(first.addresses.back(), u"307033");
  device_->SetModel(u"Series 3000");
  ASSERT_TRUE(RunUntil([&] { return channel_->generatedTags.Count() == 2; }));
  EXPECT_EQ(channel_->generatedTags.Events().back().names.size(), 99u);
  Run(200);
  EXPECT_EQ(channel_->generatedTags.Count(), 2u);
}

}  // namespace
}  // namespace westronics_serial_test
