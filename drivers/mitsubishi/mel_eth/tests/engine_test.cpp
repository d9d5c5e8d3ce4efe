// The module as it ships, in the driver test host, against the simulated MELSEC PLC on loopback
// UDP and TCP: every kind of device and type read and written in 3E and 1E frames, the frames
// that go out, bit writes by their word, the end codes' outcomes, the wireless fix, and the
// fault cases every driver goes through.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "common/xml/xml_file.h"
#include "drivers/kit/text/device_id.h"
#include "drivers/mitsubishi/common/tests/melsec_engine_test.h"
#include "drivers/mitsubishi/tests/sim/melsec/mc_plc.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/test_registry.h"
#include "platform/text/utf.h"
#include "tests/sim/fault_cases.h"
#include "tests/sim/fault_plan.h"
#include "tests/sim/simulator.h"
#include "tests/sim/sockets.h"

namespace nx::mitsubishi {
namespace {

using namespace std::chrono_literals;
using driver_test::DriverHost;
using driver_test::FakeTag;
using driver_test::TagReport;
using sim::FaultKind;

constexpr const WCHAR* kDriverName = u"Mitsubishi Ethernet";
// The simulator's memory is addressed by these 3E device codes in the 1E cases too, whatever name
// the frame itself uses.
constexpr std::uint8_t kX = 0x9C, kM = 0x90, kD = 0xA8, kW = 0xB4, kCn = 0xC5;
constexpr const WCHAR* kQ = u"Q Series";
constexpr const WCHAR* kA = u"A Series";
constexpr const WCHAR* kFx = u"FX3U";

// The data of a request after its head: 3E from offset 21, 1E from offset 12.
sim::Bytes DataOf(const sim::Bytes& request) {
  // The 3E head is 9 bytes up to and including the length, then timer 2, command 2, subcommand 2,
  // head device 3, device code 1 and points 2, which makes 21. The 1E head is subheader 1, PC 1,
  // timer 2, head device 4, name 2, points 1 and a closing byte, which makes 12.
  const std::size_t head = request.size() >= 2 && request[0] == 0x50 ? 21 : 12;
  // A read ends with its head and so gives an empty result.
  return request.size() > head ? sim::Bytes(request.begin() + head, request.end()) : sim::Bytes{};
}

// What a test may vary in Open besides transport and model. The sync text is placed unescaped
// inside the TimeDateSynchronization element, so it has to be well-formed XML.
struct Options {
  bool firstWordLow = true;
  std::uint8_t pc = 0xFF;
  const char16_t* sync = u"<Disabled/>";
};

// Joins the driver in its host to a simulated PLC through a real loopback socket. The PLC's memory
// belongs to the base class and outlives each Open, so values and refusals set before a second
// Open are still there after it, while the host, channel, device and server are new.
class MelEthEngineTest : public MelsecEngineTest<sim::McPlc> {
 protected:
  // Tests that need another model, transport or option call Open again; no tag exists yet at this
  // point, so nothing has been asked of the PLC.
  void SetUp() override { Open(false, kQ); }

