// The driver in the test host against simulated Idec controllers on the fake port, on the
// simulated tick: the frames of each link (the ENQ link's whole frames with their BCC, the echo
// links' characters each after its echo, the station selection), reads and writes, counters
// read per model, a NAK that takes the block out, garbled and missing echoes, and the fault
// plan's late, split, garbled and missing replies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drivers/plc_protocols/drv_idec_serial/settings.h"
#include "drivers/plc_protocols/tests/sim/idec/idec_controller.h"
#include "drivers/plc_protocols/tests/sim/idec/idec_fault_cases.h"
#include "tests/sim/fake_port_engine_test.h"
#include "tests/sim/fault_cases.h"
#include "tests/sim/fault_plan.h"
#include "tests/sim/simulator.h"
#include "tests/support/temp_folder.h"

namespace nx::idec {
namespace {

using driver_test::FakeTag;
using sim::FaultKind;
using sim::IdecController;
using Link = IdecController::Link;

std::string AsText(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// Appends the check characters the ENQ link expects: the XOR of all characters, the leading ENQ
// included, as two upper-case hex digits, then a carriage return. For ENQ and 010RD010004 the
// pairs of equal digits cancel, leaving 05 ^ 52 ^ 44 ^ 34 = 27 in hex, so "27" is added.
std::string WithBcc(const std::string& text) {
  std::uint8_t x = 0;
  for (const char c : text) x ^= static_cast<std::uint8_t>(c);
  constexpr char kHex[] = "0123456789ABCDEF";
  return text + kHex[x >> 4] + kHex[x & 0xF] + "\r";
}

// Joins a simulated controller, the simulator in front of it and the driver in its host. The base
// class is constructed before the members, so it gets sim_ as a bare reference that must not be
// used until the constructor has finished.
class IdecEngineTest : public sim::FakePortEngineTest {
 protected:
  IdecEngineTest(Link link, int station, const WCHAR* model)
      : FakePortEngineTest(sim_, {.module = u"drv_idec_serial_fakeport_u.dll",
                                  .portFactoryExport = "IdecSerialSetPortFactory",
                                  .station = station}),
        plc_(link, station),
        m_model(model) {}
  void SetUp() override { Start(m_model); }

  // Runs the host until the tag has a good value. If none comes in time the result is empty, which
  // fails a comparison with a number instead of being taken for zero.
  std::optional<double> Read(FakeTag& tag) {
    if (!RunUntil([&] { return LastGood(tag).has_value(); })) return std::nullopt;
    return LastGood(tag);
  }
  bool Failed() const { return device_->GetErrorState(); }
  // The characters sent, one frame each, joined.
  std::string SentText() const {
    std::string text;
    for (const auto& frame : Sent()) text += AsText(frame);
    return text;
  }

  // Must stay declared before sim_, which is constructed from it.
  IdecController plc_;
  sim::Simulator sim_{plc_};

 private:
  // Only the pointer is kept; the fixtures below pass string literals, which live as long as the
  // program.
  const WCHAR* m_model;
};

class IdecMicroSmartAt1 : public IdecEngineTest {
 protected:
  IdecMicroSmartAt1() : IdecEngineTest(Link::Enq, 1, u"MicroSmart") {}
};
class IdecOpenNetAt1 : public IdecEngineTest {
 protected:
  IdecOpenNetAt1() : IdecEngineTest(Link::Enq, 1, u"OpenNet Controller") {}
};
class IdecMicro1At0 : public IdecEngineTest {
 protected:
  IdecMicro1At0() : IdecEngineTest(Link::Echo, 0, u"Micro1") {}
};
class IdecFa2At3 : public IdecEngineTest {
 protected:
  IdecFa2At3() : IdecEngineTest(Link::Echo, 3, u"Fa2") {}
};

// Neighbouring registers must share one request. The second value also checks the sign: 0xFFFE
// read as a short is 65534 - 65536 = -2.
TEST_F(IdecMicroSmartAt1, TwoRegistersAreReadInOneFrame) {
  plc_.SetWord('D', 100, 1234);
  plc_.SetWord('D', 101, 0xFFFE);
  FakeTag& first = Tag(u"DW100", DATATYPE_WORD);
  FakeTag& second = Tag(u"DW101", DATATYPE_SHORT);
  EXPECT_EQ(Read(first), 1234);
  EXPECT_EQ(Read(second), -2);
  ASSERT_FALSE(Sent().empty());
  // D0100 and 04 ask for four bytes, the two registers together. The literal is split after \x05
  // because the digits that follow would otherwise be read as part of the hex escape.
  EXPECT_EQ(AsText(Sent().front()), WithBcc("\x05"
                                            "010RD010004"));
}

TEST_F(IdecMicroSmartAt1, ReadsAndWritesBitsWordsAndLongs) {
  plc_.SetWord('M', 20, 0x0080);  // M27: bit 7 of the word at M20
  plc_.SetWord('D', 10, 0x0001);  // DW10 as a DWord: high word first
  plc_.SetWord('D', 11, 0x0002);
  plc_.SetWord('A', 10000, 77);
  plc_.SetWord('U', 0, 0x0001);  // HW0: low word first
  plc_.SetWord('U', 1, 0x0002);
  FakeTag& m27 = Tag(u"M27", DATATYPE_BOOLEAN);
  FakeTag& dw10 = Tag(u"DW10", DATATYPE_DWORD);
  FakeTag& extended = Tag(u"DW10000", DATATYPE_WORD);
  // A set bit arrives as -1, the value of VARIANT_TRUE, not as 1.
  EXPECT_EQ(Read(m27), -1);
  EXPECT_EQ(Read(dw10), 0x10002);
  EXPECT_EQ(Read(extended), 77);
  FakeTag& hw0 = Tag(u"HW0", DATATYPE_DWORD, true, 0);
  EXPECT_EQ(Read(hw0), 0x20001);
  // The write has to use the same word order as the read: 0x30004 puts 3 in D10 and 4 in D11.
  EXPECT_TRUE(WriteDone(dw10, Number(VT_UI4, 0x30004)));
  EXPECT_EQ(plc_.Word('D', 10), 3);
  EXPECT_EQ(plc_.Word('D', 11), 4);
  FakeTag& q5 = Tag(u"Q5", DATATYPE_BOOLEAN, false);
  EXPECT_TRUE(WriteDone(q5, Number(VT_BOOL, -1)));
  // Q5 is bit 5 of the output word, so writing it alone leaves 1 << 5 = 0x20.
  EXPECT_EQ(plc_.Word('Y', 0), 0x0020);
}

TEST_F(IdecMicroSmartAt1, ANakWithCodeFourTakesTheBlockOutAsAnIllegalAddress) {
  // From(1) answers each request from the first onward with the NAK, so a driver that kept polling
  // the block would show it in the request count.
  sim_.SetPlan(
      sim::FaultPlan{}.From(1, {.kind = FaultKind::OwnFault, .value = 4, .custom = IdecController::kNakFault}));
  FakeTag& first = Tag(u"DW100", DATATYPE_WORD);
  FakeTag& second = Tag(u"DW101", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return LogCount(u"Unable to read block starting at") > 0; }));
  // Kept only to show the latest log line if the expectation fails.
  const std::u16string logged = host_->Log().Events().back().text;
  EXPECT_EQ(
      LogCount(u"Unable to read block starting at DW100 for 4 bytes on device 'Channel1.Device1'. Device responded "
               u"with a NAK (error code '04')."),
      1u)
      << std::string(logged.begin(), logged.end());
  ASSERT_TRUE(RunUntil([&] { return first.reports.Count() > 0 && second.reports.Count() > 0; }));
  const std::size_t served = sim_.Requests();
  // The condition is never true, so this just lets the host run on for the given time; its result
  // is of no interest.
  RunUntil([] { return false; }, 1000);
  EXPECT_EQ(sim_.Requests(), served) << "the block is read no more";
  EXPECT_EQ(LogCount(u"Unable to read block starting at"), 1u);
  EXPECT_FALSE(first.reports.Events().back().good);
  EXPECT_FALSE(second.reports.Events().back().good);
}

// Here the reply itself names the address as bad. The outcome is the same as for NAK code 4, with
// a message of its own; one word register makes the 2 bytes in it.
TEST_F(IdecMicroSmartAt1, AReplyThatNamesTheAddressBadTakesTheBlockOut) {
  sim_.SetPlan(sim::FaultPlan{}.From(1, {.kind = FaultKind::OwnFault, .custom = IdecController::kBadAddressFault}));
  FakeTag& tag = Tag(u"DW7", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return LogCount(u"Bad address in block starting at DW7 for 2 bytes") > 0; }));
  ASSERT_TRUE(RunUntil([&] { return tag.reports.Count() > 0; }));
  EXPECT_FALSE(tag.reports.Events().back().good);
}

