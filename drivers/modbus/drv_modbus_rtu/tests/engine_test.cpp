// The request cycle of the Modbus serial driver in the driver test host: reads and writes of
// every data type with the function codes the addresses choose, exceptions, time-outs and
// bad answers, on the simulated tick.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "common/contract/driver_info.h"
#include "drivers/kit/jobs/tests/concept_example.h"
#include "drivers/modbus/drv_modbus_rtu/settings.h"
#include "drivers/modbus/drv_modbus_rtu/tests/engine_fixture.h"
#include "platform/ui/message_box.h"
#include "tests/support/temp_folder.h"

namespace modbus_rtu_test {
namespace {

using nx::modbus::test::kSerialException;

// An answer with another function code: the function byte garbled under a good CRC.
Fault OtherFunction(std::uint8_t flip) { return {.kind = FaultKind::Garble, .at = 1, .value = flip, .fixCheck = true}; }
// The code travels in value, so Exception(2) makes the slave refuse with code 2, and Exception(4)
// must turn up in the event log as exception code '4'.
Fault Exception(std::uint8_t code) { return {.kind = FaultKind::OwnFault, .value = code, .custom = kSerialException}; }

// The function code of every frame sent so far.
std::vector<int> Functions(const std::vector<Bytes>& frames) {
  // An RTU frame begins with the unit number, so the function code is byte 1. A frame too short to
  // have one gives -1, which no byte can equal, so the comparison fails instead of reading past
  // the end.
  std::vector<int> functions;
  for (const Bytes& frame : frames) functions.push_back(frame.size() > 1 ? frame[1] : -1);
  return functions;
}

// The caller states the size of its block in the first two bytes, low byte first: 1308 is 0x051C,
// so they hold 0x1C and 0x05. The filled block is then read back field by field through
// ReadDriverInfo and not by a cast.
TEST_F(ModbusRtuEngineTest, InformationBlockAndEntryPoints) {
  std::vector<BYTE> block(kDriverInfoSize);
  block[0] = static_cast<BYTE>(kDriverInfoSize);  // the size word asks for the 1308-byte form
  block[1] = static_cast<BYTE>(kDriverInfoSize >> 8);
  ASSERT_NE(host_->Entry().GetDriverInfo(block.data()), 0);
  nx::bytes::ByteReader in(block);
  _tagDRIVERINFO info;
  ASSERT_TRUE(ReadDriverInfo(in, info));
  EXPECT_EQ(std::u16string(info.szName), u"Modbus Serial");
  EXPECT_EQ(info.dwInterfaceType, 2u);
  EXPECT_EQ(info.dwMaxChannels, 100u);
  EXPECT_EQ(info.dwNumModels, 6u);
  EXPECT_EQ(info.dwDriverID, 3203u);
  EXPECT_EQ(info.dwFamilyID, 9u);
  EXPECT_EQ(info.dwFlags, 0xE250Bu);
  EXPECT_EQ(info.dwBlockBufferSize, 252u);
  EXPECT_EQ(info.dwChannelPageIDs[2], 5100u);
  EXPECT_EQ(info.wNumDeviceWizardPages, 6);
  EXPECT_EQ(info.dwDevicePageIDs[2], 5156u);
  EXPECT_EQ(info.DefaultComParams.nPort, 1);
  EXPECT_EQ(info.DefaultComParams.cParity, 'E');
  EXPECT_EQ(info.DefaultComParams.dwReportErrors, 1u);
  // The model name is found whatever its case, as "omni" gives 3, and an unknown name gives -1, so
  // a caller must check the index before using it.
  EXPECT_EQ(host_->Entry().GetModelIndex(u"omni"), 3);
  EXPECT_EQ(host_->Entry().GetModelIndex(u"Modbus Plus"), -1);

  // The address, data type and access are passed in and come back changed. The default type
  // becomes a word, the access -1 becomes 1, the letters turn to capitals and the offset 001a is
  // filled up to five digits. The result 0 means the address was accepted.
  CString address(u"h4001a");
  int dataType = DATATYPE_DEFAULT;
  int access = -1;
  EXPECT_EQ(host_->Entry().IsAddressValid(device_, address, dataType, access, false, false), 0);
  EXPECT_EQ(address, u"H40001A") << "the normal form comes back";
  EXPECT_EQ(dataType, DATATYPE_WORD);
  EXPECT_EQ(access, 1);
}

// Seven tags of different types cover registers 0 to 11 without a gap, so the driver can fetch
// them with a single request. A change to an address or a width here can open a gap or move the
// end of the block, and the expected count of 0x0C must follow it.
TEST_F(ModbusRtuEngineTest, ReadsEveryRegisterTypeFromOneBlock) {
  slave_.SetHolding(0, 0x1234);
  slave_.SetHolding(1, 0xFFFE);
  slave_.SetHolding(2, 0x0001);  // DWord: first word low (the default) -> 0x00020001
  slave_.SetHolding(3, 0x0002);
  // 1.5f is 0x3FC00000. With the first word low, register 4 holds 0x0000 and register 5 holds
  // 0x3FC0.
  const auto floatBits = std::bit_cast<std::uint32_t>(1.5f);
  slave_.SetHolding(4, static_cast<std::uint16_t>(floatBits));
  slave_.SetHolding(5, static_cast<std::uint16_t>(floatBits >> 16));
  // -2.25 is 0xC002000000000000. The loop stores the lowest 16 bits first, so registers 6 to 8 are
  // zero and register 9 holds 0xC002.
  const auto doubleBits = std::bit_cast<std::uint64_t>(-2.25);
  for (int i = 0; i < 4; ++i)
    slave_.SetHolding(static_cast<std::uint16_t>(6 + i), static_cast<std::uint16_t>(doubleBits >> (16 * i)));
  slave_.SetHolding(10, 0x1234);  // BCD
  slave_.SetHolding(11, 0x8000);  // bit 15

  FakeTag& word = Tag(u"400001", DATATYPE_WORD);
  FakeTag& shortTag = Tag(u"400002", DATATYPE_SHORT);
  FakeTag& dword = Tag(u"400003", DATATYPE_DWORD);
  FakeTag& real = Tag(u"400005", DATATYPE_FLOAT);
  FakeTag& wide = Tag(u"400007", DATATYPE_DOUBLE);
  FakeTag& bcd = Tag(u"400011", DATATYPE_BCD);
  FakeTag& bit = Tag(u"400012.15", DATATYPE_BOOLEAN);
  // Waiting for the tag added last is enough, because one answer is expected to supply all seven.
  ASSERT_TRUE(RunUntil([&] { return LastGood(bit).has_value(); }));

  EXPECT_EQ(LastGood(word), 0x1234);
  // 0xFFFE read as a signed 16-bit number is -2, so this fails if the type is treated as unsigned.
  EXPECT_EQ(LastGood(shortTag), -2);
  EXPECT_EQ(LastGood(dword), 0x00020001);
  EXPECT_EQ(LastGood(real), 1.5);
  EXPECT_EQ(LastGood(wide), -2.25);
  // The four hex digits of 0x1234 are decimal digits here, so the value is 1234 and not 4660.
  EXPECT_EQ(LastGood(bcd), 1234);
  // The test asks for "not zero" and not for 1, since a true VARIANT_BOOL is -1.
  EXPECT_NE(LastGood(bit), 0);
  const std::vector<Bytes> sent = Sent();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.front(), RtuFrame(kUnit, Bytes{0x03, 0x00, 0x00, 0x00, 0x0C})) << "one read of registers 0-11";
}

// Tag generation imports the device's variable file while the channel is idle, hands the tags
// to the server, reports the records it had to change or refuse, and reads go on afterwards.
TEST_F(ModbusRtuEngineTest, TagGenerationImportsTheVariableFileAndReadsGoOn) {
  namespace example = nx::kit::test;
  TempFolder folder;
  folder.WriteAll("vars.txt", example::kExampleFile);
  auto* prop = dynamic_cast<nx::modbus_rtu::CModbusDeviceProp*>(device_->CustomProp());
  ASSERT_NE(prop, nullptr);
  nx::modbus_rtu::ModbusDeviceSettings settings = nx::modbus_rtu::DefaultSettings(nx::modbus_rtu::Model::Modbus);
  settings.importFile = folder.Wide("vars.txt").c_str();
  // The import file is part of the device settings, so they must be in place before the generation
  // is started below.
  ASSERT_TRUE(prop->Set(settings));
  std::vector<GeneratedTagEntry> entries;
  // The entries are copied out inside the callback, while the container is being handed over; the
  // checks further down use only the copy.
  channel_->onAddTags = [&](CTagDatabaseContainer* tags) { entries = example::EntriesOf(*tags); };

  // This value is for the end of the test, where 400003 reads register 2 to show that ordinary
  // reads still work after the import.
  slave_.SetHolding(2, 102);
  host_->Entry().AutoGenerateTagDatabase(channel_, device_);
  // Starting the generation and getting its outcome are separate steps: the outcome is awaited
  // over simulated ticks as one event on the channel.
  ASSERT_TRUE(RunUntil([&] { return channel_->generatedTags.Count() == 1; }));
  const nx::driver_test::GeneratedTags tags = channel_->generatedTags.Events().front();
  EXPECT_EQ(tags.device, device_);
  EXPECT_FALSE(tags.failed);
  EXPECT_EQ(tags.addresses, example::kExampleAddresses);
  // The record 'Text' is refused for its data type and so is not among the four entries; it leaves
  // only its line in the log.
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(std::u16string(entries[0].name), u"Pump_Speed");
  EXPECT_EQ(entries[0].dataType, DATATYPE_SHORT);
  EXPECT_EQ(entries[0].access, 1u);
  EXPECT_EQ(entries[0].scanRate, 100u);
  EXPECT_EQ(entries[0].scaledDataType, DATATYPE_DOUBLE);
  EXPECT_EQ(std::u16string(entries[0].description), u"speed of pump");
  EXPECT_EQ(entries[1].dataType, DATATYPE_BOOLEAN);
  EXPECT_EQ(entries[1].access, 0u);
  // The space in '1st value' has become an underscore, while the digit at the front is kept.
  EXPECT_EQ(std::u16string(entries[2].name), u"1st_value");
  EXPECT_EQ(entries[2].dataType, DATATYPE_FLOAT);
  EXPECT_EQ(std::u16string(entries[3].name), u"a_b");
  EXPECT_EQ(std::u16string(entries[3].description), u"one; two");
  EXPECT_EQ(LogCount(u"Importing tag database from file: '" + folder.Wide("vars.txt") + u"'."), 1u);
  EXPECT_EQ(LogCount(u"Imported tag name '1st value' is invalid.  Name changed to '1st_value'."), 1u);
  EXPECT_EQ(LogCount(u"Tag 'Text' could not be imported because data type 'STRING' is not supported."), 1u);

  FakeTag& tag = Tag(u"400003", DATATYPE_WORD);
  ASSERT_TRUE(RunUntil([&] { return LastGood(tag).has_value(); }));
  EXPECT_EQ(LastGood(tag), 102);
}

// A file that cannot be opened fails the generation; the event log says why.
TEST_F(ModbusRtuEngineTest, TagGenerationFromAMissingFileFails) {
  TempFolder folder;
  auto* prop = dynamic_cast<nx::modbus_rtu::CModbusDeviceProp*>(device_->CustomProp());
  ASSERT_NE(prop, nullptr);
  nx::modbus_rtu::ModbusDeviceSettings settings = nx::modbus_rtu::DefaultSettings(nx::modbus_rtu::Model::Modbus);
  settings.importFile = folder.Wide("missing.txt").c_str();
  ASSERT_TRUE(prop->Set(settings));
  // This stands before the start of the generation so that the message box raised by the failure
  // is recorded, whichever tick it comes in.
  nx::ui::ScriptedMessageBoxes boxes;
  host_->Entry().AutoGenerateTagDatabase(channel_, device_);
  ASSERT_TRUE(RunUntil([&] { return channel_->generatedTags.Count() == 1; }));
  EXPECT_TRUE(channel_->generatedTags.Events().front().failed);
  EXPECT_TRUE(channel_->generatedTags.Events().front().addresses.empty());
  EXPECT_EQ(boxes.Boxes().size(), 1u);
  // The lines are counted by the file name they contain, so the test does not depend on the exact
  // wording of the file error.
  EXPECT_EQ(
      host_->Log().CountIf([](const LogLine& line) { return line.text.find(u"missing.txt") != std::u16string::npos; }),
      2u)
      << "the import's start and the file error";
}

TEST_F(ModbusRtuEngineTest, ReadsCoilsInputsGroupsAndInputRegisters) {
  slave_.SetCoil(9, true);
  slave_.SetInput(4, 0x0102);
  // The group 000017#16 begins at coil 16, so these three coils become bits 0, 1 and 15: 0x0001 +
  // 0x0002 + 0x8000 = 0x8003.
  for (std::uint16_t coil : {16, 17, 31}) slave_.SetCoil(coil, true);
  FakeTag& coil = Tag(u"000010", DATATYPE_BOOLEAN);
  FakeTag& offCoil = Tag(u"000011", DATATYPE_BOOLEAN);
  // Input registers cannot be written in Modbus, so the tag is added as read-only.
  FakeTag& input = Tag(u"300005", DATATYPE_WORD, true, 100, kReadOnly);
  FakeTag& group = Tag(u"000017#16", DATATYPE_WORD);
  // The condition tests whether a good value is present, not what it is. The coil that is off
  // therefore ends the wait with its good 0.
  ASSERT_TRUE(RunUntil([&] { return LastGood(group) && LastGood(input) && LastGood(offCoil); }));
  EXPECT_NE(LastGood(coil), 0);
  EXPECT_EQ(LastGood(offCoil), 0);
  EXPECT_EQ(LastGood(input), 0x0102);
  EXPECT_EQ(LastGood(group), 0x8003) << "coil 16 in bit 0";
}

// An array and a string each get a request of their own. The array [2][3] needs 6 registers from
// 100 (0x64); the string of 10 bytes needs 5 registers from 200 (0xC8). The test checks the
// quality and the requests, not the contents.
TEST_F(ModbusRtuEngineTest, ReadsArraysAndStringsOnTheirOwn) {
  for (std::uint16_t i = 0; i < 6; ++i)
    slave_.SetHolding(static_cast<std::uint16_t>(100 + i), static_cast<std::uint16_t>(i + 1));
  slave_.SetHolding(200, 0x4142);  // "AB"
  slave_.SetHolding(201, 0x4300);  // "C"
  FakeTag& array = Tag(u"400101 [2][3]", DATATYPE_WORD_ARRAY);
  FakeTag& text = Tag(u"400201.10H", DATATYPE_STRING);
  ASSERT_TRUE(RunUntil([&] { return !array.reports.Events().empty() && !text.reports.Events().empty(); }));
  EXPECT_TRUE(array.reports.Events().back().good);
  EXPECT_TRUE(text.reports.Events().back().good);
  const std::vector<Bytes> sent = Sent();
  // The two requests are searched for among all frames, so the order in which the driver serves
  // the tags does not matter, nor does a repeated read.
  EXPECT_NE(std::find(sent.begin(), sent.end(), RtuFrame(kUnit, Bytes{0x03, 0x00, 0x64, 0x00, 0x06})), sent.end());
  EXPECT_NE(std::find(sent.begin(), sent.end(), RtuFrame(kUnit, Bytes{0x03, 0x00, 0xC8, 0x00, 0x05})), sent.end());
}

// Each case gives the exact request, without unit and CRC, that the address and type must lead to.
// Offsets on the line are one less than in the address: 000005 is coil 4, and 0xFF00 is how
// function 05 says "on". The last case writes 0x1F to a group of 4 coils; the fifth bit has no
// coil and must be dropped, which leaves 0x0F.
TEST_F(ModbusRtuEngineTest, WritesUseTheFunctionTheirAddressChose) {
  struct Case {
    const WCHAR* address;
    DATATYPE type;
    VARIANT value;
    Bytes pdu;
  };
  Case cases[] = {
      {u"000005", DATATYPE_BOOLEAN, Number(VT_BOOL, 1), {0x05, 0x00, 0x04, 0xFF, 0x00}},
      {u"400010", DATATYPE_WORD, Number(VT_UI2, 0xBEEF), {0x06, 0x00, 0x09, 0xBE, 0xEF}},
      {u"400020", DATATYPE_BCD, Number(VT_UI2, 1234), {0x06, 0x00, 0x13, 0x12, 0x34}},
      {u"400030", DATATYPE_FLOAT, Number(VT_R4, 1.5), {0x10, 0x00, 0x1D, 0x00, 0x02, 0x04, 0x00, 0x00, 0x3F, 0xC0}},
      {u"400040",
       DATATYPE_DOUBLE,
       Number(VT_R8, 2.0),
       {0x10, 0x00, 0x27, 0x00, 0x04, 0x08, 0, 0, 0, 0, 0, 0, 0x40, 0x00}},
      {u"000021#4", DATATYPE_WORD, Number(VT_UI2, 0x1F), {0x0F, 0x00, 0x14, 0x00, 0x04, 0x01, 0x0F}},
  };
  for (Case& c : cases) {
    // The tag is added with false, so it is not read on a schedule, and the last frame sent is the
    // write itself.
    FakeTag& tag = Tag(c.address, c.type, false);
    // Frames of the earlier cases are removed first; otherwise the check of the last frame could
    // be met by a frame that belongs to another case.
    host_->Ports().sent.Clear();
    ASSERT_TRUE(Write(tag, c.value));
    ASSERT_TRUE(RunUntil([&] { return tag.writes.Count() == 1; }));
    EXPECT_EQ(tag.writes.Events().front().result, 1);
    EXPECT_EQ(Sent().back(), RtuFrame(kUnit, c.pdu));
  }
  EXPECT_TRUE(slave_.Coil(4));
  EXPECT_EQ(slave_.Holding(9), 0xBEEF);
  // The float for 400030 lies low word first in the slave: 0x0000 in register 29 and 0x3FC0 in
  // register 30.
  EXPECT_EQ(slave_.Holding(29), 0x0000);
  EXPECT_EQ(slave_.Holding(30), 0x3FC0);
  // Coil 24 would be the fifth of the group of four, so it must have stayed off.
  EXPECT_TRUE(slave_.Coil(20) && slave_.Coil(23) && !slave_.Coil(24));
}

// The tag has room for 10 bytes, but "abc" and its closing zero make 4, so only 2 registers are
// sent. The rest of the string's registers are not written. The H puts the first character of a
// pair in the high byte: 0x6162, then 0x6300.
TEST_F(ModbusRtuEngineTest, ShortTextWritesItsTextAndOneZero) {
  FakeTag& tag = Tag(u"400050.10H", DATATYPE_STRING, false);
  ASSERT_TRUE(Write(tag, Text(u"abc")));
  ASSERT_TRUE(RunUntil([&] { return tag.writes.Count() == 1; }));
  EXPECT_EQ(Sent().back(), RtuFrame(kUnit, Bytes{0x10, 0x00, 0x31, 0x00, 0x02, 0x04, 'a', 'b', 'c', 0}));
  EXPECT_EQ(slave_.Holding(49), 0x6162);
  EXPECT_EQ(slave_.Holding(50), 0x6300);
}

// Function 06 can only write a whole register, so the driver must first learn the other 15 bits.
// It reads 0x00F0, sets bit 2 (0x0004) and writes 0x00F4.
TEST_F(ModbusRtuEngineTest, BitWriteReadsTheRegisterAndChangesOnlyThatBit) {
  slave_.SetHolding(7, 0x00F0);
  FakeTag& tag = Tag(u"400008.2", DATATYPE_BOOLEAN, false);
  ASSERT_TRUE(Write(tag, Number(VT_BOOL, 1)));
  ASSERT_TRUE(RunUntil([&] { return tag.writes.Count() == 1; }));
  EXPECT_EQ(tag.writes.Events().front().result, 1);
  const std::vector<Bytes> sent = Sent();
  // Exactly two frames are expected, the read and then the write; the tag is not scanned, so no
  // other read can come between them.
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0], RtuFrame(kUnit, Bytes{0x03, 0x00, 0x07, 0x00, 0x01}));
  EXPECT_EQ(sent[1], RtuFrame(kUnit, Bytes{0x06, 0x00, 0x07, 0x00, 0xF4}));
  EXPECT_EQ(slave_.Holding(7), 0x00F4);
}

