// The driver in the test host against a simulated DirectLOGIC station on the fake port, on the
// simulated tick: the frames of a read (enquiry, header and its check), the block start of a
// bit area, a bit write that reads its word first while the block data is not valid, retries
// with a new enquiry for each attempt, a refused write, a data block with a wrong terminator,
// float coding and the refused Char write.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "drivers/adkoyo/common/tests/station_engine_test.h"
#include "drivers/adkoyo/tests/sim/koyo/directnet_station.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/test_registry.h"
#include "platform/com/variant.h"
#include "tests/sim/fault_cases.h"
#include "tests/sim/fault_plan.h"
#include "tests/sim/simulator.h"
#include "tests/support/temp_folder.h"

namespace nx::directnet {
namespace {

using driver_test::Bytes;
using driver_test::DriverHost;
using driver_test::FakeChannel;
using driver_test::FakeDevice;
using driver_test::FakeTag;
using driver_test::TagReport;
using sim::DirectNetStation;
using sim::FaultKind;
using sim::FaultPlan;

constexpr const WCHAR* kModule = u"drv_directnet_serial_fakeport_u.dll";
// On the line this is 0x20 + 10 = 0x2A in an enquiry and the hex text 0A in a header.
constexpr int kStation = 10;

// Builds the expected read header independently of the driver. The byte count is split into whole
// blocks of 256 and a remainder. For V2000 as one word the text is 0A010401000200, fourteen
// characters, which with the closing zero fits the buffer of 16.
Bytes ReadHeader(char type, std::uint16_t address, int bytes) {
  char text[16];
  std::snprintf(text, sizeof text, "%02X0%c%04X%02X%02X00", kStation, type, address, bytes / 256, bytes % 256);
  Bytes header{0x01};
  header.insert(header.end(), text, text + 14);
  header.push_back(0x17);
  std::uint8_t check = 0;
  // The check covers the fourteen characters, not the 0x01 before them or the 0x17 after them.
  for (std::size_t i = 1; i < 15; ++i) check ^= header[i];
  header.push_back(check);
  return header;
}

// Gives the shared station tests what is particular to DirectNet, such as the enquiry letter and
// the word references of V2000 and V3000. V3000 is octal for 0x0600 and, counted from 1, becomes
// 0x0601.
class DirectNetEngineTest : public adkoyo::testing::StationEngineTest<DirectNetStation> {
 protected:
  DirectNetEngineTest()
      : StationEngineTest({.module = kModule,
                           .portFactoryExport = "DirectNetSetPortFactory",
                           .station = kStation,
                           .enquiryLetter = 'N',
                           .v2000 = 0x0401,
                           .v3000 = 0x0601}) {}
};

// The 0x06 acknowledges the data and the 0x04 ends the exchange. More frames may follow as
// scanning goes on, so the count is a minimum.
TEST_F(DirectNetEngineTest, AWordReadSendsTheEnquiryTheHeaderAndClosesWithAckAndEot) {
  station_.SetWord(0x0401, 1234);
  FakeTag& tag = Tag(u"V2000", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return LastGood(tag).has_value(); })) << sim_.Record().Dump();
  EXPECT_EQ(LastGood(tag), 1234.0);
  const auto sent = Sent();
  ASSERT_GE(sent.size(), 4u);
  EXPECT_EQ(sent[0], (Bytes{'N', 0x2A, 0x05}));
  EXPECT_EQ(sent[1], ReadHeader('1', 0x0401, 2));
  EXPECT_EQ(sent[2], Bytes{0x06});
  EXPECT_EQ(sent[3], Bytes{0x04});
}

// X0 would be word 0x4101, yet the read must start at 0x4102 and take one word, because X20 is the
// one scanned tag.
TEST_F(DirectNetEngineTest, ABitAreaBlockStartsAtItsFirstScannedWord) {
  host_.reset();
  Start(u"DL-240");
  station_.SetWord(0x4102, 0x0001);
  FakeTag& tag = Tag(u"X20", DATATYPE_BOOLEAN);
  ASSERT_TRUE(RunUntil([&] { return LastGood(tag).has_value(); })) << sim_.Record().Dump();
  EXPECT_EQ(LastGood(tag), -1.0);  // VT_BOOL true
  const auto headers = station_.Headers();
  ASSERT_FALSE(headers.empty());
  EXPECT_EQ(headers.front().address, 0x4102);
  EXPECT_EQ(headers.front().bytes, 2u);
}

