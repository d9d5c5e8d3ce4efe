// The slave driver in the driver test host: a master's requests come in on the fake port in
// pieces as a line delivers them, the replies go out, and the clients' tags read and write the
// same image, on the simulated tick.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "drivers/modbus/drv_modbus_listen/settings.h"
#include "drivers/protocols/modbus/rtu_framing.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/test_registry.h"
#include "platform/com/variant.h"
#include "tests/support/hex.h"

namespace nx::modbus_listen {
namespace {

using nx::driver_test::DriverHost;
using nx::driver_test::FakeChannel;
using nx::driver_test::FakeDevice;
using nx::driver_test::FakePort;
using nx::driver_test::FakeTag;
using nx::driver_test::TagReport;
using nx::test::Bytes;
using nx::test::Hex;
using nx::test::ToHex;

// Each test plays both sides of the slave: request bytes go in at the fake port of slot 0, tags
// act as the client, and replies are compared as hex text. Simulated time moves when a helper
// calls Advance, so every wait is a count of 10 ms passes. Wire addresses count from 0 while tag
// addresses count from 1, so register 0 on the line is tag 400001. Since one image lies behind
// both sides, a test writes on one and checks on the other.
constexpr DWORD kPassMs = 10;

// Appends the CRC low byte first, the order RTU uses on the wire: 01 03 00 00 00 01 has CRC 0x0A84
// and ends in 84 0A. Expected replies are built with it too.
Bytes WithCrc(const std::string& hex) {
  Bytes frame = Hex(hex);
  const std::uint16_t crc = nx::modbus::Crc16(frame);
  frame.push_back(static_cast<BYTE>(crc));
  frame.push_back(static_cast<BYTE>(crc >> 8));
  return frame;
}

class SlaveEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host_ = std::make_unique<DriverHost>(u"drv_modbus_listen_fakeport_u.dll", "ModbusListenSetPortFactory");
    ASSERT_TRUE(host_->Start());
    channel_ = &host_->AddChannel(u"Channel1");
    device_ = &channel_->AddDevice(u"Device1", u"Modbus", 1);
    host_->StartChannel(*channel_);
  }

  // The port may not exist yet when a test first asks, so this runs up to 100 passes, one
  // simulated second, until slot 0 has one.
  FakePort& Port() {
    FakePort* port = nullptr;
    for (int i = 0; i < 100 && port == nullptr; ++i) {
      port = host_->Ports().PortOfSlot(0);
      if (port == nullptr) host_->Advance(kPassMs);
    }
    EXPECT_NE(port, nullptr);
    return *port;
  }

  // Sends the frame in pieces of `piece` bytes, a pass between them; the replies sent since.
  std::string Request(const Bytes& frame, std::size_t piece = 3) {
    FakePort& port = Port();
    // Replies to earlier requests stay in the port's record; counting from here keeps them out of
    // this result.
    const std::size_t before = port.sent.Count();
    // An 8-byte frame with the default piece arrives as 3, 3 and 2 bytes.
    for (std::size_t at = 0; at < frame.size(); at += piece) {
      port.Deliver(Bytes(frame.begin() + at, frame.begin() + std::min(frame.size(), at + piece)));
      host_->Advance(kPassMs);
    }
    host_->Advance(kPassMs);
    std::string replies;
    const auto sent = port.sent.Events();
    // Each send becomes one line, so a silent slave gives an empty string and a reply split over
    // two sends would not match.
    for (std::size_t i = before; i < sent.size(); ++i) replies += ToHex(sent[i].bytes) + "\n";
    return replies;
  }