TEST_F(ModbusRtuEngineTest, ArrayWritesGoAsOneRequest) {
  FakeTag& coils = Tag(u"000101 [10]", DATATYPE_BOOLEAN_ARRAY, false);
  FakeTag& words = Tag(u"400301 [3]", DATATYPE_WORD_ARRAY, false);
  SAFEARRAYBOUND bound{10, 0};
  VARIANT coilValue;
  VariantInit(&coilValue);
  // An array value carries both flags in its type, VT_ARRAY and the type of its elements, and the
  // elements are then reached through parray.
  coilValue.vt = VT_ARRAY | VT_BOOL;
  coilValue.parray = SafeArrayCreate(VT_BOOL, 1, &bound);
  auto* flags = static_cast<VARIANT_BOOL*>(coilValue.parray->pvData);
  // Only the first and last flags are set, so an error in the order or number of the coils shows.
  // Ten VARIANT_BOOLs take 20 bytes in the array but just 10 bits in the request.
  flags[0] = VARIANT_TRUE;
  flags[9] = VARIANT_TRUE;
  ASSERT_TRUE(Write(coils, coilValue));
  // SafeArrayCreate takes over the bounds when it is called, so the same variable can serve for
  // the second array without changing the first.
  bound.cElements = 3;
  VARIANT wordValue;
  VariantInit(&wordValue);
  wordValue.vt = VT_ARRAY | VT_UI2;
  wordValue.parray = SafeArrayCreate(VT_UI2, 1, &bound);
  auto* items = static_cast<std::uint16_t*>(wordValue.parray->pvData);
  items[0] = 7;
  items[2] = 9;
  ASSERT_TRUE(Write(words, wordValue, 2));
  ASSERT_TRUE(RunUntil([&] { return coils.writes.Count() == 1 && words.writes.Count() == 1; }));
  EXPECT_TRUE(slave_.Coil(100) && slave_.Coil(109) && !slave_.Coil(101));
  EXPECT_EQ(slave_.Holding(300), 7);
  EXPECT_EQ(slave_.Holding(302), 9);
  // One frame for each array, in the order of the writes: function 15 for the coils, function 16
  // for the registers.
  EXPECT_EQ(Functions(Sent()), (std::vector<int>{0x0F, 0x10}));
}