// A bit goes out as part of a whole word, so its neighbours must be known. With nothing scanned
// the driver reads 0x8001 first, sets bit 5 and writes 0x8021, which keeps C0 and C17.
TEST_F(DirectNetEngineTest, ABitWriteReadsItsWordFirstWhileTheBlockIsNotValid) {
  station_.SetWord(0x4181, 0x8001);  // C0 and C17 set
  FakeTag& bit = Tag(u"C5", DATATYPE_BOOLEAN, false);
  ASSERT_TRUE(Write(bit, Number(VT_BOOL, 1)));
  ASSERT_TRUE(RunUntil([&] { return bit.writes.Count() == 1; })) << sim_.Record().Dump();
  EXPECT_NE(bit.writes.Events().front().result, 0);
  EXPECT_EQ(station_.Word(0x4181), 0x8021);
  auto headers = station_.Headers();
  ASSERT_EQ(headers.size(), 2u);
  EXPECT_FALSE(headers[0].write);
  EXPECT_TRUE(headers[1].write);
  EXPECT_EQ(headers[1].address, 0x4181);

  // Scanned and read good: the next write merges into the block's word at once.
  FakeTag& scanned = Tag(u"C6", DATATYPE_BOOLEAN);
  ASSERT_TRUE(RunUntil([&] { return LastGood(scanned).has_value(); }));
  const std::size_t before = station_.Headers().size();
  FakeTag& other = Tag(u"C6", DATATYPE_BOOLEAN, false);
  // The tag to be written is itself scanned and read good first, so its block data is valid when
  // the write comes.
  host_->StartScan(other);
  ASSERT_TRUE(RunUntil([&] { return LastGood(other).has_value(); }));
  ASSERT_TRUE(Write(other, Number(VT_BOOL, 1)));
  ASSERT_TRUE(RunUntil([&] { return other.writes.Count() == 1; }));
  // Bit 6 adds 0x40 to 0x8021; C5 from the first write must still be set.
  EXPECT_EQ(station_.Word(0x4181), 0x8061);
  headers = station_.Headers();
  ASSERT_GT(headers.size(), before);
  EXPECT_TRUE(headers.back().write);
}

// R2 as a Short takes bytes 0x03 and 0x04, low byte first, and R4 takes 0x05. Both share one read
// from 0x03, whose three bytes are rounded up to four.
TEST_F(DirectNetEngineTest, DL305RegistersReadByTheByteAndWholeWords) {
  host_.reset();
  Start(u"DL-330");
  station_.SetByte(0x03, 0x34);
  station_.SetByte(0x04, 0x12);
  station_.SetByte(0x05, 0x56);
  FakeTag& word = Tag(u"R2", DATATYPE_SHORT);
  FakeTag& byte = Tag(u"R4", DATATYPE_BYTE, true, 0);
  ASSERT_TRUE(RunUntil([&] { return LastGood(word) && LastGood(byte); })) << sim_.Record().Dump();
  EXPECT_EQ(LastGood(word), 0x1234);
  EXPECT_EQ(LastGood(byte), 0x56);
  const auto headers = station_.Headers();
  ASSERT_FALSE(headers.empty());
  EXPECT_EQ(headers.front().memoryType, '3');
  EXPECT_EQ(headers.front().address, 0x03);
  EXPECT_EQ(headers.front().bytes, 4u) << "three bytes asked as two words";
}

// SR420 and SR437 are bits 0 and 15 of one word held in bytes 0x23 and 0x24. Presetting SR437
// shows that the write merges into the word's current contents.
TEST_F(DirectNetEngineTest, ADL305ShiftRegisterBitWriteKeepsTheOtherBitsOfItsWord) {
  host_.reset();
  Start(u"DL-330");
  station_.SetByte(0x24, 0x80);  // SR437
  FakeTag& bit = Tag(u"SR420", DATATYPE_BOOLEAN, false);
  ASSERT_TRUE(Write(bit, Number(VT_BOOL, 1)));
  ASSERT_TRUE(RunUntil([&] { return bit.writes.Count() == 1; })) << sim_.Record().Dump();
  EXPECT_NE(bit.writes.Events().front().result, 0);
  EXPECT_EQ(station_.Byte(0x23), 0x01);
  EXPECT_EQ(station_.Byte(0x24), 0x80);
}