// The fault hits the first request only. Code 2, unlike code 4, must leave the block in the scan,
// so one message is logged and a later read brings the 9.
TEST_F(IdecMicroSmartAt1, AnotherNakFailsTheReadAndTheNextReadSucceeds) {
  sim_.SetPlan(sim::FaultPlan{}.On(1, {.kind = FaultKind::OwnFault, .value = 2, .custom = IdecController::kNakFault}));
  plc_.SetWord('D', 0, 9);
  FakeTag& tag = Tag(u"DW0", DATATYPE_WORD);
  EXPECT_EQ(Read(tag), 9);
  EXPECT_EQ(LogCount(u"Unable to read block starting at"), 1u);
}

TEST_F(IdecMicroSmartAt1, FaultPlan) {
  FakeTag& value = Tag(u"DW0", DATATYPE_WORD);
  FakeTag& counter = Tag(u"DW200", DATATYPE_WORD);
  // The register counted here and the one set by setValue must be those of the two tags above,
  // D200 and D0, or the fault cases would watch the wrong values.
  plc_.CountRequestsAt('D', 200);
  channel_->PaceTick(&host_->Tick(), kPassMs);
  sim::RunFaultCases({.simulator = sim_,
                      .value = value,
                      .counter = counter,
                      .setValue = [&](std::uint16_t v) { plc_.SetWord('D', 0, v); }},
                     sim::IdecEnqFaultCases());
}