TEST_F(ModbusRtuEngineTest, BroadcastWritesCompleteWithoutAnAnswerAndReadsWithoutARequest) {
  // The fixture has already started a host for the usual unit. It must be gone before a new one is
  // started for unit 0, the broadcast address.
  host_.reset();
  Start(u"Modbus", 0);
  FakeTag& read = Tag(u"400001", DATATYPE_WORD);
  FakeTag& write = Tag(u"400002", DATATYPE_WORD, false);
  ASSERT_TRUE(Write(write, Number(VT_UI2, 5)));
  // No slave answers a broadcast, so the write must count as done once it is sent, and the read
  // must be reported without using the line.
  ASSERT_TRUE(RunUntil([&] { return write.writes.Count() == 1 && !read.reports.Events().empty(); }));
  EXPECT_EQ(write.writes.Events().front().result, 1);
  EXPECT_EQ(Functions(Sent()), (std::vector<int>{0x06}));
  EXPECT_EQ(slave_.Holding(1), 5);
}

TEST_F(ModbusRtuEngineTest, ThreeAttemptsThenOneNotResponding) {
  device_->attempts = 3;
  device_->requestTimeoutMs = 100;
  // From(1, ...) applies the fault to the first frame and to all that follow, while On(1, ...) in
  // other tests spoils the first frame alone.
  sim_.SetPlan(FaultPlan().From(1, {.kind = FaultKind::Silent}));
  // The scan time of 60000 ms is far longer than the test, so every further frame must be a retry
  // and not the next scan. Other tests that count frames rely on this too.
  Tag(u"400001", DATATYPE_WORD, true, 60000);
  const std::u16string notResponding = u"Device 'Channel1.Device1' is not responding.";
  ASSERT_TRUE(RunUntil([&] { return LogCount(notResponding) > 0; }, 1000));
  EXPECT_EQ(Sent().size(), 3u);
  EXPECT_TRUE(device_->GetErrorState());
  // The extra time shows that the message is logged once for the failure and does not come again
  // on later ticks.
  Run(200);
  EXPECT_EQ(LogCount(notResponding), 1u);
}

