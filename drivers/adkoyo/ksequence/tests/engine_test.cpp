// The driver in the test host against a simulated DirectLOGIC station on the fake port, on the
// simulated tick: the frames of a read (enquiry, request and its LRC, ACK, EOT), the block
// start of a bit area, bit sets and clears, a V bit written as its word after a read of it,
// wrong response codes and refused writes, a read-first reply of another address, every data
// type read and written, and the fault plan.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <vector>

#include "drivers/adkoyo/common/tests/station_engine_test.h"
#include "drivers/adkoyo/tests/sim/koyo/ksequence_station.h"
#include "drivers/protocols/koyo/ksequence_frames.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/test_registry.h"
#include "platform/com/variant.h"
#include "tests/sim/fault_cases.h"
#include "tests/sim/fault_plan.h"
#include "tests/sim/simulator.h"
#include "tests/support/temp_folder.h"

namespace nx::ksequence {
namespace {

using driver_test::Bytes;
using driver_test::DriverHost;
using driver_test::FakeChannel;
using driver_test::FakeDevice;
using driver_test::FakeTag;
using driver_test::TagReport;
using sim::FaultKind;
using sim::FaultPlan;
using sim::KSequenceStation;

constexpr const WCHAR* kModule = u"drv_k_seq_serial_fakeport_u.dll";
constexpr int kStation = 1;

// The shared fixture supplies the host, the fake port and the simulated station; only what sets
// this protocol apart is passed to it. Tests read and set the station's memory directly through
// `station_`, so a written value is checked without going back through the driver.
class KSequenceEngineTest : public adkoyo::testing::StationEngineTest<KSequenceStation> {
 protected:
  // V addresses are octal while the station's memory is indexed by word: V2000 is 2 * 512 = 1024 =
  // 0x0400 and V3000 is 3 * 512 = 1536 = 0x0600.
  KSequenceEngineTest()
      : StationEngineTest({.module = kModule,
                           .portFactoryExport = "KSequenceSetPortFactory",
                           .station = kStation,
                           .enquiryLetter = 'K',
                           .v2000 = 0x0400,
                           .v3000 = 0x0600}) {}
};

TEST_F(KSequenceEngineTest, AWordReadSendsTheEnquiryTheRequestAndClosesWithAckAndEot) {
  station_.SetWord(0x0400, 1234);
  FakeTag& tag = Tag(u"V2000", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return LastGood(tag).has_value(); })) << sim_.Record().Dump();
  EXPECT_EQ(LastGood(tag), 1234.0);
  const auto sent = Sent();
  // More than four frames may be there, since the tag stays on scan; the assertion also guards the
  // indexing below.
  ASSERT_GE(sent.size(), 4u);
  EXPECT_EQ(sent[0], (Bytes{'K', 0x21, 0x05})) << "station 1 answers to 0x21";
  // The LRC is the XOR of the bytes between 0x01 and 0x17, without those two: 0x40 ^ 0x01 ^ 0x04 ^
  // 0x00 ^ 0x01 = 0x44. The address 0x0400 goes high byte first, while the data of a write goes
  // low byte first.
  EXPECT_EQ(sent[1], (Bytes{0x01, 0x40, 0x01, 0x04, 0x00, 0x01, 0x17, 0x40 ^ 0x01 ^ 0x04 ^ 0x01}));
  EXPECT_EQ(sent[2], Bytes{0x06});
  EXPECT_EQ(sent[3], Bytes{0x04});
}

// V2037 is word 0x0400 + 31 = 0x041F, the last of the block 0x0400 to 0x041F, so the second word
// of a value starting there is 0x0420, outside the block.
TEST_F(KSequenceEngineTest, AValueCrossingItsBlocksEndIsReadOnItsOwn) {
  // The 32-word block of V2000 ends with V2037.
  ExpectACrossingValueToBeReadOnItsOwn(u"V2037");
}

TEST_F(KSequenceEngineTest, ABitAreaBlockStartsAtItsFirstScannedWord) {
  // The host of the fixture's default start goes first, so that Start brings up a DL-240 in its
  // place.
  host_.reset();
  Start(u"DL-240");
  // X20 is octal, so it is bit 16 of the area: word 0x4100 + 16 / 16 = 0x4101, bit 0. A block that
  // began at the start of the area would ask for 0x4100 instead.
  station_.SetWord(0x4101, 0x0001);
  FakeTag& tag = Tag(u"X20", DATATYPE_BOOLEAN);
  ASSERT_TRUE(RunUntil([&] { return LastGood(tag).has_value(); })) << sim_.Record().Dump();
  EXPECT_EQ(LastGood(tag), -1.0);  // VT_BOOL true
  const auto requests = station_.Requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.front(), koyo::KSequenceRead(0x4101, 1));
}