TEST_F(IdecMicroSmartAt1, TagsAreImportedBetweenRequests) {
  const TempFolder folder;
  // Covers a plain record, a name with a blank, a counter without a description, and a record
  // after the empty line, which must not be imported. The counter alone yields three tags.
  folder.WriteAll("tags.txt", "Pump1\tD0010\tFlow\r\nCnt 1\tC005\r\n\r\nAfter\tD1\r\n");
  auto* settings = dynamic_cast<CIdecDeviceProp*>(device_->CustomProp());
  ASSERT_NE(settings, nullptr);
  settings->SetTagFile(folder.Wide("tags.txt").c_str());
  plc_.SetWord('D', 0, 5);
  FakeTag& tag = Tag(u"DW0", DATATYPE_WORD);
  host_->Entry().AutoGenerateTagDatabase(channel_, device_);
  // Waits for both the finished import and a good value of DW0, so neither may hold up the other.
  ASSERT_TRUE(RunUntil([&] { return channel_->generatedTags.Count() == 1 && LastGood(tag).has_value(); }));
  const driver_test::GeneratedTags generated = channel_->generatedTags.Events().back();
  EXPECT_FALSE(generated.failed);
  EXPECT_EQ(generated.addresses, (std::vector<std::u16string>{u"DW0010", u"CW005", u"CP005", u"C005"}));
  EXPECT_EQ(generated.names, (std::vector<std::u16string>{u"Pump1", u"Cnt_1", u"Cnt_1_Preset", u"Cnt_1_Output"}));
}

// Counterpart of the Micro1 counter below: the same 0xC005 is kept whole here, giving 49157, while
// Micro1 keeps only the low 14 bits, giving 5.
TEST_F(IdecOpenNetAt1, ACounterReadsAllSixteenBits) {
  plc_.SetWord('c', 5, 0xC005);
  FakeTag& tag = Tag(u"CW5", DATATYPE_WORD, true, 0);
  EXPECT_EQ(Read(tag), 49157);
}