// A failed attempt is sent again once the line has been quiet for the time-out as well, so
// that a late answer to it cannot be taken for the answer to the next frame.
TEST_F(ModbusRtuEngineTest, EachAttemptWaitsLongerThanTheTimeoutAndAStalledTickCountsTenMs) {
  device_->attempts = 2;
  device_->requestTimeoutMs = 100;
  sim_.SetPlan(FaultPlan().From(1, {.kind = FaultKind::Silent}));
  Tag(u"400001", DATATYPE_WORD, true, 60000);
  ASSERT_TRUE(RunUntil([&] { return !Sent().empty(); }));         // at most 10 ms of the wait are gone
  // Each step here moves the clock by 1000 ms, ten times the time-out. If the driver took that as
  // real waiting, the first of them would already end the attempt.
  for (int i = 0; i < 9; ++i) ASSERT_TRUE(host_->Advance(1000));  // stalled: 9 x 10 ms, not over 100
  EXPECT_EQ(Sent().size(), 1u);
  ASSERT_TRUE(host_->Advance(1000));
  ASSERT_TRUE(host_->Advance(1000));                              // now over 100 ms: the attempt has failed
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(host_->Advance(1000));  // at most 90 ms of quiet line
  // Still one frame, although the attempt has failed: without the wait for a quiet line the retry
  // would already be out.
  EXPECT_EQ(Sent().size(), 1u);
  ASSERT_TRUE(host_->Advance(1000));
  ASSERT_TRUE(host_->Advance(1000));
  EXPECT_EQ(Sent().size(), 2u);
}