  // Without a device the tag goes on Device1. The address serves as the tag's name as well.
  FakeTag& Tag(const WCHAR* address, DATATYPE type, FakeDevice* device = nullptr) {
    FakeTag& tag = (device ? *device : *device_).AddTag(address, address, type, 100);
    tag.readWrite = 1;
    EXPECT_TRUE(host_->AddTag(tag));
    host_->StartScan(tag);
    return tag;
  }
  // The tag's last report after a scan period (100 ms) has passed.
  std::optional<TagReport> Last(FakeTag& tag) {
    // Twelve passes make 120 ms, enough for one 100 ms scan to fall inside.
    for (int i = 0; i < 12; ++i) host_->Advance(kPassMs);
    const auto reports = tag.reports.Events();
    if (reports.empty()) return std::nullopt;
    return reports.back();
  }
  // Whether the tag's last report is good.
  bool Good(FakeTag& tag) {
    const std::optional<TagReport> last = Last(tag);
    return last && last->good;
  }
  // The result says only that the write was queued; the pass after it gives the driver time to
  // carry it out.
  bool WriteWord(FakeTag& tag, WORD value) {
    const bool queued = host_->WriteWord(tag, value, 1);
    host_->Advance(kPassMs);
    return queued;
  }
  // Starts from the current settings so that fields the callback leaves alone keep their values. A
  // failed ASSERT leaves this helper, not the calling test.
  void SetDeviceSettings(FakeDevice& device, void (*change)(SlaveDeviceSettings&)) {
    auto* prop = dynamic_cast<CModbusSlaveDeviceProp*>(device.CustomProp());
    ASSERT_NE(prop, nullptr);
    SlaveDeviceSettings settings = prop->Get();
    change(settings);
    ASSERT_TRUE(prop->Set(settings));
  }

  // Declared before host_ so that it is destroyed after it.
  nx::driver_test::TestRegistry registry_;
  std::unique_ptr<DriverHost> host_;
  FakeChannel* channel_ = nullptr;
  FakeDevice* device_ = nullptr;
};

TEST_F(SlaveEngineTest, AMasterReadsWhatAClientWrote) {
  FakeTag& tag = Tag(u"400001", DATATYPE_WORD);
  ASSERT_TRUE(WriteWord(tag, 0x1234));
  // The second register was never written and reads as 0000.
  EXPECT_EQ(Request(WithCrc("01 03 00 00 00 02")), ToHex(WithCrc("01 03 04 12 34 00 00")) + "\n");
}

TEST_F(SlaveEngineTest, AClientReadsWhatAMasterWrote) {
  FakeTag& word = Tag(u"400005", DATATYPE_WORD);
  FakeTag& real = Tag(u"400010", DATATYPE_FLOAT);
  FakeTag& coil = Tag(u"000003", DATATYPE_BOOLEAN);
  EXPECT_EQ(Request(WithCrc("01 10 00 04 00 01 02 AB CD")), ToHex(WithCrc("01 10 00 04 00 01")) + "\n");
  // 1.5f is 3FC00000; first word low puts 0000 first.
  EXPECT_EQ(Request(WithCrc("01 10 00 09 00 02 04 00 00 3F C0"), 1), ToHex(WithCrc("01 10 00 09 00 02")) + "\n");
  // Coil address 2 is tag 000003, and FF 00 is the wire value for on. The whole frame comes in one
  // piece here.
  EXPECT_EQ(Request(WithCrc("01 05 00 02 FF 00"), 8), ToHex(WithCrc("01 05 00 02 FF 00")) + "\n");
  EXPECT_EQ(Last(word)->number, 0xABCD);
  EXPECT_EQ(Last(real)->number, 1.5);
  EXPECT_NE(Last(coil)->number, 0);
}

TEST_F(SlaveEngineTest, RefusedRequestsGetExceptionsAndTheDriverStaysUp) {
  // A count of 65535 is beyond what one read may ask for, which is an illegal value (03), not an
  // illegal address.
  EXPECT_EQ(Request(WithCrc("01 03 00 00 FF FF")), ToHex(WithCrc("01 83 03")) + "\n");
  // 0x270E is 9998, the last address of a 9999-register image, so the second register falls
  // outside.
  EXPECT_EQ(Request(WithCrc("01 03 27 0E 00 02")), ToHex(WithCrc("01 83 02")) + "\n");
  // A coil write accepts only FF 00 or 00 00 as its value.
  EXPECT_EQ(Request(WithCrc("01 05 00 00 00 01")), ToHex(WithCrc("01 85 03")) + "\n");
  // A wrong check code is answered with exception 01, whereas an unknown unit gets silence.
  EXPECT_EQ(Request(Hex("01 03 00 00 00 02 00 00")), ToHex(WithCrc("01 83 01")) + "\n") << "bad CRC";
  EXPECT_EQ(Request(WithCrc("07 03 00 00 00 02")), "") << "no such slave";
  EXPECT_EQ(Request(WithCrc("01 03 00 00 00 01")), ToHex(WithCrc("01 03 02 00 00")) + "\n");
}

