// The driver module as it ships, on full duplex: the framework's serial port on a
// pseudo-terminal pair whose other end a simulated SLC 5/05 answers with DF1 framing. Reads
// and writes of integer, bit, float, timer and string files; a device that never acknowledges
// gets its frame three times before the read fails; a NAK fails it at once.
#include <gtest/gtest.h>

#include <array>
#include <set>

#include "drivers/ab_pccc/serlink/tests/df1_line_fixture.h"

namespace nx::serlink {
namespace {

using nx::driver_test::FakeTag;
using test::Df1LineTest;
using test::RequestFrames;

class Df1FullDuplexTest : public Df1LineTest {
 protected:
  Df1FullDuplexTest() : Df1LineTest(nx::sim::Df1Mode::FullDuplex) {}

  void ExpectSendsBeforeFailure(const nx::sim::Fault& fault, std::size_t sends);
};

class Df1RadioModemTest : public Df1LineTest {
 protected:
  Df1RadioModemTest() : Df1LineTest(nx::sim::Df1Mode::RadioModem) {}
};

TEST_F(Df1FullDuplexTest, ReadsTheDataFilesOfAController) {
  StartLine();
  plc_.SetWord(7, 3, 1234);
  plc_.SetWord(3, 1, 0x0020);
  plc_.SetWord(4, 2 * 3 + 2, 77);  // T4:2.ACC
  plc_.SetWord(8, 2, 0x0000);      // F8:1 = 2.5: 0x40200000, low word first
  plc_.SetWord(8, 3, 0x4020);
  plc_.SetWord(9, 0, 2);  // ST9:0 = "AB": the length, then the bytes of each word exchanged
  plc_.SetWord(9, 1, 0x4142);
  StartDriver(500, 3);
  FakeTag& integer = Tag(u"N7:3", DATATYPE_WORD);
  FakeTag& bit = Tag(u"B3:1/5", DATATYPE_BOOLEAN);
  FakeTag& accumulator = Tag(u"T4:2.ACC", DATATYPE_SHORT);
  FakeTag& real = Tag(u"F8:1", DATATYPE_FLOAT);
  FakeTag& text = Tag(u"ST9:0", DATATYPE_STRING);
  ASSERT_TRUE(RunUntil([&] {
    return HasGood(integer) && HasGood(bit) && HasGood(accumulator) && HasGood(real) && HasGood(text);
  })) << simulator_.Record().Dump();
  EXPECT_EQ(LastGood(integer).number, 1234);
  EXPECT_NE(LastGood(bit).number, 0);
  EXPECT_EQ(LastGood(accumulator).number, 77);
  EXPECT_EQ(LastGood(real).number, 2.5);
  EXPECT_EQ(LastGood(text).text, u"AB");
}

// The typed reads (0xA2) of a data file sent so far.
std::size_t ReadsOfFile(const nx::sim::Simulator& simulator, std::uint8_t file) {
  std::size_t reads = 0;
  std::array<std::uint8_t, nx::pccc::kMaxDf1Message> scratch{};
  for (const std::vector<nx::sim::Bytes>& request : RequestFrames(simulator)) {
    const nx::pccc::Df1Unit unit = nx::pccc::ScanDf1(request.front(), nx::pccc::Df1Check::Crc, false, scratch);
    const std::span<const std::uint8_t> m = unit.message;
    if (m.size() > 8 && m[6] == 0xA2 && m[8] == file) ++reads;
  }
  return reads;
}

// An ST address with W is read once: afterwards it shows what was last read or written.
TEST_F(Df1FullDuplexTest, AStringKeptAsWrittenIsReadOnce) {
  StartLine();
  plc_.SetWord(9, 0, 2);  // "AB"
  plc_.SetWord(9, 1, 0x4142);
  StartDriver(500, 3);
  FakeTag& text = Tag(u"ST9:0W", DATATYPE_STRING);
  ASSERT_TRUE(RunUntil([&] { return HasGood(text); })) << simulator_.Record().Dump();
  EXPECT_EQ(LastGood(text).text, u"AB");
  plc_.SetWord(9, 1, 0x4344);  // "CD" in the controller
  const std::size_t reports = text.reports.Count();
  ASSERT_TRUE(RunUntil([&] { return text.reports.Count() >= reports + 3; })) << simulator_.Record().Dump();
  EXPECT_EQ(LastGood(text).text, u"AB");
  EXPECT_EQ(ReadsOfFile(simulator_, 9), 1u) << simulator_.Record().Dump();

  VARIANT value;
  VariantInit(&value);
  value.vt = VT_BSTR;
  value.bstrVal = SysAllocString(u"XY");
  ASSERT_TRUE(host_->WriteValue(text, value, 1));
  VariantClear(&value);
  ASSERT_TRUE(RunUntil([&] { return text.writes.Count() > 0 && LastGood(text).text == u"XY"; }))
      << simulator_.Record().Dump();
  EXPECT_EQ(plc_.Word(9, 1), 0x5859);
  EXPECT_EQ(ReadsOfFile(simulator_, 9), 1u) << simulator_.Record().Dump();
}

// A MicroLogix's function files are read by items (0xA3), a word behind each item's byte.
TEST_F(Df1FullDuplexTest, AMicroLogixReadsItsFunctionFiles) {
  StartLine();
  plc_.AddFunctionFile(0xE4, 0, 8);  // RTC:0
  plc_.SetFunctionWord(0xE4, 0, 3, 13);
  plc_.SetFunctionWord(0xE4, 0, 4, 45);
  StartDriver(500, 3, u"MicroLogix");
  FakeTag& hour = Tag(u"RTC:0.HR", DATATYPE_WORD);
  FakeTag& minute = Tag(u"RTC:0.MIN", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return HasGood(hour) && HasGood(minute); })) << simulator_.Record().Dump();
  EXPECT_EQ(LastGood(hour).number, 13);
  EXPECT_EQ(LastGood(minute).number, 45);
  EXPECT_FALSE(HasBad(hour)) << simulator_.Record().Dump();
}