// The two tags are neighbours and share one block, so a single refusal makes both bad and gives
// one log line naming the whole range. The refusal is still an answer, so the device does not
// count as silent.
TEST_F(ModbusRtuEngineTest, IllegalAddressExceptionDeactivatesTheBlock) {
  sim_.SetPlan(FaultPlan().From(1, Exception(2)));
  FakeTag& first = Tag(u"400001", DATATYPE_WORD);
  FakeTag& second = Tag(u"400002", DATATYPE_WORD);
  Run(500);
  EXPECT_EQ(Sent().size(), 1u) << "a deactivated block is not read again";
  EXPECT_GT(BadReports(first), 0u);
  EXPECT_GT(BadReports(second), 0u);
  EXPECT_EQ(LogCount(u"Bad address in block [400001 to 400002] on device 'Channel1.Device1'"), 1u);
  EXPECT_EQ(LogCount(u"Device 'Channel1.Device1' is not responding."), 0u);
}

class ModbusRtuIgnoreAddressErrorsTest : public ModbusRtuEngineTest {
 protected:
  void SetUp() override {
    // The value is written before the base SetUp brings up the host, so the driver finds it there
    // from the start. The other way round, a driver that reads it on loading would miss it.
    registry_.SetDriverDword(kDriverName, u"IgnoreADRErr", 1);
    ModbusRtuEngineTest::SetUp();
  }
};

TEST_F(ModbusRtuIgnoreAddressErrorsTest, IllegalAddressOnlyFailsTheReadSilently) {
  sim_.SetPlan(FaultPlan().From(1, Exception(2)));
  Tag(u"400001", DATATYPE_WORD, true, 50);
  // At least three requests prove that the block stays active here, where without the registry
  // value the first refusal would have been the last request.
  ASSERT_TRUE(RunUntil([&] { return Sent().size() >= 3; }));
  EXPECT_EQ(LogCount(u"Bad address in block [400001 to 400001] on device 'Channel1.Device1'"), 0u);
  EXPECT_FALSE(device_->GetErrorState());
}