  // The driver with one channel and one device of `model` on the PLC, over TCP when `tcp`.
  void Open(bool tcp, const WCHAR* model, Options options = {}) {
    // The host goes first, so the old driver is gone before the server it was talking to.
    host_.reset();
    udp_.reset();
    tcp_.reset();
    std::uint16_t port = 0;
    if (tcp) {
      // Port 0 lets the system pick a free port, which is read back and put in the device's
      // settings below.
      tcp_ = std::make_unique<sim::TcpServer>(simulator_, sim::TestLoopbackAddress(), 0);
      port = tcp_->Port();
    } else {
      udp_ = std::make_unique<sim::UdpServer>(simulator_, sim::TestLoopbackAddress(), 0);
      port = udp_->Port();
    }
    host_ = std::make_unique<DriverHost>(DRIVER_MODULE);
    ASSERT_TRUE(host_->Start());
    channel_ = &host_->AddChannel(u"Channel1");
    host_->StartChannel(*channel_);
    device_ = &channel_->AddDevice(u"PLC1", model, 0);
    // Must follow AddDevice, because SetPc writes to device_ and asks it for its model.
    SetPc(options.pc);
    // A short timeout and a single attempt keep the tests of failing devices quick; tests of
    // repetition raise the attempts themselves.
    device_->requestTimeoutMs = 200;
    device_->attempts = 1;
    device_->connectTimeoutS = 1;
    // The settings go in through the same XML that a project would use, so LoadXmlPart and the
    // schema's XML names are exercised by every test here.
    CXmlFile xml;
    const std::u16string body =
        u"<Device><Communications><Port>" + text::Utf8ToUtf16(std::to_string(port)) + u"</Port><Protocol>" +
        (tcp ? u"TCP/IP" : u"UDP") + u"</Protocol></Communications><FirstWordLow>" +
        (options.firstWordLow ? u"true" : u"false") + u"</FirstWordLow><TimeDateSynchronization>" + options.sync +
        u"</TimeDateSynchronization></Device>";
    ASSERT_TRUE(xml.OpenFragment(body.c_str()));
    ASSERT_TRUE(device_->CustomProp()->Load(&xml, xml.GetElement(nullptr, nullptr, u"Device", false), nullptr));
  }

  void SetPc(std::uint8_t pc) {
    // The form of the ID depends on the series: PC 5 is "address:N0:5" on a Q Series device and
    // "address:5" on the others.
    const bool q = std::u16string(device_->GetModel()) == kQ;
    const std::u16string id =
        kit::FormatIpv4(sim::TestLoopbackAddress()) + (q ? u":N0:" : u":") + text::Utf8ToUtf16(std::to_string(pc));
    device_->SetStringId(id.c_str());
  }

  // The 3E batch writes sent.
  std::size_t Writes() const {
    std::size_t writes = 0;
    // Offsets 11 and 12 hold the command low byte first, so 01 14 is 0x1401, a batch write. The
    // size is tested first so that short frames are not read past their end, and each match adds
    // 1.
    for (const sim::Bytes& r : Requests()) writes += r.size() > 12 && r[0] == 0x50 && r[11] == 0x01 && r[12] == 0x14;
    return writes;
  }