TEST_F(DirectNetEngineTest, EachAttemptStartsWithAnEnquiryAndTheLastFailsTheRead) {
  ExpectEachAttemptToStartWithAnEnquiry();
}

// The low word comes first, so 0x0411 and 0x0412 make 0x3FC00000, which is 1.5. That tag shows
// that ordinary floats still decode. 0x00000001 is tiny but not zero, so the exact comparison with
// 0.0 tells whether it was replaced.
TEST_F(DirectNetEngineTest, FloatsWithAnExponentOfAllOnesOrZerosReadAsZero) {
  station_.SetWord(0x0401, 0x0000);
  station_.SetWord(0x0402, 0x7F80);  // infinity
  station_.SetWord(0x0411, 0x0000);
  station_.SetWord(0x0412, 0x3FC0);  // 1.5
  station_.SetWord(0x0421, 0x0001);
  station_.SetWord(0x0422, 0x0000);  // a denormal
  FakeTag& infinity = Tag(u"V2000", DATATYPE_FLOAT);
  FakeTag& normal = Tag(u"V2020", DATATYPE_FLOAT);
  FakeTag& denormal = Tag(u"V2040", DATATYPE_FLOAT);
  ASSERT_TRUE(RunUntil([&] { return LastGood(infinity) && LastGood(normal) && LastGood(denormal); }))
      << sim_.Record().Dump();
  EXPECT_EQ(LastGood(infinity), 0.0);
  EXPECT_EQ(LastGood(normal), 1.5);
  EXPECT_EQ(LastGood(denormal), 0.0);
}

// A two-word value at V2036 would also need 0x0420, the first word of the next block.
TEST_F(DirectNetEngineTest, AValueCrossingItsBlocksEndIsReadOnItsOwn) {
  // V2000 goes as word 0x0401, so its 32-word block ends with V2036 (0x041F).
  ExpectACrossingValueToBeReadOnItsOwn(u"V2036");
}

// BCD keeps one decimal digit in four bits, so 1234 goes out as 0x1234. Five digits do not fit a
// word; the write still completes, with zero in the register.
TEST_F(DirectNetEngineTest, WritesOfWordsBcdAndCharacters) {
  FakeTag& word = Tag(u"V2000", DATATYPE_WORD, false);
  ASSERT_TRUE(Write(word, Number(VT_UI2, 0xBEEF)));
  ASSERT_TRUE(RunUntil([&] { return word.writes.Count() == 1; })) << sim_.Record().Dump();
  EXPECT_NE(word.writes.Events().front().result, 0);
  EXPECT_EQ(station_.Word(0x0401), 0xBEEF);

  FakeTag& bcd = Tag(u"V1000", DATATYPE_BCD, false);
  ASSERT_TRUE(Write(bcd, Number(VT_UI2, 1234)));
  ASSERT_TRUE(RunUntil([&] { return bcd.writes.Count() == 1; }));
  EXPECT_EQ(station_.Word(0x0201), 0x1234);
  ASSERT_TRUE(Write(bcd, Number(VT_UI2, 12345)));
  ASSERT_TRUE(RunUntil([&] { return bcd.writes.Count() == 2; }));
  EXPECT_EQ(station_.Word(0x0201), 0) << "no BCD for five digits";

  host_.reset();
  Start(u"DL-330");
  FakeTag& character = Tag(u"R2", DATATYPE_CHAR, false);
  // Counted just before the write, so an equal count afterwards shows that the refusal put nothing
  // on the line.
  const std::size_t sent = Sent().size();
  ASSERT_TRUE(Write(character, Number(VT_I1, 5)));
  ASSERT_TRUE(RunUntil([&] { return character.writes.Count() == 1; }));
  EXPECT_EQ(character.writes.Events().front().result, 0) << "no coding for a Char";
  EXPECT_EQ(Sent().size(), sent);
}

// The station refuses the data after taking the enquiry and header. A single enquiry shows that
// the write is not tried again, and the word stays 0.
TEST_F(DirectNetEngineTest, AWriteRefusedAfterItsDataFailsAtOnce) {
  FakeTag& word = Tag(u"V2000", DATATYPE_WORD, false);
  const int data = sim_.Requests() + 3;  // enquiry, header, data
  sim_.SetPlan(FaultPlan().For(data, 1, {.kind = FaultKind::OwnFault, .custom = DirectNetStation::kNakFault}));
  ASSERT_TRUE(Write(word, Number(VT_UI2, 7)));
  ASSERT_TRUE(RunUntil([&] { return word.writes.Count() == 1; })) << sim_.Record().Dump();
  EXPECT_EQ(word.writes.Events().front().result, 0);
  EXPECT_EQ(Enquiries(), 1u);
  EXPECT_EQ(station_.Word(0x0401), 0);
}