// An exception is a definite answer, so repeating the request would not help: one frame goes out
// although three attempts are allowed. The same holds for the device error, which is kept for a
// device that does not answer.
TEST_F(ModbusRtuEngineTest, OtherExceptionsFailTheReadWithoutRetry) {
  device_->attempts = 3;
  sim_.SetPlan(FaultPlan().From(1, Exception(4)));
  Tag(u"400001", DATATYPE_WORD, true, 60000);
  const std::u16string refused =
      u"Block address [400001 to 400001] on device 'Channel1.Device1' responded with exception code '4'.";
  ASSERT_TRUE(RunUntil([&] { return LogCount(refused) > 0; }));
  EXPECT_EQ(Sent().size(), 1u);
  EXPECT_FALSE(device_->GetErrorState()) << "the device answered";
  // The plan still refuses every frame, so the write meets code 4 as well. It must complete with
  // result 0, where a success gives 1, and log its own message.
  FakeTag& target = Tag(u"400009", DATATYPE_WORD, false);
  ASSERT_TRUE(Write(target, Number(VT_UI2, 3)));
  ASSERT_TRUE(RunUntil([&] { return target.writes.Count() == 1; }));
  EXPECT_EQ(target.writes.Events().front().result, 0);
  EXPECT_EQ(LogCount(u"Unable to write to address '400009' on device 'Channel1.Device1':  Device responded with "
                     u"exception code '4'."),
            1u);
}

TEST_F(ModbusRtuEngineTest, BadCrcUsesAnAttemptAndTheRetrySucceeds) {
  device_->attempts = 2;
  slave_.SetHolding(0, 77);
  sim_.SetPlan(FaultPlan().On(1, {.kind = FaultKind::BadCheck}));
  FakeTag& tag = Tag(u"400001", DATATYPE_WORD, true, 60000);
  ASSERT_TRUE(RunUntil([&] { return LastGood(tag).has_value(); }));
  EXPECT_EQ(LastGood(tag), 77);
  EXPECT_EQ(Sent().size(), 2u);
  // The spoiled first answer stays inside the driver: as the retry succeeds, the tag never shows
  // bad quality.
  EXPECT_EQ(BadReports(tag), 0u);
}

TEST_F(ModbusRtuEngineTest, BadAnswersOnTheLastAttemptAreReportedWithoutTheDeviceError) {
  // The flip is an exclusive or on the function byte: 0x03 ^ 0x07 = 0x04. The CRC is made to fit
  // again, so it is the check of the function code that must refuse the answer.
  sim_.SetPlan(FaultPlan().From(1, OtherFunction(0x07)));  // 3 -> 4
  Tag(u"400001", DATATYPE_WORD, true, 60000);
  const std::u16string unexpected =
      u"Unable to read block address [400001 to 400001] on device "
      u"'Channel1.Device1'.  Unexpected characters in response.";
  ASSERT_TRUE(RunUntil([&] { return LogCount(unexpected) > 0; }));
  EXPECT_EQ(LogCount(unexpected), 1u);
  EXPECT_FALSE(device_->GetErrorState());
}

TEST_F(ModbusRtuEngineTest, AnotherUnitsAnswerIsIgnoredAndTheRightOneAccepted) {
  slave_.SetHolding(0, 42);
  // The answer of another unit comes first and the right one after it, both to the same request.
  // One frame sent shows that the foreign answer did not use up an attempt.
  sim_.SetPlan(FaultPlan().On(1, {.kind = FaultKind::OtherStation, .thenOwn = true}));
  FakeTag& tag = Tag(u"400001", DATATYPE_WORD, true, 60000);
  ASSERT_TRUE(RunUntil([&] { return LastGood(tag).has_value(); }));
  EXPECT_EQ(LastGood(tag), 42);
  EXPECT_EQ(Sent().size(), 1u);
}

TEST_F(ModbusRtuEngineTest, GarbageAroundAnAnswerNeitherCrashesNorCounts) {
  slave_.SetHolding(0, 5);
  // 300 bytes of noise are more than the longest RTU frame of 256 bytes, so they cannot be held as
  // one frame. Waiting for three reports gives the noise behind one answer a chance to disturb the
  // next read.
  sim_.SetPlan(FaultPlan().From(1, {.kind = FaultKind::NoiseAfter, .noise = Bytes(300, 0xAA)}));
  FakeTag& tag = Tag(u"400001", DATATYPE_WORD, true, 50);
  ASSERT_TRUE(RunUntil([&] { return tag.reports.Count() >= 3; }));
  EXPECT_EQ(BadReports(tag), 0u);
}

TEST_F(ModbusRtuEngineTest, WriteAnsweredWithAnotherFunctionIsRetried) {
  device_->attempts = 2;
  // Here the flip turns the function of a block write into that of a read: 0x10 ^ 0x13 = 0x03. The
  // driver must not take such an answer as proof that the write was done.
  sim_.SetPlan(FaultPlan().On(1, OtherFunction(0x13)));  // 16 -> 3
  FakeTag& tag = Tag(u"400010", DATATYPE_FLOAT, false);
  ASSERT_TRUE(Write(tag, Number(VT_R4, 2.5)));
  ASSERT_TRUE(RunUntil([&] { return tag.writes.Count() == 1; }));
  EXPECT_EQ(tag.writes.Events().front().result, 1);
  EXPECT_EQ(Sent().size(), 2u);
}

TEST_F(ModbusRtuEngineTest, WriteOnlyTagReadsTheValueLastWritten) {
  // The W in front of the address makes the tag write-only. It is scanned all the same, so its
  // reads must be served from the value the driver kept from the write.
  FakeTag& tag = Tag(u"W400003", DATATYPE_WORD);
  ASSERT_TRUE(Write(tag, Number(VT_UI2, 321)));
  ASSERT_TRUE(RunUntil([&] { return tag.writes.Count() == 1 && LastGood(tag) == 321; }));
  EXPECT_EQ(Functions(Sent()), (std::vector<int>{0x06})) << "reads of write-only tags never reach the device";
}

