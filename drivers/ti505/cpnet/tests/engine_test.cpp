// The module as it ships, in the driver test host, against the simulated CP module on loopback
// UDP and TCP: every memory type read and written in both request forms, the frames that go
// out, batches within their limits, bits read before their first write, the force-list start
// address, error replies, spent attempts, and the fault cases every driver goes through.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "drivers/kit/text/device_id.h"
#include "drivers/protocols/ti505/camp_frames.h"
#include "drivers/protocols/ti505/hex_text.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/real_time_scan_test.h"
#include "drivers/ti505/cpnet/tests/module_settings.h"
#include "drivers/ti505/tests/sim/ti505/cp_module_505.h"
#include "platform/text/utf.h"
#include "tests/sim/fake_port_engine_test.h"
#include "tests/sim/fault_cases.h"
#include "tests/sim/fault_plan.h"
#include "tests/sim/simulator.h"
#include "tests/sim/sockets.h"

namespace nx::ti505 {
namespace {

using namespace std::chrono_literals;
using driver_test::DriverHost;
using driver_test::FakeDevice;
using driver_test::FakeTag;
using driver_test::TagReport;
using sim::FaultKind;

constexpr auto Number = &sim::FakePortEngineTest::Number;

constexpr std::uint8_t kV = 1, kK = 2, kX = 6, kWx = 9, kWy = 10, kTcp = 14, kTcc = 15, kDsp = 16, kDcp = 18, kStw = 26,
                       kLpv = 37, kLcf = 46;

// Copies the bits without converting the value, since the module is given a float as a 32-bit
// number; 1.5 becomes 0x3FC00000.
std::uint32_t FloatBits(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// The caller owns the string and has to free it with VariantClear, as the memory type test does at
// its end.
VARIANT Text(const char16_t* text) {
  VARIANT variant;
  VariantInit(&variant);
  variant.vt = VT_BSTR;
  variant.bstrVal = SysAllocString(text);
  return variant;
}

std::string TextOf(const sim::Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

// Runs the driver against one simulated module. Open can be called again within a test to switch
// transport or request form; the module's memory and the simulator's request record outlive that,
// so a test that reopens has to look at the newest requests and not at the first ones.
class CpnetEngineTest : public driver_test::RealTimeScanTest {
 protected:
  void SetUp() override { Open(false); }

  // The driver with one channel and one device on the module, over TCP when `tcp`.
  void Open(bool tcp, bool packed = false) {
    // The driver goes first and the servers after it, so no device is still talking to a server
    // that is being destroyed.
    host_.reset();
    udp_.reset();
    tcp_.reset();
    std::uint16_t port = 0;
    if (tcp) {
      tcp_ = std::make_unique<sim::TcpServer>(simulator_, sim::TestLoopbackAddress(), 0);
      port = tcp_->Port();
    } else {
      udp_ = std::make_unique<sim::UdpServer>(simulator_, sim::TestLoopbackAddress(), 0);
      port = udp_->Port();
    }
    host_ = std::make_unique<DriverHost>(DRIVER_MODULE);
    // A failed ASSERT returns from Open only, and the calling test runs on.
    ASSERT_TRUE(host_->Start());
    channel_ = &host_->AddChannel(u"Channel1");
    host_->StartChannel(*channel_);
    device_ = &channel_->AddDevice(u"Module1", u"505-CP2572", 0);
    device_->SetStringId(kit::FormatIpv4(sim::TestLoopbackAddress()).c_str());
    // A single attempt of 200 ms makes one unanswered request enough to fail a read; tests that
    // need retries raise the attempts.
    device_->requestTimeoutMs = 200;
    device_->attempts = 1;
    device_->connectTimeoutS = 1;
    testing::LoadModuleSettings(*device_, port, tcp, packed);
  }

  // Adds a writable tag, named by its address, and starts its scan without waiting for a first
  // value. Tests that look at single requests pass a rate of 60000 ms, so that repeated reads stay
  // out of the record.
  FakeTag& Scan(const WCHAR* address, DATATYPE type, DWORD rateMs = 100) {
    FakeTag& tag = device_->AddTag(address, address, type, rateMs);
    tag.readWrite = 1;
    EXPECT_TRUE(host_->AddTag(tag)) << text::Utf16ToUtf8(address);
    host_->StartScan(tag);
    return tag;
  }

  // The requests since the fixture was made, oldest first, across calls of Open. Tests note the
  // size before an action and look from that index on.
  std::vector<std::string> Requests() const {
    std::vector<std::string> requests;
    for (const sim::Bytes& bytes : simulator_.Record().BytesOf(sim::Direction::ToDevice))
      requests.push_back(TextOf(bytes));
    return requests;
  }

  // The order matters: the simulator refers to the module and the servers to the simulator, so
  // destruction in reverse order takes the servers first.
  sim::CpModule505 module_;
  sim::Simulator simulator_{module_};
  std::unique_ptr<sim::UdpServer> udp_;
  std::unique_ptr<sim::TcpServer> tcp_;
};

TEST_F(CpnetEngineTest, EveryMemoryTypeReadsAndWritesInBothForms) {
  // Each row prepares module memory, recognises a correct report, gives a value to write and
  // checks what the module then holds. Some rows also guard neighbouring bits: clearing V107.3 in
  // 0x0009 must leave 0x0001, and clearing LCF1.31 in 0x80000001 must leave 1. The two-word values
  // at V102 and V104 take V103 and V105 too, so the next row starts past them.
  struct {
    const WCHAR* address;
    DATATYPE type;
    std::function<void(sim::CpModule505&)> set;
    std::function<bool(const TagReport&)> read;
    VARIANT written;
    std::function<bool(const sim::CpModule505&)> stored;
  } kCases[] = {
      {u"V100", DATATYPE_WORD, [](auto& m) { m.SetWord(kV, 100, 1234); }, [](auto& r) { return r.number == 1234; },
       Number(VT_UI2, 4321), [](auto& m) { return m.Word(kV, 100) == 4321; }},
      {u"V101", DATATYPE_SHORT, [](auto& m) { m.SetWord(kV, 101, 0xFFFE); }, [](auto& r) { return r.number == -2; },
       Number(VT_I2, -5), [](auto& m) { return m.Word(kV, 101) == 0xFFFB; }},
      {u"V102", DATATYPE_LONG, [](auto& m) { m.SetLong(kV, 102, 70000); }, [](auto& r) { return r.number == 70000; },
       Number(VT_I4, 123456), [](auto& m) { return m.Long(kV, 102) == 123456u; }},
      {u"V104", DATATYPE_FLOAT, [](auto& m) { m.SetLong(kV, 104, FloatBits(1.5F)); },
       [](auto& r) { return r.number == 1.5; }, Number(VT_R4, 2.25),
       [](auto& m) { return m.Long(kV, 104) == FloatBits(2.25F); }},
      {u"V106", DATATYPE_BCD, [](auto& m) { m.SetWord(kV, 106, 0x1234); }, [](auto& r) { return r.number == 1234; },
       Number(VT_UI2, 4321), [](auto& m) { return m.Word(kV, 106) == 0x4321; }},
      {u"V107.3", DATATYPE_BOOLEAN, [](auto& m) { m.SetWord(kV, 107, 0x0009); }, [](auto& r) { return r.number != 0; },
       Number(VT_BOOL, 0), [](auto& m) { return m.Word(kV, 107) == 0x0001; }},
      {u"K5", DATATYPE_WORD, [](auto& m) { m.SetWord(kK, 5, 7); }, [](auto& r) { return r.number == 7; },
       Number(VT_UI2, 8), [](auto& m) { return m.Word(kK, 5) == 8; }},
      {u"WX3", DATATYPE_WORD, [](auto& m) { m.SetWord(kWx, 3, 33); }, [](auto& r) { return r.number == 33; },
       Number(VT_UI2, 34), [](auto& m) { return m.Word(kWx, 3) == 34; }},
      {u"WY4", DATATYPE_WORD, [](auto& m) { m.SetWord(kWy, 4, 44); }, [](auto& r) { return r.number == 44; },
       Number(VT_UI2, 45), [](auto& m) { return m.Word(kWy, 4) == 45; }},
      {u"STW2", DATATYPE_WORD, [](auto& m) { m.SetWord(kStw, 2, 22); }, [](auto& r) { return r.number == 22; },
       Number(VT_UI2, 23), [](auto& m) { return m.Word(kStw, 2) == 23; }},
      {u"TCP1", DATATYPE_WORD, [](auto& m) { m.SetWord(kTcp, 1, 11); }, [](auto& r) { return r.number == 11; },
       Number(VT_UI2, 12), [](auto& m) { return m.Word(kTcp, 1) == 12; }},
      // The timers share one packed segment, which the simulated module gives the presets.
      {u"TCC2", DATATYPE_WORD,
       [](auto& m) {
         // A plain request reads the TCC word and a packed one gets the preset, so both hold 21,
         // and the check below accepts the new value in either.
         m.SetWord(kTcc, 2, 21);
         m.SetWord(kTcp, 2, 21);
       },
       [](auto& r) { return r.number == 21; }, Number(VT_UI2, 20),
       [](auto& m) { return m.Word(kTcc, 2) == 20 || m.Word(kTcp, 2) == 20; }},
      {u"DSP3", DATATYPE_WORD, [](auto& m) { m.SetWord(kDsp, 3, 3); }, [](auto& r) { return r.number == 3; },
       Number(VT_UI2, 4), [](auto& m) { return m.Word(kDsp, 3) == 4; }},
      {u"DCP3.2", DATATYPE_WORD,
       [](auto& m) {
         // The index counts from 0: drum 3, step 2 is (3 - 1) * 16 + (2 - 1) = 33. Step 3 at 34
         // must keep its 66 after the write.
         m.SetWordAt(kDcp, 2 * 16 + 1, 55);
         m.SetWordAt(kDcp, 2 * 16 + 2, 66);
       },
       [](auto& r) { return r.number == 55; }, Number(VT_UI2, 56),
       [](auto& m) { return m.WordAt(kDcp, 2 * 16 + 1) == 56 && m.WordAt(kDcp, 2 * 16 + 2) == 66; }},
      {u"X17", DATATYPE_BOOLEAN, [](auto& m) { m.SetPoint(kX, 17, true); }, [](auto& r) { return r.number != 0; },
       Number(VT_BOOL, 0), [](auto& m) { return !m.Point(kX, 17); }},
      {u"LPV1", DATATYPE_FLOAT, [](auto& m) { m.SetLong(kLpv, 1, FloatBits(3.5F)); },
       [](auto& r) { return r.number == 3.5; }, Number(VT_R4, 4.5),
       [](auto& m) { return m.Long(kLpv, 1) == FloatBits(4.5F); }},
      {u"LCF1.31", DATATYPE_BOOLEAN, [](auto& m) { m.SetLong(kLcf, 1, 0x80000001u); },
       [](auto& r) { return r.number != 0; }, Number(VT_BOOL, 0), [](auto& m) { return m.Long(kLcf, 1) == 1u; }},
      {u"V200.10H", DATATYPE_STRING,
       [](auto& m) {
         // The high byte comes first, and the zero byte after the O ends the text although the tag
         // spans ten bytes. A shorter write is filled up with a zero: ABC gives 0x4142, 0x4300.
         m.SetWord(kV, 200, 0x4845);  // "HE"
         m.SetWord(kV, 201, 0x4C4C);  // "LL"
         m.SetWord(kV, 202, 0x4F00);  // "O"
       },
       [](auto& r) { return r.text == u"HELLO"; }, Text(u"ABC"),
       [](auto& m) { return m.Word(kV, 200) == 0x4142 && m.Word(kV, 201) == 0x4300; }},
      {u"V300-V301", DATATYPE_STRING,
       [](auto& m) {
         // The range form puts the first character in the low byte and pads a write with spaces:
         // XY gives 0x5958, then 0x2020.
         m.SetWord(kV, 300, 0x4241);  // "AB", low byte first
         m.SetWord(kV, 301, 0x0043);  // "C"
       },
       [](auto& r) { return r.text.starts_with(u"ABC"); }, Text(u"XY"),
       [](auto& m) { return m.Word(kV, 300) == 0x5958 && m.Word(kV, 301) == 0x2020; }},
  };
  for (const bool packed : {false, true}) {
    for (const auto& c : kCases) {
      SCOPED_TRACE(text::Utf16ToUtf8(c.address) + (packed ? " packed" : " plain"));
      // Each row gets a fresh driver, so no tag of an earlier row is still scanned. The module
      // keeps its memory, hence the row's words are set again before the scan.
      Open(false, packed);
      c.set(module_);
      FakeTag& tag = Scan(c.address, c.type);
      ASSERT_TRUE(GoodReport(tag, c.read)) << simulator_.Record().Dump();
      EXPECT_EQ(Write(tag, c.written), true) << simulator_.Record().Dump();
      EXPECT_TRUE(c.stored(module_)) << simulator_.Record().Dump();
    }
  }
  // The values serve both passes, so they are cleared only here, which frees the strings of the
  // text rows.
  for (auto& c : kCases) VariantClear(&c.written);
}

TEST_F(CpnetEngineTest, FramesOfBothForms) {
  // V1 and V125 are the first and last word of one block, as 250 bytes are 125 words.
  Scan(u"V1", DATATYPE_WORD, 60000);
  Scan(u"V125", DATATYPE_WORD, 60000);
  ASSERT_TRUE(Until([&] { return !Requests().empty(); }));
  // The condition never holds, so this simply lets 300 ms pass for further requests to arrive.
  Until([&] { return false; }, 300ms);
  // A block of the default request size from its first member to its last.
  EXPECT_EQ(Requests().front(), "[04000100000101007D0382]");

  Open(false, true);
  FakeTag& loop = Scan(u"LPV1", DATATYPE_FLOAT, 60000);
  ASSERT_TRUE(GoodReport(loop, [](auto&) { return true; }));
  EXPECT_NE(Requests().back().find("7FFFC10001"), std::string::npos) << Requests().back();
  // A write of a value of two words goes packed too.
  const std::size_t beforeWrite = Requests().size();
  EXPECT_EQ(Write(loop, Number(VT_R4, 4.5)), true);
  // 0x40900000 is 4.5 as a float. The first request after the mark is already the write, since a
  // whole value needs no read first.
  EXPECT_NE(Requests().at(beforeWrite).find("1A5AFFC1000140900000????"), std::string::npos)
      << Requests().at(beforeWrite);

  FakeTag& flags = Scan(u"LCF1", DATATYPE_DWORD, 60000);
  ASSERT_TRUE(GoodReport(flags, [](auto&) { return true; }));
  // LCF (code 0x2E) has no packed segment: its read goes plain.
  const std::vector<std::string> requests = Requests();
  // The code starts at position 5, behind "[04" and two more characters; looking there keeps a
  // match elsewhere in a frame from counting.
  EXPECT_TRUE(std::any_of(requests.begin(), requests.end(), [](const std::string& r) {
    return r.starts_with("[04") && r.find("2E0000010100") == 5;
  })) << simulator_.Record().Dump();
}

TEST_F(CpnetEngineTest, PackedBatchesHoldAtMostThirteenTagsAndFourteenSubRequests) {
  Open(false, true);
  std::vector<FakeTag*> tags;
  // Twenty blocks of their own (V in blocks of 125 words; LPV elements one each).
  for (int i = 0; i < 10; ++i) {
    // V1, V126, V251 and so on are each the first word of a 125-word block, so no two of them
    // share one.
    const std::u16string v = u"V" + text::Utf8ToUtf16(std::to_string(1 + 125 * i));
    tags.push_back(&Scan(v.c_str(), DATATYPE_WORD, 60000));
  }
  for (int i = 1; i <= 10; ++i) {
    // A block of 32-bit elements holds 124 words, 62 elements, so numbers 200 apart fall into
    // different blocks.
    const std::u16string lpv = u"LPV" + text::Utf8ToUtf16(std::to_string(i * 200));
    tags.push_back(&Scan(lpv.c_str(), DATATYPE_FLOAT, 60000));
  }
  for (FakeTag* tag : tags) ASSERT_TRUE(GoodReport(*tag, [](auto&) { return true; })) << simulator_.Record().Dump();
  std::size_t packedFrames = 0;
  for (const std::string& request : Requests()) {
    if (request.substr(0, 3) != "[02") continue;
    ++packedFrames;
    const std::size_t subRequests = [&] {
      std::size_t count = 0;
      for (std::size_t at = request.find("????"); at != std::string::npos; at = request.find("????", at + 4)) ++count;
      return count;
    }();
    EXPECT_LE(subRequests, 14u) << request;
  }
  // At thirteen tags a batch, twenty need at least one of thirteen and one of seven.
  EXPECT_GE(packedFrames, 2u) << "twenty tags need two batches";
}

TEST_F(CpnetEngineTest, ABitIsReadBeforeItsFirstWriteAndAgainAfterAFailedRead) {
  module_.SetWord(kV, 50, 0x00F0);
  FakeTag& bit = device_->AddTag(u"Bit", u"V50.0", DATATYPE_BOOLEAN, 60000);
  bit.readWrite = 1;
  ASSERT_TRUE(host_->AddTag(bit));
  // Not scanned: the write must read the word first.
  EXPECT_EQ(Write(bit, Number(VT_BOOL, 1)), true);
  EXPECT_EQ(module_.Word(kV, 50), 0x00F1);
  const std::vector<std::string> requests = Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].substr(0, 3), "[04");
  EXPECT_EQ(requests[1].substr(0, 3), "[06");

  // Once the scan's read failed, the next write reads the word again.
  host_->StartScan(bit);
  ASSERT_TRUE(GoodReport(bit, [](auto& r) { return r.number != 0; }));
  // Only the next request goes unanswered, and with one attempt that already fails the read.
  simulator_.SetPlan(sim::FaultPlan().On(simulator_.Requests() + 1, {.kind = FaultKind::Silent}));
  host_->Rescan(bit);
  ASSERT_TRUE(BadReport(bit));
  // The word changes after the driver last read 0x00F1. Clearing bit 0 in that would store 0x00F0;
  // clearing it in a fresh read gives 0x0F00.
  module_.SetWord(kV, 50, 0x0F01);
  const std::size_t before = Requests().size();
  EXPECT_EQ(Write(bit, Number(VT_BOOL, 0)), true);
  EXPECT_EQ(module_.Word(kV, 50), 0x0F00);
  EXPECT_EQ(Requests()[before].substr(0, 3), "[04");
}

TEST_F(CpnetEngineTest, TheForceListStartAddressIsTheDevicesOwn) {
  Open(false, true);
  module_.SetForced(193, {});
  FakeTag& start = device_->AddTag(u"Start", u"FFSTART", DATATYPE_DWORD, 60000);
  start.readWrite = 1;
  ASSERT_TRUE(host_->AddTag(start));
  // 70000 is above 65536, so the driver refuses it by itself and logs why.
  EXPECT_EQ(Write(start, Number(VT_UI4, 70000)), false);
  EXPECT_EQ(Logged(u"Write Value not in range 1-->65536"), 1u);
  EXPECT_EQ(Write(start, Number(VT_UI4, 100)), true);
  EXPECT_TRUE(Requests().empty()) << "FFSTART sends nothing";
  FakeTag& forced = device_->AddTag(u"Forced", u"FFX", DATATYPE_STRING, 60000);
  forced.readWrite = 0;
  ASSERT_TRUE(host_->AddTag(forced));
  host_->StartScan(forced);
  // A different tag shows the address, padded to five digits, so the value is kept for the device
  // and not just for the FFSTART tag.
  ASSERT_TRUE(GoodReport(forced, [](auto& r) { return r.text.starts_with(u"<Start Address 00100>"); }))
      << simulator_.Record().Dump();
}

TEST_F(CpnetEngineTest, ErrorRepliesAreLoggedAndSpentAttemptsSetTheDeviceError) {
  module_.SetHighestNumber(1000);
  FakeTag& beyond = Scan(u"V5000", DATATYPE_WORD, 60000);
  ASSERT_TRUE(Until([&] { return Logged(u"detected an invalid memory address") > 0; })) << simulator_.Record().Dump();
  EXPECT_EQ(beyond.reports.CountIf([](const TagReport& r) { return r.good; }), 0u);

  device_->attempts = 3;
  // All three attempts of the coming read go unanswered. The request count is taken three times,
  // which works because the V5000 tag is not due again for 60 s.
  simulator_.SetPlan(sim::FaultPlan()
                         .On(simulator_.Requests() + 1, {.kind = FaultKind::Silent})
                         .On(simulator_.Requests() + 2, {.kind = FaultKind::Silent})
                         .On(simulator_.Requests() + 3, {.kind = FaultKind::Silent}));
  const std::size_t before = Requests().size();
  Scan(u"V10", DATATYPE_WORD, 60000);
  ASSERT_TRUE(DeviceFailed());
  // Each attempt goes with a sequence digit of its own.
  const std::vector<std::string> requests = Requests();
  ASSERT_GE(requests.size() - before, 3u);
  // Character 4 is the sequence digit. With neighbouring attempts differing, a late reply to one
  // can be told from an answer to the next.
  EXPECT_NE(requests[before][4], requests[before + 1][4]);
  EXPECT_NE(requests[before + 1][4], requests[before + 2][4]);
}

TEST_F(CpnetEngineTest, NoWrongValueWithGoodQualityWhateverTheModuleAnswers) {
  for (const bool packed : {false, true}) {
    SCOPED_TRACE(packed ? "packed" : "plain");
    Open(true, packed);
    device_->attempts = 2;
    // The module keeps its request count in V2001. With 125-word blocks V2000 ends one block and
    // V2001 begins the next, so plain requests read the two separately.
    module_.CountRequestsIn(kV, 2001);
    FakeTag& value = Scan(u"V2000", DATATYPE_WORD);
    FakeTag& counter = Scan(u"V2001", DATATYPE_WORD);
    // Builds a fault of the module's own: the kind goes in custom, and value carries its argument,
    // such as the error status 131.
    const auto own = [](int kind, std::uint8_t value = 0) {
      return sim::Fault{.kind = FaultKind::OwnFault, .value = value, .custom = kind};
    };
    // The late reply comes after 400 ms, twice the 200 ms timeout, so its request has already been
    // given up. The split one pauses 30 ms, well within it. Cutting at -1 drops the last byte, the
    // closing bracket.
    std::vector<sim::FaultCase> cases = {
        {.name = "silence", .faults = {{.kind = FaultKind::Silent}}},
        {.name = "a wrong sequence digit", .faults = {{.kind = FaultKind::WrongSequence}}},
        {.name = "a bad checksum", .faults = {{.kind = FaultKind::BadCheck}}},
        {.name = "a missing ']'", .faults = {{.kind = FaultKind::HangUp, .at = -1}}},
        {.name = "a reply split over segments", .faults = {{.kind = FaultKind::Split, .ms = 30}}},
        {.name = "a late reply", .faults = {{.kind = FaultKind::Late, .ms = 400}}},
        {.name = "an error status", .faults = {own(sim::CpModule505::kErrorReplyFault, 131)}},
    };
    if (packed) {
      cases.push_back({.name = "a sub-reply beyond the reply", .faults = {own(sim::CpModule505::kLongSubReplyFault)}});
      cases.push_back({.name = "a task error", .faults = {own(sim::CpModule505::kTaskErrorFault, 3)}});
    }
    sim::RunFaultCases(
        {.simulator = simulator_,
         .value = value,
         .counter = counter,
         .setValue = [&](std::uint16_t v) { module_.SetWord(kV, 2000, v); },
         .run = [&](const std::function<bool()>& done, std::chrono::milliseconds limit) { return Until(done, limit); }},
        cases);
  }
}

}  // namespace
}  // namespace nx::ti505