// C5 has the bit address 0xF000 + 5 and is bit 5 (0x20) of word 0x4180. Starting from 0x8001 shows
// that the other bits survive: 0x8001 becomes 0x8021 and then 0x8001 again. Exactly two requests
// means that no read goes before either write.
TEST_F(KSequenceEngineTest, ADiscreteBitIsSetAndClearedByItsBitAddress) {
  station_.SetWord(0x4180, 0x8001);
  FakeTag& bit = Tag(u"C5", DATATYPE_BOOLEAN, false);
  ASSERT_TRUE(WriteDone(bit, Number(VT_BOOL, 1))) << sim_.Record().Dump();
  EXPECT_EQ(station_.Word(0x4180), 0x8021);
  ASSERT_TRUE(WriteDone(bit, Number(VT_BOOL, 0)));
  EXPECT_EQ(station_.Word(0x4180), 0x8001);
  const auto requests = station_.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0], koyo::KSequenceBit(true, 0xF005));
  EXPECT_EQ(requests[1], koyo::KSequenceBit(false, 0xF005));
}

// A bit of a V word is written by sending the whole word, so the driver must know the other 15
// bits first. With the tag off scan there is no block value to merge into, and the driver reads
// the word itself: 0x8001 | 0x20 = 0x8021.
TEST_F(KSequenceEngineTest, AVBitIsWrittenAsItsWordReadFirstWhileTheBlockIsNotValid) {
  station_.SetWord(0x0400, 0x8001);
  FakeTag& bit = Tag(u"V2000.5", DATATYPE_BOOLEAN, false);
  ASSERT_TRUE(WriteDone(bit, Number(VT_BOOL, 1))) << sim_.Record().Dump();
  EXPECT_EQ(station_.Word(0x0400), 0x8021);
  auto requests = station_.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0], koyo::KSequenceRead(0x0400, 1));
  // The word 0x8021 as it goes on the line, low byte first.
  const Bytes word{0x21, 0x80};
  EXPECT_EQ(requests[1], koyo::KSequenceWrite(0x0400, word));
  EXPECT_EQ(Enquiries(), 2u) << "two full exchanges";

  // Scanned (slowly) and read good: the next write merges into the block's word at once.
  FakeTag& other = Tag(u"V2000.6", DATATYPE_BOOLEAN, true, 1, 60000);
  ASSERT_TRUE(RunUntil([&] { return LastGood(other).has_value(); }));
  // Taken after the scan's read, so that `requests[before]` is the first request the write causes.
  // The slow scan rate keeps another scheduled read from slipping in ahead of it.
  const std::size_t before = station_.Requests().size();
  ASSERT_TRUE(WriteDone(other, Number(VT_BOOL, 1)));
  EXPECT_EQ(station_.Word(0x0400), 0x8061);
  requests = station_.Requests();
  ASSERT_GT(requests.size(), before);
  // The second byte of a request is its command: 0x40 in a read, as in the first test, and 0x46
  // here for the write. The merge gives 0x8021 | 0x40 = 0x8061, which keeps the bit set earlier.
  EXPECT_EQ(requests[before][1], 0x46) << "no read before the write";
}

TEST_F(KSequenceEngineTest, AReadFirstAnsweredForAnotherAddressFailsTheWrite) {
  station_.SetWord(0x0400, 0x8001);
  FakeTag& bit = Tag(u"V2000.5", DATATYPE_BOOLEAN, false);
  // The plan counts every frame that gets an answer slot, so + 1 would be the enquiry and + 2 is
  // the request after it, here the read. Merging a word read from another address would overwrite
  // the 15 other bits of V2000 with foreign ones.
  sim_.SetPlan(
      FaultPlan().For(sim_.Requests() + 2, 1,
                      {.kind = FaultKind::OwnFault, .value = 1, .custom = KSequenceStation::kOtherAddressFault}));
  EXPECT_FALSE(WriteDone(bit, Number(VT_BOOL, 1))) << sim_.Record().Dump();
  EXPECT_EQ(station_.Word(0x0400), 0x8001);
  EXPECT_EQ(station_.Requests().size(), 1u) << "no write goes";

  // The plan is counted afresh from the requests made so far, so the fault again strikes the read
  // before the write, this time on a word not used above.
  sim_.SetPlan(FaultPlan().For(sim_.Requests() + 2, 1,
                               {.kind = FaultKind::OwnFault, .custom = KSequenceStation::kShortReplyFault}));
  FakeTag& dword = Tag(u"V2010.1", DATATYPE_BOOLEAN, false);
  EXPECT_FALSE(WriteDone(dword, Number(VT_BOOL, 1)));
}