TEST_F(ModbusRtuEngineTest, InterRequestDelayComesOnceBeforeATransaction) {
  device_->interRequestDelayMs = 200;
  device_->attempts = 2;
  device_->requestTimeoutMs = 50;
  sim_.SetPlan(FaultPlan().On(1, {.kind = FaultKind::Silent}));
  slave_.SetHolding(0, 9);
  FakeTag& tag = Tag(u"400001", DATATYPE_WORD, true, 60000);
  Run(150);
  EXPECT_TRUE(Sent().empty()) << "still waiting out the delay";
  ASSERT_TRUE(RunUntil([&] { return !Sent().empty(); }, 200));
  // The time-out of 50 ms and a quiet line of 50 ms fit within the limit of 150 ms. If the delay
  // of 200 ms came again before the retry, the limit would be passed.
  ASSERT_TRUE(RunUntil([&] { return LastGood(tag).has_value(); }, 150))
      << "the retry follows the time-out and the quiet line, without the delay";
  EXPECT_EQ(Sent().size(), 2u);
}

// Whatever comes back, the driver neither crashes nor reads beyond what it received.
TEST_F(ModbusRtuEngineTest, RandomAnswersAreHandledSafely) {
  // The seed is fixed, so a failure comes back in the same way on the next run.
  std::uint32_t seed = 12345;
  const auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    // The upper 16 bits are used because the low bits of a generator of this kind repeat after
    // very few steps.
    return seed >> 16;
  };
  std::mutex mutex;
  host_->Ports().SetResponder([&](const SentFrame& frame) -> std::optional<Bytes> {
    // The lock lets one call at a time use the slave and the number generator, both of which a
    // call changes.
    std::lock_guard lock(mutex);
    Bytes answer;
    // The slave's answer may come in pieces; they are joined so that the damage below can fall
    // anywhere in it.
    for (const Bytes& piece : slave_.Answer(frame.bytes)) answer.insert(answer.end(), piece.begin(), piece.end());
    switch (next() % 4) {
      case 0:  // truncated
        // The factor is 0 to 99 percent, so an answer that is not empty gets shorter every time:
        // 25 bytes at 40 percent leave 10.
        answer.resize(answer.size() * (next() % 100) / 100);
        break;
      case 1:  // oversized
        // Up to 299 bytes follow a correct answer, enough to run past the longest frame.
        for (std::uint32_t i = next() % 300; i > 0; --i) answer.push_back(static_cast<std::uint8_t>(next()));
        break;
      case 2:  // bytes changed, the byte count among them
        // About one byte in four is replaced and the CRC is not adjusted, so length, function and
        // CRC may all disagree.
        for (std::uint8_t& byte : answer) {
          if (next() % 4 == 0) byte = static_cast<std::uint8_t>(next());
        }
        break;
      default:
        answer.clear();
        // Pure noise of 0 to 269 bytes, which includes no answer at all and more than a full
        // frame.
        for (std::uint32_t i = next() % 270; i > 0; --i) answer.push_back(static_cast<std::uint8_t>(next()));
        break;
    }
    return answer;
  });
  // A short time-out keeps lost answers cheap, so that more than 20 requests fit into the 5000 ms
  // allowed below.
  device_->requestTimeoutMs = 30;
  Tag(u"400001 [4]", DATATYPE_FLOAT_ARRAY, true, 10);
  Tag(u"400020.10L", DATATYPE_STRING, true, 10);
  Tag(u"000001", DATATYPE_BOOLEAN, true, 10);
  Tag(u"000017#8", DATATYPE_WORD, true, 10);
  Tag(u"300001", DATATYPE_DOUBLE, true, 10, kReadOnly);
  // No values are checked, as random bytes have no right result. The driver passes if it survives
  // and goes on sending.
  EXPECT_TRUE(RunUntil([&] { return Sent().size() > 20; }, 5000));
}

TEST_F(ModbusRtuEngineTest, AddressThatDoesNotParseIsRefusedWithItsMessage) {
  // The offset 99999 is beyond the 65536 registers that a Modbus area can have. The tag is made
  // and added in two steps because the refusal itself is what is tested.
  FakeTag& tag = device_->AddTag(u"Bad", u"499999", DATATYPE_WORD, 100);
  EXPECT_FALSE(host_->AddTag(tag));
  EXPECT_EQ(LogCount(u"Address '499999' is not valid on device 'Channel1.Device1'."), 1u);
}

// Device settings apply to the tags added after they change (a tag takes them when its
// address is checked), so each case below sets them and then adds its tag.
class ModbusRtuDeviceSettingsTest : public ModbusRtuEngineTest {
 protected:
  using Change = void (*)(nx::modbus_rtu::ModbusDeviceSettings&);

  // The change is made to fresh default settings, so nothing carries over from the case before. A
  // failed ASSERT leaves only this function, not the test that called it.
  void ChangeSettings(Change change) {
    auto* prop = dynamic_cast<nx::modbus_rtu::CModbusDeviceProp*>(device_->CustomProp());
    ASSERT_NE(prop, nullptr) << "the driver made no settings object for the device";
    nx::modbus_rtu::ModbusDeviceSettings settings = nx::modbus_rtu::DefaultSettings(nx::modbus_rtu::Model::Modbus);
    change(settings);
    ASSERT_TRUE(prop->Set(settings));
  }
};