  sim::McPlc& plc_ = controller_;
  std::unique_ptr<sim::UdpServer> udp_;
  std::unique_ptr<sim::TcpServer> tcp_;
};

TEST_F(MelEthEngineTest, EveryKindOfDeviceAndTypeReadsAndWritesInBothFramesOverBothTransports) {
  // One row is one tag: set prepares the PLC, read judges the tag's report, written is the value
  // then sent, and stored checks the PLC's memory afterwards. The rows use separate registers or
  // relays within a model, or set the value anew.
  struct {
    const WCHAR* model;
    const WCHAR* address;
    DATATYPE type;
    std::function<void(sim::McPlc&)> set;
    std::function<bool(const TagReport&)> read;
    VARIANT written;
    std::function<bool(const sim::McPlc&)> stored;
  } kCases[] = {
      {kQ, u"D100", DATATYPE_WORD, [](auto& p) { p.SetWord(kD, 100, 1234); }, [](auto& r) { return r.number == 1234; },
       Number(VT_UI2, 4321), [](auto& p) { return p.Word(kD, 100) == 4321; }},
      {kQ, u"D101", DATATYPE_SHORT, [](auto& p) { p.SetWord(kD, 101, 0xFFFE); }, [](auto& r) { return r.number == -2; },
       Number(VT_I2, -5), [](auto& p) { return p.Word(kD, 101) == 0xFFFB; }},
      // FirstWordLow: the low word in the lower register.
      {kQ, u"D102", DATATYPE_DWORD,
       [](auto& p) {
         // The low word 0x5678 goes to D102 and the high word 0x1234 to D103. The write of
         // 0x00010002 must likewise leave 2 in D102 and 1 in D103.
         p.SetWord(kD, 102, 0x5678);
         p.SetWord(kD, 103, 0x1234);
       },
       [](auto& r) { return r.number == 0x12345678; }, Number(VT_UI4, 0x00010002),
       [](auto& p) { return p.Word(kD, 102) == 2 && p.Word(kD, 103) == 1; }},
      {kQ, u"D104", DATATYPE_FLOAT,
       [](auto& p) {
         // 1.5 is 0x3FC00000, so D104 gets 0 and D105 0x3FC0. The low word of 2.25, 0x40100000, is
         // 0 as well, which is why the check after the write looks at the high word.
         p.SetWord(kD, 104, static_cast<std::uint16_t>(FloatBits(1.5F)));
         p.SetWord(kD, 105, static_cast<std::uint16_t>(FloatBits(1.5F) >> 16));
       },
       [](auto& r) { return r.number == 1.5; }, Number(VT_R4, 2.25),
       [](auto& p) { return p.Word(kD, 105) == static_cast<std::uint16_t>(FloatBits(2.25F) >> 16); }},
      {kQ, u"D106", DATATYPE_BCD, [](auto& p) { p.SetWord(kD, 106, 0x1234); }, [](auto& r) { return r.number == 1234; },
       Number(VT_UI2, 4321), [](auto& p) { return p.Word(kD, 106) == 0x4321; }},
      {kQ, u"M17", DATATYPE_BOOLEAN, [](auto& p) { p.SetBit(kM, 17, true); }, [](auto& r) { return r.number != 0; },
       Number(VT_BOOL, 0), [](auto& p) { return !p.Bit(kM, 17); }},
      {kQ, u"X1F", DATATYPE_BOOLEAN, [](auto& p) { p.SetBit(kX, 0x1F, false); }, [](auto& r) { return r.number == 0; },
       Number(VT_BOOL, 1), [](auto& p) { return p.Bit(kX, 0x1F); }},
      {kQ, u"W1A", DATATYPE_WORD, [](auto& p) { p.SetWord(kW, 0x1A, 9); }, [](auto& r) { return r.number == 9; },
       Number(VT_UI2, 10), [](auto& p) { return p.Word(kW, 0x1A) == 10; }},
      // A bit of a register: the word is read and written whole.
      {kQ, u"D110.3", DATATYPE_BOOLEAN, [](auto& p) { p.SetWord(kD, 110, 0x0108); },
       [](auto& r) { return r.number != 0; }, Number(VT_BOOL, 0), [](auto& p) { return p.Word(kD, 110) == 0x0100; }},
      // The first character in the register's low byte (DSH), in its high byte (DSL).
      {kQ, u"DSH200.6", DATATYPE_STRING,
       [](auto& p) {
         // 'H' is 0x48 and sits in the low byte, 'E' is 0x45 in the high byte. Writing the shorter
         // "ABC" gives 0x4241 and 0x0043, and the zero byte ends the text.
         p.SetWord(kD, 200, 0x4548);  // "HE"
         p.SetWord(kD, 201, 0x4C4C);  // "LL"
         p.SetWord(kD, 202, 0x004F);  // "O"
       },
       [](auto& r) { return r.text == u"HELLO"; }, Text(u"ABC"),
       [](auto& p) { return p.Word(kD, 200) == 0x4241 && p.Word(kD, 201) == 0x0043; }},
      {kQ, u"DSL210.4", DATATYPE_STRING,
       [](auto& p) {
         // Here the bytes are the other way round: 'N', 0x4E, is in the high byte. "AB" becomes
         // 0x4142 and the second register is cleared, so no "K" remains.
         p.SetWord(kD, 210, 0x4E4F);  // "NO"
         p.SetWord(kD, 211, 0x4B00);  // "K"
       },
       [](auto& r) { return r.text == u"NOK"; }, Text(u"AB"),
       [](auto& p) { return p.Word(kD, 210) == 0x4142 && p.Word(kD, 211) == 0; }},
      {kA, u"D100", DATATYPE_WORD, [](auto& p) { p.SetWord(kD, 100, 77); }, [](auto& r) { return r.number == 77; },
       Number(VT_UI2, 78), [](auto& p) { return p.Word(kD, 100) == 78; }},
      {kA, u"M9", DATATYPE_BOOLEAN, [](auto& p) { p.SetBit(kM, 9, true); }, [](auto& r) { return r.number != 0; },
       Number(VT_BOOL, 0), [](auto& p) { return !p.Bit(kM, 9); }},
      // L relays go by the M name in 1E frames.
      {kA, u"L20", DATATYPE_BOOLEAN, [](auto& p) { p.SetBit(kM, 20, true); }, [](auto& r) { return r.number != 0; },
       Number(VT_BOOL, 0), [](auto& p) { return !p.Bit(kM, 20); }},
      {kA, u"D10.15", DATATYPE_BOOLEAN, [](auto& p) { p.SetWord(kD, 10, 0x8001); },
       [](auto& r) { return r.number != 0; }, Number(VT_BOOL, 0), [](auto& p) { return p.Word(kD, 10) == 0x0001; }},
      // FX3U inputs are octal: X17 is the fifteenth.
      {kFx, u"X17", DATATYPE_BOOLEAN, [](auto& p) { p.SetBit(kX, 15, true); }, [](auto& r) { return r.number != 0; },
       Number(VT_BOOL, 0), [](auto& p) { return !p.Bit(kX, 15); }},
      {kFx, u"D20", DATATYPE_LONG,
       [](auto& p) {
         // All 32 bits set read as -1 in a signed tag. The 70000 written back is 0x11170, so D20
         // gets 0x1170 and D21 gets 1.
         p.SetWord(kD, 20, 0xFFFF);
         p.SetWord(kD, 21, 0xFFFF);
       },
       [](auto& r) { return r.number == -1; }, Number(VT_I4, 70000),
       [](auto& p) { return p.Word(kD, 20) == (70000 & 0xFFFF) && p.Word(kD, 21) == 1; }},
      {kFx, u"CN10", DATATYPE_WORD, [](auto& p) { p.SetWord(kCn, 10, 3); }, [](auto& r) { return r.number == 3; },
       Number(VT_UI2, 4), [](auto& p) { return p.Word(kCn, 10) == 4; }},
  };
  for (const bool tcp : {false, true}) {
    for (const auto& c : kCases) {
      SCOPED_TRACE(text::Utf16ToUtf8(c.model) + " " + text::Utf16ToUtf8(c.address) + (tcp ? " TCP" : " UDP"));
      // A fresh driver for each row, so no tag or block of an earlier row takes part in the
      // traffic.
      Open(tcp, c.model);
      ExpectReadAndWrite(c);
    }
  }
  // The string rows own memory in their VARIANT. They are released after both transports have run,
  // because each value is written once per transport.
  for (auto& c : kCases) VariantClear(&c.written);
}

TEST_F(MelEthEngineTest, TheFramesOfAReadABitWriteAndAWordWrite) {
  // The bits already set must survive the write of bit 3: 0x00F0 becomes 0x00F8.
  plc_.SetWord(kD, 100, 0x00F0);
  FakeTag& bit = Tag(u"D100.3", DATATYPE_BOOLEAN);
  EXPECT_EQ(Write(bit, Number(VT_BOOL, 1)), true);
  FakeTag& word = Tag(u"D100", DATATYPE_SHORT);
  EXPECT_EQ(Write(word, Number(VT_I2, 5)), true);
  const std::vector<sim::Bytes> requests = Requests();
  // Two for the bit, a read and a write of its whole register, and one for the word, which needs
  // no read.
  ASSERT_EQ(requests.size(), 3u);
  // The register read first: 3E batch read of 1 word of D100 to network 0, PC FF.
  EXPECT_EQ(requests[0], (sim::Bytes{0x50, 0x00, 0x00, 0xFF, 0xFF, 0x03, 0x00, 0x0C, 0x00, 0x00, 0x00,
                                     0x01, 0x04, 0x00, 0x00, 0x64, 0x00, 0x00, 0xA8, 0x01, 0x00}));
  // Then the word with bit 3 set, in word units.
  EXPECT_EQ(sim::Bytes(requests[1].begin() + 11, requests[1].end()),
            (sim::Bytes{0x01, 0x14, 0x00, 0x00, 0x64, 0x00, 0x00, 0xA8, 0x01, 0x00, 0xF8, 0x00}));
  EXPECT_EQ(DataOf(requests[2]), (sim::Bytes{0x05, 0x00})) << "a Short goes at once";
  // The whole register is replaced, so nothing of 0x00F8 is left.
  EXPECT_EQ(plc_.Word(kD, 100), 5);
}

TEST_F(MelEthEngineTest, FirstWordLowOffSendsTheHighWordFirst) {
  Open(false, kQ, {.firstWordLow = false});
  FakeTag& tag = Tag(u"D0", DATATYPE_DWORD);
  EXPECT_EQ(Write(tag, Number(VT_UI4, 0x12345678)), true);
  ASSERT_EQ(Requests().size(), 1u);
  // Only the order of the words changes: 0x1234 comes first as 34 12, then 0x5678 as 78 56, and
  // each word keeps its low byte first.
  EXPECT_EQ(DataOf(Requests()[0]), (sim::Bytes{0x34, 0x12, 0x78, 0x56}));
}

TEST_F(MelEthEngineTest, ABitOfABitDeviceIsWrittenAsOnePointInBits) {
  Open(false, kA);
  FakeTag& tag = Tag(u"M5", DATATYPE_BOOLEAN);
  EXPECT_EQ(Write(tag, Number(VT_BOOL, 1)), true);
  ASSERT_EQ(Requests().size(), 1u);
  // 1E batch write in bits (02), PC FF, timer 0, head 5, "M ", one point, ON.
  EXPECT_EQ(Requests()[0], (sim::Bytes{0x02, 0xFF, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x20, 0x4D, 0x01, 0x00, 0x10}));
  EXPECT_TRUE(plc_.Bit(kM, 5));
}

TEST_F(MelEthEngineTest, ABitPast15ReachesIntoTheNextRegister) {
  driver_test::TestRegistry registry;
  // Set before Open, so that the newly started driver finds the setting; the driver from SetUp was
  // started without it.
  registry.SetDriverDword(kDriverName, u"BitAddrDefaultDataTypeIsBool", 1);
  Open(false, kQ);
  plc_.SetWord(kD, 120, 0x0001);
  // Bit 20 of D120 is 20 - 16 = bit 4 of D121, which is 0x0010.
  plc_.SetWord(kD, 121, 0x0010);
  FakeTag& tag = Scan(u"D120.20", DATATYPE_BOOLEAN);
  ASSERT_TRUE(GoodReport(tag, [](auto& r) { return r.number != 0; })) << simulator_.Record().Dump();
  EXPECT_EQ(Write(tag, Number(VT_BOOL, 0)), true);
  EXPECT_EQ(plc_.Word(kD, 121), 0);
  // The named register keeps its 1; the write went to its neighbour alone.
  EXPECT_EQ(plc_.Word(kD, 120), 1);
}

TEST_F(MelEthEngineTest, WritesRefusedInRunModeFailWithTheirMessage) {
  // Both frame types are tried, since each has its own way of reporting the refusal.
  for (const WCHAR* model : {kQ, kA}) {
    SCOPED_TRACE(text::Utf16ToUtf8(model));
    Open(false, model);
    plc_.SetWritesRefused(true);
    FakeTag& tag = Tag(u"D100", DATATYPE_WORD);
    EXPECT_EQ(Write(tag, Number(VT_UI2, 5)), false);
    // The count is 1 again on the second pass, although the text is the same, because Open started
    // a new host.
    EXPECT_EQ(Logged(u"Write to device 'Channel1.PLC1' failed. Device must be configured to allow writes while in "
                     u"RUN mode."),
              1u);
    // The PLC is shared by both passes, so the refusal has to be lifted by hand.
    plc_.SetWritesRefused(false);
  }
}

TEST_F(MelEthEngineTest, APcNumberErrorIsToldOnceUntilThePcNumberChanges) {
  for (const WCHAR* model : {kA, kQ}) {
    SCOPED_TRACE(text::Utf16ToUtf8(model));
    // PC 5 is not a number the simulated PLC answers for, so each request ends in the PC number
    // error.
    Open(false, model, {.pc = 5});
    device_->attempts = 1;
    FakeTag& tag = Scan(u"D0", DATATYPE_WORD);
    ASSERT_TRUE(DeviceFailed()) << simulator_.Record().Dump();
    // Waiting for three requests shows that the driver goes on asking, yet the message below has
    // been logged once.
    ASSERT_TRUE(Until([&] { return Requests().size() >= 3; }));
    EXPECT_EQ(Logged(u"Device 'Channel1.PLC1' returned PC Number error."), 1u);
    // 6 is wrong too, so the error goes on; the changed number alone is what allows a second
    // message.
    SetPc(6);
    ASSERT_TRUE(Until([&] { return Logged(u"returned PC Number error.") == 2; })) << simulator_.Record().Dump();
    EXPECT_EQ(tag.reports.CountIf([](const TagReport& r) { return r.good; }), 0u);
  }
}

TEST_F(MelEthEngineTest, AnotherEndCodeDeactivatesTheBlockNamingItsRange) {
  // The plan counts requests from 1, and From applies the fault to that one and those after it, so
  // a repeated read would fail as well.
  simulator_.SetPlan(
      sim::FaultPlan().From(1, {.kind = FaultKind::OwnFault, .value = 0x51, .custom = sim::McPlc::kEndCodeFault}));
  FakeTag& tag = Scan(u"D100", DATATYPE_WORD);
  ASSERT_TRUE(Until([&] { return Logged(u"reported an invalid address") > 0; })) << simulator_.Record().Dump();
  // The end of the range is one past the last device: a single word at D100 is told as D00100 to
  // D00101.
  EXPECT_EQ(Logged(u"Device 'Channel1.PLC1' reported an invalid address or an error for the range D00100 to D00101, "
                   u"the block has been deactivated."),
            1u)
      << simulator_.Record().Dump();
  // The condition is never true, so this simply waits 300 ms to give an unwanted second read time
  // to appear.
  Until([] { return false; }, 300ms);
  EXPECT_EQ(Requests().size(), 1u) << "a deactivated block is not read again";
  EXPECT_EQ(tag.reports.CountIf([](const TagReport& r) { return r.good; }), 0u);
}

TEST_F(MelEthEngineTest, BusyEndCodesAreTriedAgain) {
  // The second attempt is what the test is about; with the single one set by Open the busy answer
  // would use it up.
  device_->attempts = 2;
  plc_.SetWord(kD, 7, 70);
  // On hits the first request and no other, so the repeated read is answered normally.
  simulator_.SetPlan(
      sim::FaultPlan().On(1, {.kind = FaultKind::OwnFault, .value = 0x60, .custom = sim::McPlc::kEndCodeFault}));
  FakeTag& tag = Scan(u"D7", DATATYPE_WORD);
  ASSERT_TRUE(GoodReport(tag, [](auto& r) { return r.number == 70; })) << simulator_.Record().Dump();
  // The repetition stays inside the request: the tag sees a good value and no bad report before
  // it.
  EXPECT_EQ(tag.reports.CountIf([](const TagReport& r) { return !r.good; }), 0u);
}

TEST_F(MelEthEngineTest, TheWirelessFixAsksForAWordMoreOnARepeatedRead) {
  driver_test::TestRegistry registry;
  // As with other registry settings here, it must be in place before Open starts the driver.
  registry.SetDriverDword(kDriverName, u"UDP_WirelessFix", 1);
  Open(false, kQ);
  plc_.SetWord(kD, 0, 12);
  FakeTag& tag = Scan(u"D0", DATATYPE_WORD);
  ASSERT_TRUE(GoodReport(tag, [](auto& r) { return r.number == 12; }));
  ASSERT_TRUE(Until([&] { return Requests().size() >= 3; }));
  const std::vector<sim::Bytes> requests = Requests();
  // The block's words, then one more, then the block's again.
  const auto words = [](const sim::Bytes& r) { return r[19] | r[20] << 8; };
  // The point count is at offsets 19 and 20. The longer read alternates with the plain one, so the
  // second request has a word more than the first and the third does not.
  EXPECT_EQ(words(requests[1]), words(requests[0]) + 1);
  EXPECT_EQ(words(requests[2]), words(requests[0]));
  // The word too many must not reach the tag, so any good report has to carry 12.
  EXPECT_EQ(tag.reports.CountIf([](const TagReport& r) { return r.good && r.number != 12; }), 0u);
}

TEST_F(MelEthEngineTest, ASilentTcpDeviceIsReconnectedForEachAttempt) {
  Open(true, kQ);
  device_->attempts = 3;
  // The server accepts connections but never answers, so each attempt ends in a timeout and not in
  // a refused connection.
  simulator_.SetPlan(sim::FaultPlan().From(1, {.kind = FaultKind::Silent}));
  Scan(u"D0", DATATYPE_WORD);
  ASSERT_TRUE(DeviceFailed()) << simulator_.Record().Dump();
  // Three attempts need at least three connections; later polls may already have added more.
  EXPECT_GE(tcp_->connections.load(), 3);
}

TEST_F(MelEthEngineTest, AQSeriesClockIsSetByFourWritesBeforeTheRequests) {
  Open(false, kQ, {.sync = u"<IntervalMinutes>5</IntervalMinutes>"});
  // Switched on beforehand, because a bit that was off from the start could not show that the
  // first write clears it.
  plc_.SetBit(0x91, 213, true);
  FakeTag& tag = Scan(u"D0", DATATYPE_WORD);
  ASSERT_TRUE(GoodReport(tag, [](auto&) { return true; })) << simulator_.Record().Dump();
  const std::vector<sim::Bytes> requests = Requests();
  // Four writes for the clock and at least one read for the tag.
  ASSERT_GE(requests.size(), 5u);
  const auto head = [](const sim::Bytes& r) {
    // From the command to the point count, offsets 11 to 20. The data are left out because the
    // clock values change with the time of the run, and the minimum keeps the end within a shorter
    // frame.
    return sim::Bytes(r.begin() + 11, r.begin() + std::min<std::size_t>(r.size(), 21));
  };
  // SM213 off, SM210 off, SD210-SD213, SM210 on, then the read.
  EXPECT_EQ(requests[0], (sim::Bytes{0x50, 0x00, 0x00, 0xFF, 0xFF, 0x03, 0x00, 0x0D, 0x00, 0x00, 0x00,
                                     0x01, 0x14, 0x01, 0x00, 0xD5, 0x00, 0x00, 0x91, 0x01, 0x00, 0x00}));
  EXPECT_EQ(head(requests[1]), (sim::Bytes{0x01, 0x14, 0x01, 0x00, 0xD2, 0x00, 0x00, 0x91, 0x01, 0x00}));
  EXPECT_EQ(head(requests[2]), (sim::Bytes{0x01, 0x14, 0x00, 0x00, 0xD2, 0x00, 0x00, 0xA9, 0x04, 0x00}));
  // The 21 bytes of head and the four clock registers of two bytes each.
  EXPECT_EQ(requests[2].size(), 29u);
  EXPECT_EQ(requests[3].back(), 0x10);
  EXPECT_EQ(head(requests[4]), (sim::Bytes{0x01, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0xA8, 0x01, 0x00}));
  EXPECT_TRUE(plc_.Bit(0x91, 210));
  EXPECT_FALSE(plc_.Bit(0x91, 213));
  // Several polls fit into this wait, so a synchronisation repeated with each poll would show in
  // the count.
  Until([] { return false; }, 300ms);
  EXPECT_EQ(Writes(), 4u) << "the next synchronisation is 5 minutes away";
}

TEST_F(MelEthEngineTest, ARefusedClockWriteIsToldAsAFailedSynchronisation) {
  Open(false, kQ, {.sync = u"<IntervalMinutes>5</IntervalMinutes>"});
  // The third request is the write of the clock registers, after the two that switch SM213 and
  // SM210 off.
  simulator_.SetPlan(
      sim::FaultPlan().On(3, {.kind = FaultKind::OwnFault, .value = 0x55, .custom = sim::McPlc::kEndCodeFault}));
  FakeTag& tag = Scan(u"D0", DATATYPE_WORD);
  // A failed synchronisation does not stop the device: the tag is still read afterwards.
  ASSERT_TRUE(GoodReport(tag, [](auto&) { return true; })) << simulator_.Record().Dump();
  EXPECT_EQ(Logged(u"Failed to sync time and date for device 'Channel1.PLC1'. Will retry in 5 minutes."), 1u);
  // The clock's write has its own message, and the one for refused tag writes must not appear
  // beside it.
  EXPECT_EQ(Logged(u"RUN mode"), 0u);
  Until([] { return false; }, 300ms);
  EXPECT_EQ(Writes(), 3u) << "no fourth step after a refused one";
}

TEST_F(MelEthEngineTest, OnlyQSeriesClocksAreSet) {
  for (const WCHAR* model : {kA, kFx}) {
    SCOPED_TRACE(text::Utf16ToUtf8(model));
    Open(false, model, {.sync = u"<IntervalMinutes>5</IntervalMinutes>"});
    FakeTag& tag = Scan(u"D0", DATATYPE_WORD);
    ASSERT_TRUE(GoodReport(tag, [](auto&) { return true; }));
    // 0x01 is the 1E batch read in words; bit writes start with 0x02 and word writes with 0x03, so
    // a clock write in either frame type would be noticed.
    for (const sim::Bytes& request : Requests()) EXPECT_EQ(request[0], 0x01) << "reads only";
  }
}

TEST_F(MelEthEngineTest, NoWrongValueWithGoodQualityWhateverThePlcAnswers) {
  for (const bool tcp : {false, true}) {
    SCOPED_TRACE(tcp ? "TCP" : "UDP");
    Open(tcp, kQ);
    // With a second attempt the driver can recover from a single fault within the same request.
    device_->attempts = 2;
    // The counter in a block of its own.
    plc_.CountRequestsIn(kD, 1000);
    FakeTag& value = Scan(u"D2000", DATATYPE_WORD);
    FakeTag& counter = Scan(u"D1000", DATATYPE_WORD);
    // The delays are set against the 200 ms timeout: a response split by 30 ms still arrives in
    // time, while one delayed by 400 ms comes after its request was given up and must not be taken
    // as the answer to a later one.
    std::vector<sim::FaultCase> cases = {
        {.name = "silence", .faults = {{.kind = FaultKind::Silent}}},
        {.name = "another PC number", .faults = {{.kind = FaultKind::OtherStation}}},
        {.name = "another subheader", .faults = {{.kind = FaultKind::BadCheck}}},
        {.name = "a response split", .faults = {{.kind = FaultKind::Split, .ms = 30}}},
        {.name = "a late response", .faults = {{.kind = FaultKind::Late, .ms = 400}}},
        {.name = "a busy end code",
         .faults = {{.kind = FaultKind::OwnFault, .value = 0x60, .custom = sim::McPlc::kEndCodeFault}}},
    };
    // UDP has no connection to hang up, so this case is added for TCP alone.
    if (tcp) cases.push_back({.name = "hung up mid-frame", .faults = {{.kind = FaultKind::HangUp, .at = -1}}});
    // The callback puts each new value into D2000, the register behind the value tag, so a report
    // can be compared with what the PLC really held.
    RunFaultCases(
        value, counter, [&](std::uint16_t v) { plc_.SetWord(kD, 2000, v); }, cases);
  }
}

}  // namespace
}  // namespace nx::mitsubishi