// A write whose message cannot be built (an array of the wrong size) fails with the framework's
// own message and sends nothing.
TEST_F(Df1FullDuplexTest, AWriteThatCannotBeBuiltFailsWithTheFrameworksMessage) {
  StartLine();
  StartDriver(500, 3);
  FakeTag& array = Tag(u"N7:0 [4]", DATATYPE_WORD_ARRAY);
  ASSERT_TRUE(RunUntil([&] { return HasGood(array); })) << simulator_.Record().Dump();
  const std::size_t sent = RequestFrames(simulator_).size();
  SAFEARRAYBOUND bound{2, 0};
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_ARRAY | VT_UI2;
  value.parray = SafeArrayCreate(VT_UI2, 1, &bound);
  ASSERT_TRUE(host_->WriteValue(array, value, 1));
  VariantClear(&value);
  ASSERT_TRUE(RunUntil([&] { return array.writes.Count() == 1; })) << simulator_.Record().Dump();
  EXPECT_EQ(array.writes.Events().back().result, 0);
  EXPECT_EQ(host_->Log().CountIf([](const nx::driver_test::LogLine& line) {
    return line.text == u"Unable to write to address 'N7:0 [4]' on device 'Channel1.Device1.'";
  }),
            1u);
  const std::vector<std::vector<nx::sim::Bytes>> after = RequestFrames(simulator_);
  EXPECT_TRUE(std::none_of(after.begin() + static_cast<std::ptrdiff_t>(sent), after.end(),
                           [](const std::vector<nx::sim::Bytes>& r) { return r.front()[8] == 0xAB; }))
      << "no write went";
}

// The messages sent with a command byte of `command` (0xA3 function-file reads, 0xAA and 0xAB
// writes), each once.
std::vector<std::vector<std::uint8_t>> MessagesOf(const nx::sim::Simulator& simulator, std::uint8_t command) {
  std::vector<std::vector<std::uint8_t>> found;
  std::array<std::uint8_t, nx::pccc::kMaxDf1Message> scratch{};
  for (const std::vector<nx::sim::Bytes>& request : RequestFrames(simulator)) {
    const nx::pccc::Df1Unit unit = nx::pccc::ScanDf1(request.front(), nx::pccc::Df1Check::Crc, false, scratch);
    if (unit.message.size() > 6 && unit.message[6] == command)
      found.emplace_back(unit.message.begin(), unit.message.end());
  }
  return found;
}