TEST_F(ModbusRtuDeviceSettingsTest, ReadsFollowTheByteAndWordOrders) {
  // Only the highest word of -2.25 is not zero (0xC002), so the tag reads right only if the driver
  // looks for that word in the right register.
  const auto doubleBits = std::bit_cast<std::uint64_t>(-2.25);
  const auto word = [&](int index) { return static_cast<std::uint16_t>(doubleBits >> (16 * index)); };
  // The two bytes of a word change places: word 3, 0xC002, becomes 0x02C0.
  const auto swapped = [&](int index) { return static_cast<std::uint16_t>(word(index) << 8 | word(index) >> 8); };
  struct Case {
    const char* name;
    // This is a plain function pointer, so the lambdas in the table must not capture anything.
    Change change;
    const WCHAR* address;
    DATATYPE type;
    std::vector<std::uint16_t> registers;
    double want;
  };
  const Case cases[] = {
      {"low byte first", [](auto& s) { s.modbusByteOrder = false; }, u"400001", DATATYPE_WORD, {0x1234}, 0x3412},
      {"first word high",
       [](auto& s) { s.firstWordLow = false; },
       u"400011",
       DATATYPE_DWORD,
       {0x0001, 0x0002},
       0x00010002},
      {"first double word high",
       [](auto& s) { s.firstDwordLow = false; },
       u"400021",
       DATATYPE_DOUBLE,
       {word(2), word(3), word(0), word(1)},
       -2.25},
      {"all three reversed",
       [](auto& s) {
         // With all three orders turned round, the highest word comes first and each register has
         // its low byte first: 0x02C0, 0, 0, 0.
         s.modbusByteOrder = false;
         s.firstWordLow = false;
         s.firstDwordLow = false;
       },
       u"400031",
       DATATYPE_DOUBLE,
       {swapped(3), swapped(2), swapped(1), swapped(0)},
       -2.25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChangeSettings(c.change);
    const WCHAR* const start = c.address + 1;
    // The area digit is skipped and the next five digits are read as a decimal number that counts
    // from 1: 400011 gives 11 and so register 10.
    const int first = std::stoi(std::string(start, start + 5)) - 1;
    // The registers are filled before the tag is added, so its first good value is already the one
    // to compare.
    for (std::size_t i = 0; i < c.registers.size(); ++i) {
      slave_.SetHolding(static_cast<std::uint16_t>(first + i), c.registers[i]);
    }
    FakeTag& tag = Tag(c.address, c.type);
    ASSERT_TRUE(RunUntil([&] { return LastGood(tag).has_value(); }));
    EXPECT_EQ(LastGood(tag), c.want);
  }
}

// Each case turns one setting and uses an address of its own. With function 06 off, a single
// register goes out by function 16 with a count of 1, and a bit in a register still needs its read
// first. With function 05 off, a single coil goes out by function 15.
TEST_F(ModbusRtuDeviceSettingsTest, WritesFollowTheOrdersAndTheChosenFunctions) {
  struct Case {
    const char* name;
    Change change;
    const WCHAR* address;
    DATATYPE type;
    VARIANT value;
    std::vector<Bytes> pdus;  // every request of the write, in order
  };
  Case cases[] = {
      {"low byte first",
       [](auto& s) { s.modbusByteOrder = false; },
       u"400101",
       DATATYPE_WORD,
       Number(VT_UI2, 0xBEEF),
       {{0x06, 0x00, 0x64, 0xEF, 0xBE}}},
      {"first word high",
       [](auto& s) { s.firstWordLow = false; },
       u"400111",
       DATATYPE_FLOAT,
       Number(VT_R4, 1.5),
       {{0x10, 0x00, 0x6E, 0x00, 0x02, 0x04, 0x3F, 0xC0, 0x00, 0x00}}},
      {"first double word high",
       [](auto& s) { s.firstDwordLow = false; },
       u"400121",
       DATATYPE_DOUBLE,
       Number(VT_R8, 2.0),
       {{0x10, 0x00, 0x78, 0x00, 0x04, 0x08, 0x00, 0x00, 0x40, 0x00, 0, 0, 0, 0}}},
      {"function 22 for a bit in a register",
       [](auto& s) { s.maskWrites = true; },
       u"400131.2",
       DATATYPE_BOOLEAN,
       Number(VT_BOOL, 1),
       {{0x16, 0x00, 0x82, 0xFF, 0xFB, 0x00, 0x04}}},
      {"function 06 off",
       [](auto& s) { s.function06 = false; },
       u"400141",
       DATATYPE_WORD,
       Number(VT_UI2, 0x0102),
       {{0x10, 0x00, 0x8C, 0x00, 0x01, 0x02, 0x01, 0x02}}},
      {"function 06 off, a bit in a register",
       [](auto& s) { s.function06 = false; },
       u"400151.0",
       DATATYPE_BOOLEAN,
       Number(VT_BOOL, 1),
       {{0x03, 0x00, 0x96, 0x00, 0x01}, {0x10, 0x00, 0x96, 0x00, 0x01, 0x02, 0x00, 0xF1}}},
      {"function 05 off",
       [](auto& s) { s.function05 = false; },
       u"000161",
       DATATYPE_BOOLEAN,
       Number(VT_BOOL, 1),
       {{0x0F, 0x00, 0xA0, 0x00, 0x01, 0x01, 0x01}}},
  };
  // Function 22 sends an AND mask and an OR mask, and the device changes the register itself, with
  // no read before: 0x00F0 & 0xFFFB | 0x0004 = 0x00F4.
  slave_.SetHolding(130, 0x00F0);
  // Without function 22 the driver reads this value, sets bit 0 and writes back 0x00F1.
  slave_.SetHolding(150, 0x00F0);
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChangeSettings(c.change);
    FakeTag& tag = Tag(c.address, c.type, false);
    host_->Ports().sent.Clear();
    ASSERT_TRUE(Write(tag, c.value));
    ASSERT_TRUE(RunUntil([&] { return tag.writes.Count() == 1; }));
    EXPECT_EQ(tag.writes.Events().front().result, 1);
    std::vector<Bytes> want;
    for (const Bytes& pdu : c.pdus) want.push_back(RtuFrame(kUnit, pdu));
    // The whole list is compared and not just the last frame, so a needless extra request fails
    // the case too.
    EXPECT_EQ(Sent(), want);
  }
  // The slave takes the first byte on the line as the high one, so 0xBEEF sent low byte first is
  // stored as 0xEFBE.
  EXPECT_EQ(slave_.Holding(100), 0xEFBE);
  EXPECT_EQ(slave_.Holding(130), 0x00F4) << "function 22 changed only bit 2";
  EXPECT_EQ(slave_.Holding(150), 0x00F1);
  EXPECT_TRUE(slave_.Coil(160));
}

}  // namespace
}  // namespace modbus_rtu_test