TEST_F(KSequenceEngineTest, AWrongResponseCodeIsRetriedAfterTheTimeOut) {
  // Two attempts leave room for exactly one retry. It is a full exchange with its own enquiry,
  // hence two enquiries below. Setting C5 again would give the same word, 0x0020, so repeating
  // this write does no harm.
  device_->attempts = 2;
  FakeTag& bit = Tag(u"C5", DATATYPE_BOOLEAN, false);
  sim_.SetPlan(
      FaultPlan().For(sim_.Requests() + 2, 1,
                      {.kind = FaultKind::OwnFault, .value = 0xC0, .custom = KSequenceStation::kWrongCodeFault}));
  ASSERT_TRUE(WriteDone(bit, Number(VT_BOOL, 1))) << sim_.Record().Dump();
  EXPECT_EQ(Enquiries(), 2u);
  EXPECT_EQ(station_.Word(0x4180), 0x0020);
}

// A refusal is an answer: the write fails at once with a single enquiry, the station's word keeps
// its 0, and the device is not reported as not responding.
TEST_F(KSequenceEngineTest, AWriteAnsweredWithoutItsDoneByteFailsOnceWithoutARetry) {
  FakeTag& word = Tag(u"V2000", DATATYPE_WORD, false);
  sim_.SetPlan(
      FaultPlan().For(sim_.Requests() + 2, 1,
                      {.kind = FaultKind::OwnFault, .value = 0x00, .custom = KSequenceStation::kRefuseWriteFault}));
  EXPECT_FALSE(WriteDone(word, Number(VT_UI2, 7))) << sim_.Record().Dump();
  EXPECT_EQ(Enquiries(), 1u);
  EXPECT_EQ(station_.Word(0x0400), 0);
  EXPECT_FALSE(NotResponding());
}

TEST_F(KSequenceEngineTest, EachAttemptStartsWithAnEnquiryAndTheLastFailsTheRead) {
  ExpectEachAttemptToStartWithAnEnquiry();
}

TEST_F(KSequenceEngineTest, ABabblingLineFailsWithinTheAttemptsTimeOuts) {
  // Every answer is drowned in noise that never stops.
  sim_.SetPlan(FaultPlan().For(1, 1000, {.kind = FaultKind::NoiseBefore, .noise = Bytes(40, 0x55)}));
  // Created after the plan is set, so that even the first frame sent for it meets the noise.
  Tag(u"V2000", DATATYPE_WORD);
  // Three time-outs of 200 and 200 to spare, 800 in all. Noise that kept extending the wait for an
  // answer would run past this limit.
  const DWORD limit = 3 * 200 + 200;
  ASSERT_TRUE(RunUntil([&] { return NotResponding(); }, limit)) << sim_.Record().Dump();
}

// Each case is written with the tag off scan, compared with the station's words, and only then
// scanned. A mistake made alike in both directions, such as swapped words, is thus caught by the
// memory check and not hidden by the round trip.
TEST_F(KSequenceEngineTest, EveryDataTypeReadsAndWrites) {
  struct Case {
    const WCHAR* address;
    std::uint16_t word;
    DATATYPE type;
    VARTYPE vt;
    double value;
    std::vector<std::uint16_t> words;  // from the word, as written
  };
  // Two-word values keep their low word at the lower address: -70000 is 0xFFFEEE90, stored as
  // 0xEE90, 0xFFFE. BCD types hold one decimal digit in four bits, so 1234 is stored as 0x1234.
  // The ranges do not overlap, and V2010 follows V2007 because the addresses are octal.
  const std::vector<Case> cases{
      {u"V2000", 0x400, DATATYPE_SHORT, VT_I2, -2, {0xFFFE}},
      {u"V2001", 0x401, DATATYPE_WORD, VT_UI2, 0xBEEF, {0xBEEF}},
      {u"V2002", 0x402, DATATYPE_LONG, VT_I4, -70000, {0xEE90, 0xFFFE}},
      {u"V2004", 0x404, DATATYPE_DWORD, VT_UI4, 0x12345678, {0x5678, 0x1234}},
      {u"V2006", 0x406, DATATYPE_FLOAT, VT_R4, 1.5, {0x0000, 0x3FC0}},
      {u"V2010", 0x408, DATATYPE_BCD, VT_UI2, 1234, {0x1234}},
      {u"V2011", 0x409, DATATYPE_LBCD, VT_UI4, 12345678, {0x5678, 0x1234}},
  };
  for (const Case& c : cases) {
    // Takes exactly five characters, the length of each address in the table; a case with another
    // length needs this changed.
    SCOPED_TRACE(std::string(c.address, c.address + 5));
    FakeTag& tag = Tag(c.address, c.type, false);
    ASSERT_TRUE(WriteDone(tag, Number(c.vt, c.value))) << sim_.Record().Dump();
    for (std::size_t i = 0; i < c.words.size(); ++i)
      EXPECT_EQ(station_.Word(static_cast<std::uint16_t>(c.word + i)), c.words[i]);
    host_->StartScan(tag);
    ASSERT_TRUE(RunUntil([&] { return LastGood(tag).has_value(); }));
    EXPECT_EQ(LastGood(tag), c.value);
  }
}