// Block keys keep files and devices apart: a PLC-5's N44:0 and N300:0 go by separate word range
// reads (0x01), and N7:0 of two SLC devices by separate typed reads: the one whose station
// never answers fails alone.
TEST_F(Df1FullDuplexTest, FilesAndDevicesAreReadApart) {
  StartLine();
  plc_.AddFile(44, 8);
  plc_.AddFile(300, 8);
  plc_.SetWord(44, 0, 44);
  plc_.SetWord(300, 0, 300);
  plc_.SetWord(7, 0, 7);
  StartDriver(200, 1, u"PLC-5");
  FakeTag& low = Tag(u"N44:0", DATATYPE_WORD);
  FakeTag& high = Tag(u"N300:0", DATATYPE_WORD);
  nx::driver_test::FakeDevice* const plc5 = device_;
  // The server numbers its devices; the block keys carry the number.
  device_ = &channel_->AddDevice(u"Answers", u"SLC 5/05", 1);
  device_->driverNum = 1;
  FakeTag& answered = Tag(u"N7:0", DATATYPE_WORD);
  device_ = &channel_->AddDevice(u"Silent", u"SLC 5/05", 2);
  device_->driverNum = 2;
  device_->requestTimeoutMs = 200;
  device_->attempts = 1;
  FakeTag& unanswered = Tag(u"N7:0", DATATYPE_WORD);
  device_ = plc5;
  ASSERT_TRUE(RunUntil([&] { return HasGood(low) && HasGood(high) && HasGood(answered) && HasBad(unanswered); }))
      << simulator_.Record().Dump();
  EXPECT_EQ(LastGood(low).number, 44);
  EXPECT_EQ(LastGood(high).number, 300);
  EXPECT_EQ(LastGood(answered).number, 7);
  EXPECT_FALSE(HasGood(unanswered));
  std::set<unsigned> files;
  for (const std::vector<std::uint8_t>& read : MessagesOf(simulator_, 0x01)) {
    // After the function, its offset and total: the address's level byte, then the file
    // number (44, or 0xFF and 300 in two bytes).
    if (read.size() > 14) files.insert(read[12] == 0xFF ? read[13] | (read[14] << 8) : read[12]);
  }
  EXPECT_EQ(files.count(44) + files.count(300), 2u) << simulator_.Record().Dump();
}