// The answer to the header ends in 0x04 instead of its proper terminator. With two attempts the
// second enquiry brings 99; with one, the device counts as not responding and no value is
// delivered.
TEST_F(DirectNetEngineTest, ADataBlockWithAWrongTerminatorUsesAnAttempt) {
  device_->attempts = 2;
  station_.SetWord(0x0401, 99);
  const int header = sim_.Requests() + 2;
  sim_.SetPlan(FaultPlan().For(
      header, 1, {.kind = FaultKind::OwnFault, .value = 0x04, .custom = DirectNetStation::kTerminatorFault}));
  FakeTag& tag = Tag(u"V2000", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return LastGood(tag).has_value(); })) << sim_.Record().Dump();
  EXPECT_EQ(LastGood(tag), 99.0);
  EXPECT_EQ(Enquiries(), 2u);

  // With its one attempt used by the bad block, a request fails.
  host_.reset();
  Start(u"DL-06");
  device_->attempts = 1;
  // The place of the fault is taken from the request count after the restart and before the tag
  // exists, so it hits the answer to that tag's first header.
  sim_.SetPlan(
      FaultPlan().For(sim_.Requests() + 2, 1,
                      {.kind = FaultKind::OwnFault, .value = 0x04, .custom = DirectNetStation::kTerminatorFault}));
  FakeTag& again = Tag(u"V2000", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return NotResponding(); })) << sim_.Record().Dump();
  EXPECT_FALSE(LastGood(again).has_value());
}

// A fault may cost attempts or fail a read, but must not reach a tag as a value. The refusal and
// the wrong terminator are this station's own faults, beside the general garbling of a byte.
TEST_F(DirectNetEngineTest, NoFaultOfThePlanDeliversAWrongValue) {
  const sim::Fault nak{.kind = FaultKind::OwnFault, .custom = DirectNetStation::kNakFault};
  const sim::Fault terminator{.kind = FaultKind::OwnFault, .value = 0x04, .custom = DirectNetStation::kTerminatorFault};
  ExpectNoFaultToDeliverAWrongValue({{"data garbled", {{.kind = FaultKind::Garble, .at = 1, .value = 0x01}}},
                                     {"refused", {nak}},
                                     {"wrong terminator", {terminator}}},
                                    {nak, terminator});
}

// Lines outside #BEGIN ELEMENT_DOC and #END give no tags, so X1 and X2 stay out. CTA17 is
// generated as V1017. The description of X17 holds a comma and doubled quotes, which the parser
// must take as one field. V2000 must be read as well, with generation under way in the same run.
TEST_F(DirectNetEngineTest, TagsAreGeneratedFromAProgramExportBetweenRequests) {
  TempFolder folder;
  const std::string path = folder.Os("program.txt").string();
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // driver opens it. The lower-case .txt makes it a program export.
  std::ofstream(path, std::ios::binary)
      << "X1,Before,,\n#BEGIN ELEMENT_DOC\nX17,\"Start PB\",,\"a, \"\"b\"\"\"\nCTA17,Count,,\n"
         "#END\nX2,After,,\n";
  LoadSettings(u"<Device><TagImportSettings><TagImportFile>" + std::u16string(path.begin(), path.end()) +
               u"</TagImportFile></TagImportSettings></Device>");
  station_.SetWord(0x0401, 5);
  FakeTag& tag = Tag(u"V2000", DATATYPE_WORD);
  host_->Entry().AutoGenerateTagDatabase(channel_, device_);
  ASSERT_TRUE(RunUntil([&] { return channel_->generatedTags.Count() == 1 && LastGood(tag).has_value(); }));
  const driver_test::GeneratedTags generated = channel_->generatedTags.Events().back();
  EXPECT_FALSE(generated.failed) << std::string(generated.message.begin(), generated.message.end());
  EXPECT_EQ(generated.addresses, (std::vector<std::u16string>{u"X17", u"V1017"}));
}

}  // namespace
}  // namespace nx::directnet