TEST_F(KSequenceEngineTest, WordArraysReadAndWriteAsOneRequest) {
  for (std::uint16_t i = 0; i < 4; ++i) station_.SetWord(static_cast<std::uint16_t>(0x0600 + i), 10 + i);
  FakeTag& array = Tag(u"V3000 [4]", DATATYPE_WORD_ARRAY);
  // The empty check must come first, as `back()` needs at least one report. Earlier reports may be
  // bad; the wait is for a good one.
  ASSERT_TRUE(RunUntil([&] { return !array.reports.Events().empty() && array.reports.Events().back().good; }))
      << sim_.Record().Dump();
  EXPECT_EQ(station_.Requests().front(), koyo::KSequenceRead(0x0600, 4));
}

TEST_F(KSequenceEngineTest, NoFaultOfThePlanDeliversAWrongValue) {
  // These three faults are the station's own kinds, named once because both lists below use them.
  const sim::Fault wrongCode{.kind = FaultKind::OwnFault, .value = 0xC6, .custom = KSequenceStation::kWrongCodeFault};
  const sim::Fault otherAddress{
      .kind = FaultKind::OwnFault, .value = 1, .custom = KSequenceStation::kOtherAddressFault};
  const sim::Fault shortReply{.kind = FaultKind::OwnFault, .custom = KSequenceStation::kShortReplyFault};
  // Where the check is fixed after the damage, the LRC matches the altered bytes and cannot be
  // what exposes the reply.
  ExpectNoFaultToDeliverAWrongValue(
      {{"data garbled", {{.kind = FaultKind::Garble, .at = 6, .value = 0x01}}},
       {"data garbled, check fixed", {{.kind = FaultKind::Garble, .at = 3, .value = 0x01, .fixCheck = true}}},
       {"wrong response code", {wrongCode}},
       {"another address", {otherAddress}},
       {"short reply", {shortReply}}},
      {wrongCode, otherAddress, shortReply});
}

// The import must yield V2000 for the first row and V5 for TA5, the timer's value being held in
// word V5. The R400 row gives no tag.
TEST_F(KSequenceEngineTest, TagsAreGeneratedFromTheDevicesElementFileBetweenRequests) {
  TempFolder folder;
  const std::string path = folder.Os("elements.csv").string();
  {
    // Binary mode keeps each "\r\n" as written on every platform. The inner scope closes the
    // stream, so the rows are on disk before the import opens the file.
    std::ofstream out(path, std::ios::binary);
    out << "Element,Nickname,Wiring,Description\r\nV2000,Level,,tank\r\nTA5,Cycle,,\r\nR400,Old,,\r\n";
  }
  const auto load = [&](const std::string& file) {
    // Widens the path byte by byte and puts it into the XML unescaped, so it suits plain ASCII
    // paths without markup characters.
    LoadSettings(u"<Device><VariableImportSettings><VariableImportFile>" + std::u16string(file.begin(), file.end()) +
                 u"</VariableImportFile></VariableImportSettings></Device>");
  };
  load(path);
  host_->Entry().AutoGenerateTagDatabase(channel_, device_);
  ASSERT_TRUE(RunUntil([&] { return channel_->generatedTags.Count() == 1; }));
  const driver_test::GeneratedTags generated = channel_->generatedTags.Events().back();
  EXPECT_EQ(generated.device, device_);
  EXPECT_FALSE(generated.failed);
  EXPECT_EQ(generated.addresses, (std::vector<std::u16string>{u"V2000", u"V5"}));

  // A missing file: the server is told why, and requests go on.
  load(path + ".gone");
  station_.SetWord(0x0400, 77);
  FakeTag& tag = Tag(u"V2000", DATATYPE_WORD);
  host_->Entry().AutoGenerateTagDatabase(channel_, device_);
  // Both conditions are needed: the second result shows that the failure is reported, and the good
  // value that the scan still gets its turn.
  ASSERT_TRUE(RunUntil([&] { return channel_->generatedTags.Count() == 2 && LastGood(tag).has_value(); }));
  EXPECT_TRUE(channel_->generatedTags.Events().back().failed);
  EXPECT_EQ(channel_->generatedTags.Events().back().message, u"Import file not found.");
  EXPECT_EQ(LastGood(tag), 77.0);
}

}  // namespace
}  // namespace nx::ksequence