// With block writes on, the first write to the clock reads it first and completes without a
// write; later member writes complete without traffic; _SET true sends the clock in one 0xAA
// write of 14 bytes, the written members from the pending bytes and the rest as read; _SET
// false sends nothing.
TEST_F(Df1FullDuplexTest, TheMicroLogixClockIsWrittenAsOneBlock) {
  StartLine();
  plc_.AddFunctionFile(0xE4, 0, 8);
  const std::uint16_t clock[] = {2026, 12, 28, 9, 30, 15, 1};
  for (std::size_t i = 0; i < std::size(clock); ++i) plc_.SetFunctionWord(0xE4, 0, i, clock[i]);
  StartDriver(500, 3, u"MicroLogix");
  auto* settings = static_cast<CDf1DeviceProp*>(device_->CustomProp());
  ASSERT_NE(settings, nullptr);
  settings->Set({.functionFileWrites = true});
  FakeTag& hour = Tag(u"RTC:0.HR", DATATYPE_WORD, 60000, false);
  FakeTag& minute = Tag(u"RTC:0.MIN", DATATYPE_WORD, 60000, false);
  FakeTag& set = Tag(u"RTC:0._SET", DATATYPE_BOOLEAN, 60000, false);

  ASSERT_TRUE(host_->WriteWord(hour, 13, 1));
  ASSERT_TRUE(RunUntil([&] { return hour.writes.Count() == 1; })) << simulator_.Record().Dump();
  EXPECT_NE(hour.writes.Events().back().result, 0);
  EXPECT_EQ(MessagesOf(simulator_, 0xA3).size(), 1u) << "the clock read first\n" << simulator_.Record().Dump();
  EXPECT_EQ(plc_.FunctionWord(0xE4, 0, 3), 9) << "not written yet";

  const std::size_t sent = RequestFrames(simulator_).size();
  ASSERT_TRUE(host_->WriteWord(minute, 45, 1));
  ASSERT_TRUE(RunUntil([&] { return minute.writes.Count() == 1; })) << simulator_.Record().Dump();
  EXPECT_EQ(RequestFrames(simulator_).size(), sent) << "no traffic";

  ASSERT_TRUE(WriteNumber(set, VT_BOOL, 0));
  ASSERT_TRUE(RunUntil([&] { return set.writes.Count() == 1; })) << simulator_.Record().Dump();
  EXPECT_EQ(RequestFrames(simulator_).size(), sent) << "_SET false sends nothing";

  ASSERT_TRUE(WriteNumber(set, VT_BOOL, 1));
  ASSERT_TRUE(RunUntil([&] { return set.writes.Count() == 2; })) << simulator_.Record().Dump();
  EXPECT_NE(set.writes.Events().back().result, 0);
  const std::vector<std::vector<std::uint8_t>> blockWrites = MessagesOf(simulator_, 0xAA);
  ASSERT_EQ(blockWrites.size(), 1u) << simulator_.Record().Dump();
  EXPECT_EQ(blockWrites[0][7], 14) << "a byte count of 14";
  EXPECT_TRUE(MessagesOf(simulator_, 0xAB).empty());
  // Only messages take transaction numbers: the writes that sent nothing took none.
  EXPECT_EQ(RequestFrames(simulator_).size(), sent + 1) << simulator_.Record().Dump();
  const auto tns = [](const std::vector<std::uint8_t>& message) { return message[4] | message[5] << 8; };
  EXPECT_EQ(tns(blockWrites[0]), tns(MessagesOf(simulator_, 0xA3).back()) + 1) << simulator_.Record().Dump();
  const std::uint16_t expected[] = {2026, 12, 28, 13, 45, 15, 1};
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(plc_.FunctionWord(0xE4, 0, i), expected[i]) << "word " << i << "\n" << simulator_.Record().Dump();
  }
}

TEST_F(Df1FullDuplexTest, WritesReachTheController) {
  StartLine();
  StartDriver(500, 3);
  FakeTag& integer = Tag(u"N7:5", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return HasGood(integer); })) << simulator_.Record().Dump();
  ASSERT_TRUE(host_->WriteWord(integer, 4321, 1));
  ASSERT_TRUE(RunUntil([&] { return plc_.Word(7, 5) == 4321 && integer.writes.Count() > 0; }))
      << simulator_.Record().Dump();
}

// A device read once, then faulted: its next read fails after `sends` sends of one frame, and
// a new request follows.
void Df1FullDuplexTest::ExpectSendsBeforeFailure(const nx::sim::Fault& fault, std::size_t sends) {
  simulator_.SetPlan(nx::sim::FaultPlan().For(2, 4, fault));
  StartLine();
  StartDriver(200, 3);
  FakeTag& integer = Tag(u"N7:0", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return HasGood(integer) && HasBad(integer); })) << simulator_.Record().Dump();
  ASSERT_TRUE(RunUntil([&] { return RequestFrames(simulator_).size() >= 3; })) << simulator_.Record().Dump();
  EXPECT_EQ(RequestFrames(simulator_)[1].size(), sends) << simulator_.Record().Dump();
}

TEST_F(Df1FullDuplexTest, AFrameNeverAcknowledgedGoesThreeTimes) {
  ExpectSendsBeforeFailure({.kind = nx::sim::FaultKind::Silent}, 3);
}

TEST_F(Df1FullDuplexTest, ANakFailsTheRequestAtOnce) {
  ExpectSendsBeforeFailure({.kind = nx::sim::FaultKind::OwnFault, .custom = nx::sim::Df1Slave::kNakFault}, 1);
}

// A controller that answers every read with the same status: the failure is logged once, and
// the tag reads as bad.
TEST_F(Df1FullDuplexTest, ARepeatedStatusIsLoggedOnce) {
  simulator_.SetPlan(nx::sim::FaultPlan().From(
      1, {.kind = nx::sim::FaultKind::OwnFault, .value = 0x10, .custom = nx::sim::PcccResponder::kStatusFault}));
  StartLine();
  StartDriver(200, 3);
  FakeTag& integer = Tag(u"N7:2", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return RequestFrames(simulator_).size() >= 4; })) << simulator_.Record().Dump();
  EXPECT_TRUE(HasBad(integer));
  EXPECT_FALSE(HasGood(integer));
  const std::size_t logged = host_->Log().CountIf([](const nx::driver_test::LogLine& line) {
    return line.text ==
           u"Unable to read data starting at N7:2 on device 'Channel1.Device1' [Status=0x10, Ext. Status=0x00]";
  });
  EXPECT_EQ(logged, 1u);
}