TEST_F(SlaveEngineTest, BroadcastWritesEveryEnabledDeviceAndAnswersNothing) {
  FakeDevice& second = channel_->AddDevice(u"Device2", u"Modbus", 2);
  FakeDevice& disabled = channel_->AddDevice(u"Device3", u"Modbus", 3);
  disabled.enabled = false;
  FakeTag& first = Tag(u"400003", DATATYPE_WORD);
  FakeTag& other = Tag(u"400003", DATATYPE_WORD, &second);
  // Unit 0 is the broadcast address; register 2 is tag 400003 and 0x2A is 42.
  EXPECT_EQ(Request(WithCrc("00 06 00 02 00 2A")), "");
  EXPECT_EQ(Last(first)->number, 42);
  EXPECT_EQ(Last(other)->number, 42);
  auto* prop = dynamic_cast<CModbusSlaveDeviceProp*>(disabled.CustomProp());
  ASSERT_NE(prop, nullptr);
  // Read straight from the image, as no tag was added on this device.
  EXPECT_EQ(prop->Image().Register(Area::HoldingRegisters, 2), 0) << "a disabled device is left alone";
}

// A LONG covers two registers, and a write to one of them must not make the tag good. The first
// register holds the low word, so 0001 then 0002 reads as 0x00020001.
TEST_F(SlaveEngineTest, BadUntilWrittenHoldsUntilTheMasterWroteEveryRegister) {
  SetDeviceSettings(*device_, [](SlaveDeviceSettings& s) { s.badUntilWrite = true; });
  FakeTag& value = Tag(u"400001", DATATYPE_LONG);
  EXPECT_FALSE(Good(value));
  Request(WithCrc("01 06 00 00 00 01"));
  EXPECT_FALSE(Good(value)) << "one of its two registers";
  Request(WithCrc("01 06 00 01 00 02"));
  EXPECT_TRUE(Good(value));
  EXPECT_EQ(Last(value)->number, 0x00020001);
}

TEST_F(SlaveEngineTest, ResizingKeepsTheValuesAndLogsTheChange) {
  FakeTag& tag = Tag(u"409999", DATATYPE_WORD);
  Request(WithCrc("01 06 27 0E 12 34"));
  EXPECT_EQ(Last(tag)->number, 0x1234);
  host_->RemoveTag(tag);
  SetDeviceSettings(*device_, [](SlaveDeviceSettings& s) { s.allowedAddresses = 20000; });
  // The same read that gets exception 02 at the default size now succeeds: the old last register
  // keeps 1234 and the added one starts at 0.
  EXPECT_EQ(Request(WithCrc("01 03 27 0E 00 02")), ToHex(WithCrc("01 03 04 12 34 00 00")) + "\n");
  EXPECT_EQ(host_->Log().CountIf([](const nx::driver_test::LogLine& line) {
    return line.text == u"Address size for device 'Channel1.Device1' changed from '9999' to '20000'.";
  }),
            1u);
}