TEST_F(IdecMicro1At0, EachCharacterGoesAfterTheEchoOfTheOneBefore) {
  plc_.SetByte('1', 0, 0x01);
  plc_.SetWord('5', 5, 0xC005);
  FakeTag& i0 = Tag(u"I0", DATATYPE_BOOLEAN, true, 0);
  EXPECT_EQ(Read(i0), -1);
  const auto sent = Sent();
  // Stops the test here if too few frames were sent, as the loop indexes the first five.
  ASSERT_GE(sent.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(sent[i].size(), 1u) << "one character a frame";
  EXPECT_EQ(SentText().substr(0, 5), "B100\r");
  // The counter's low 14 bits.
  FakeTag& cw5 = Tag(u"CW5", DATATYPE_WORD, true, 0);
  EXPECT_EQ(Read(cw5), 5);
}

// With no echo at all, each of the three attempts ends after its first character. A driver that
// sent on blindly would show more of the request than one B an attempt.
TEST_F(IdecMicro1At0, AMissingEchoSendsNothingMore) {
  sim_.SetPlan(sim::FaultPlan{}.From(1, {.kind = FaultKind::Silent}));
  Tag(u"I0", DATATYPE_BOOLEAN, true, 0);
  ASSERT_TRUE(RunUntil([&] { return Failed(); }));
  EXPECT_EQ(SentText(), "BBB") << "each attempt waits for the first echo";
}

TEST_F(IdecMicro1At0, WritesABitAndAPreset) {
  FakeTag& q27 = Tag(u"Q27", DATATYPE_BOOLEAN, false);
  EXPECT_TRUE(WriteDone(q27, Number(VT_BOOL, -1)));
  // Q0 lies at 128 and each group of eight bits moves the address on by 8, so Q27 is bit 7 at 128
  // + 2 * 8 = 144, which reads 0x80.
  EXPECT_EQ(plc_.Byte('1', 144), 0x80);
  FakeTag& cp5 = Tag(u"CP5", DATATYPE_WORD, false);
  EXPECT_TRUE(WriteDone(cp5, Number(VT_UI2, 300)));
  EXPECT_EQ(plc_.Word('J', 5), 300);
}

// A fault and the name its test case carries in the output.
struct EchoFault {
  const char* name;
  sim::Fault fault;
};

// Takes only the parameter interface, because the fixture it extends is already a test class.
class IdecMicro1EchoFaults : public IdecMicro1At0, public ::testing::WithParamInterface<EchoFault> {};

TEST_P(IdecMicro1EchoFaults, FailTheRequestAfterItsAttemptsAndTheDriverGoesOn) {
  // Every character of the first three attempts.
  sim_.SetPlan(sim::FaultPlan{}.For(1, 3, GetParam().fault));
  plc_.SetByte('1', 0, 0x01);
  plc_.SetByte('1', 128, 0x01);
  FakeTag& i0 = Tag(u"I0", DATATYPE_BOOLEAN, true, 0);
  // The faulty attempts have to be used up first: only then does the missing good value of I0 mean
  // a failed request and not one still under way.
  ASSERT_TRUE(RunUntil([&] { return Failed(); }));
  EXPECT_TRUE(LastGood(i0) == std::nullopt);
  // The plan has run out by now, so a new tag and the one that failed must both read well, which
  // shows the driver has recovered.
  FakeTag& q0 = Tag(u"Q0", DATATYPE_BOOLEAN);
  EXPECT_EQ(Read(q0), -1);
  EXPECT_EQ(Read(i0), -1);
}

// An echo 400 ms late is expected to fail an attempt just as a missing one does.
INSTANTIATE_TEST_SUITE_P(Echoes, IdecMicro1EchoFaults,
                         ::testing::Values(EchoFault{"Garbled", {.kind = FaultKind::Garble, .at = 0, .value = 0x01}},
                                           EchoFault{"Missing", {.kind = FaultKind::Silent}},
                                           EchoFault{"Late", {.kind = FaultKind::Late, .ms = 400}}),
                         [](const auto& info) { return std::string(info.param.name); });

// At station 3 the selection frame must go out ahead of the first read. I5 is bit 5 of the first
// input byte, hence the 0x20.
TEST_F(IdecFa2At3, TheStationIsSelectedFirst) {
  plc_.SetByte('1', 0, 0x20);
  plc_.SetWord(':', 3, 1234);
  FakeTag& i5 = Tag(u"I5", DATATYPE_BOOLEAN, true, 0);
  EXPECT_EQ(Read(i5), -1);
  const std::vector<std::string> frames = plc_.Frames();
  ASSERT_GE(frames.size(), 2u);
  EXPECT_EQ(frames[0], "`0303");
  EXPECT_EQ(frames[1], "R10001");
  EXPECT_EQ(SentText().substr(0, 6), "`0303\r");
  // A one-to-many word read: the acknowledgement, then the data.
  FakeTag& cw3 = Tag(u"CW3", DATATYPE_WORD, true, 0);
  EXPECT_EQ(Read(cw3), 1234);
  // The acknowledgement that comes before the data must not be taken for a missing reply.
  EXPECT_EQ(LogCount(u"There are no devices responding"), 0u);
}

TEST_F(IdecFa2At3, FaultPlan) {
  // Both in one block of eight registers; each character the driver sends is a request here.
  FakeTag& value = Tag(u"DW0", DATATYPE_WORD);
  FakeTag& counter = Tag(u"DW1", DATATYPE_WORD);
  // The counted register is D1, the one behind the counter tag, and setValue below changes D0
  // behind the value tag.
  plc_.CountRequestsAt('D', 1);
  channel_->PaceTick(&host_->Tick(), kPassMs);
  sim::RunFaultCases({.simulator = sim_,
                      .value = value,
                      .counter = counter,
                      .setValue = [&](std::uint16_t v) { plc_.SetWord('D', 0, v); }},
                     sim::SerialLineFaultCases());
}

TEST_F(IdecFa2At3, WritesARegister) {
  FakeTag& dw130 = Tag(u"DW130", DATATYPE_WORD, false);
  EXPECT_TRUE(WriteDone(dw130, Number(VT_UI2, 0xBEEF)));
  EXPECT_EQ(plc_.Word('D', 130), 0xBEEF);
}

}  // namespace
}  // namespace nx::idec