// Forty integers read as one block of 80 bytes with Large requests, as blocks of 32 and 8
// elements with Small ones.
TEST_F(Df1FullDuplexTest, RequestSizeShapesTheReadBlocks) {
  StartLine();
  StartDriver(500, 3);
  for (const bool small : {false, true}) {
    SCOPED_TRACE(small ? "Small" : "Large");
    // A device of its own for each size, so that the two sets of blocks stay apart.
    nx::driver_test::FakeDevice& device = channel_->AddDevice(small ? u"Small" : u"Large", u"SLC 5/05", 1);
    auto* settings = static_cast<CDf1DeviceProp*>(device.CustomProp());
    ASSERT_NE(settings, nullptr);
    settings->Set({.requestSizeSmall = small ? 1 : 0});
    std::vector<FakeTag*> tags;
    for (int i = 0; i < 40; ++i) {
      const std::string digits = std::to_string(i);
      const std::u16string address = u"N7:" + std::u16string(digits.begin(), digits.end());
      FakeTag& tag = device.AddTag(address.c_str(), address.c_str(), DATATYPE_WORD, 100);
      ASSERT_TRUE(host_->AddTag(tag));
      tags.push_back(&tag);
    }
    simulator_.Record().Clear();
    for (FakeTag* tag : tags) host_->StartScan(*tag);
    ASSERT_TRUE(RunUntil([&] {
      return std::all_of(tags.begin(), tags.end(), [](const FakeTag* t) { return HasGood(*t); });
    })) << simulator_.Record().Dump();
    std::set<std::pair<int, int>> reads;  // element, byte count of each 0xA2 read
    std::array<std::uint8_t, nx::pccc::kMaxDf1Message> scratch{};
    for (const std::vector<nx::sim::Bytes>& request : RequestFrames(simulator_)) {
      const nx::pccc::Df1Unit unit = nx::pccc::ScanDf1(request.front(), nx::pccc::Df1Check::Crc, false, scratch);
      const std::span<const std::uint8_t> m = unit.message;
      if (m.size() > 10 && m[6] == 0xA2) reads.insert({m[10], m[7]});
    }
    const std::set<std::pair<int, int>> expected =
        small ? std::set<std::pair<int, int>>{{0, 64}, {32, 16}} : std::set<std::pair<int, int>>{{0, 80}};
    EXPECT_EQ(reads, expected) << simulator_.Record().Dump();
    for (FakeTag* tag : tags) host_->StopScan(*tag);
  }
}

// On a radio modem another station's reply before this one's is passed over, and nothing is
// sent back to either.
TEST_F(Df1RadioModemTest, AnotherStationsReplyIsPassedOver) {
  simulator_.SetPlan(nx::sim::FaultPlan().On(1, {.kind = nx::sim::FaultKind::OtherStation, .thenOwn = true}));
  plc_.SetWord(7, 4, 4444);
  StartLine();
  StartDriver(500, 3);
  auto* settings = static_cast<CDf1ChannelProp*>(channel_->CustomProp());
  ASSERT_NE(settings, nullptr);
  settings->Set({.protocol = static_cast<std::int32_t>(Df1Protocol::RadioModem)});
  FakeTag& integer = Tag(u"N7:4", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return HasGood(integer); })) << simulator_.Record().Dump();
  EXPECT_EQ(LastGood(integer).number, 4444);
  EXPECT_EQ(RequestFrames(simulator_).front().size(), 1u) << simulator_.Record().Dump();
  for (const nx::sim::Bytes& frame : simulator_.Record().BytesOf(nx::sim::Direction::ToDevice)) {
    EXPECT_GT(frame.size(), 2u) << simulator_.Record().Dump();
  }
}

}  // namespace
}  // namespace nx::serlink