TEST_F(SlaveEngineTest, TagsTurnBadWhenNoMasterIsServedForTheCommunicationsTimeout) {
  auto* prop = dynamic_cast<ModbusUnsolSer_Channel_Prop*>(channel_->CustomProp());
  ASSERT_NE(prop, nullptr);
  prop->Set(ChannelSettings{.communicationsTimeoutS = 1});
  FakeTag& tag = Tag(u"400001", DATATYPE_WORD);
  EXPECT_TRUE(Good(tag));
  // 1000 ms without a request reaches the one-second time-out; the 120 ms spent in Good before
  // this did not.
  for (int i = 0; i < 100; ++i) host_->Advance(kPassMs);
  EXPECT_FALSE(Good(tag));
  // A write counts as successful only if it was queued, finished within two seconds and reported
  // 1. Failing at any of these steps satisfies the test.
  EXPECT_FALSE(host_->WriteWord(tag, 5, 1) && tag.writes.WaitForCount(1, std::chrono::seconds(2)) &&
               tag.writes.Events().back().result == 1)
      << "client writes fail while timed out";
  Request(WithCrc("01 03 00 00 00 01"));
  EXPECT_TRUE(Good(tag)) << "a reply to the master restores good reads";
}

// 0x1389 is 5001, in the range where one address holds a 32-bit value, so a single write carries
// four value bytes and the frame is 10 bytes long. Pieces of 1, 4 and 10 cover byte by byte, a cut
// inside the frame and the whole frame at once.
TEST_F(SlaveEngineTest, DanielsEnronThirtyTwoBitWritesAssembleHoweverTheLineChunksThem) {
  FakeDevice& daniels = channel_->AddDevice(u"Device2", u"Daniels/Enron", 2);
  FakeTag& value = Tag(u"405001", DATATYPE_LONG, &daniels);
  for (const std::size_t piece : {1u, 4u, 10u}) {
    EXPECT_EQ(Request(WithCrc("02 06 13 89 00 00 00 2A"), piece), ToHex(WithCrc("02 06 13 89 00 00 00 2A")) + "\n")
        << piece;
    EXPECT_EQ(Request(WithCrc("00 06 13 89 00 00 00 2B"), piece), "") << piece;
    EXPECT_EQ(Last(value)->number, 0x2B) << piece;
    // A broadcast may carry either width, so the assembler must also recognise the 8-byte form and
    // stay in step for the next request.
    EXPECT_EQ(Request(WithCrc("00 06 13 89 00 2C"), piece), "") << "16-bit broadcast " << piece;
    EXPECT_EQ(Last(value)->number, 0x2B) << "changes nothing in the 32-bit range " << piece;
  }
  // A count of 1 returns four data bytes here, not two.
  EXPECT_EQ(Request(WithCrc("02 03 13 89 00 01")), ToHex(WithCrc("02 03 04 00 00 00 2B")) + "\n");
}

TEST_F(SlaveEngineTest, UnderManualRtsTheReplyWaitsForTheRaiseDelay) {
  _tagCOMPARAMS params;
  channel_->GetCommParams(params);
  params.dwFlowControl = kFlowRtsManual;
  channel_->SetCommParams(params);
  channel_->rtsRaiseMs = 50;
  channel_->rtsDropMs = 30;
  FakePort& port = Port();
  port.Deliver(WithCrc("01 03 00 00 00 01"));
  // Only 10 of the 50 ms raise delay have passed.
  host_->Advance(kPassMs);
  EXPECT_EQ(port.sent.Count(), 0u) << "held while RTS rises";
  // 100 ms covers the 50 ms raise and the 30 ms drop, so both RTS changes are recorded by then.
  for (int i = 0; i < 10; ++i) host_->Advance(kPassMs);
  ASSERT_EQ(port.sent.Count(), 1u);
  EXPECT_EQ(ToHex(port.sent.Events().front().bytes), ToHex(WithCrc("01 03 02 00 00")));
  const auto changes = port.rts.Events();
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_TRUE(changes[0].raised);
  EXPECT_FALSE(changes[1].raised);
}

TEST_F(SlaveEngineTest, APartialRequestIsDroppedAfterTheRequestTimeout) {
  FakePort& port = Port();
  port.Deliver(Hex("01 03 00"));
  // Two simulated seconds of silence. If the three bytes were kept, they would become the head of
  // the next request and its reply would not match.
  for (int i = 0; i < 200; ++i) host_->Advance(kPassMs);
  EXPECT_EQ(Request(WithCrc("01 03 00 00 00 01")), ToHex(WithCrc("01 03 02 00 00")) + "\n");
}

}  // namespace
}  // namespace nx::modbus_listen
