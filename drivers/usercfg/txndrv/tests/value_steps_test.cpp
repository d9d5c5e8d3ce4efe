// The steps that test bytes, write values into frames and take tag values out of them.
#include <gtest/gtest.h>

#include "drivers/usercfg/txndrv/checksums.h"
#include "drivers/usercfg/txndrv/strings.h"
#include "drivers/usercfg/txndrv/tests/step_run.h"

namespace nx::txndrv {
namespace {

using namespace txn;
using test::StepRun;
using Bytes = std::vector<BYTE>;

// Adds to the step fixture a way to run the one transaction over chosen buffers. A test adds its
// steps once, changes their fields between runs and reads the outcome, the buffers and the
// messages. Messages add up over a whole test, so the expected lists cover the earlier runs as
// well.
class ValueSteps : public StepRun {
 protected:
  // Runs the transaction over `read` as the received frame; the write buffer starts as `write`.
  Outcome RunOver(const Bytes& read, const Bytes& write = {}) {
    // Begin comes first, then both buffers are replaced, so no run sees frame bytes of the one
    // before. Scratch buffers live in the profile and are not touched here.
    interpreter.Begin(transaction, &profile, request);
    interpreter.Buffers().Read() = read;
    interpreter.Buffers().Write() = write;
    return interpreter.Run(false);
  }
  // Test steps here hold with Continue and fail the run with a false action of Transmit.
  template <class Step>
  Step& AddCheck() {
    return AddTest<Step>(kStepContinue, kStepTransmit);
  }
};

// A byte or bit that differs fails without a message; only a position outside the source is
// logged.
TEST_F(ValueSteps, TestCharacterAndBitKeepInsideTheSource) {
  auto& test = AddCheck<CTxnTestCharacterCmd>();
  test.testValue = 'B';
  // Positions count from 0, so 1 is the 'B' of "AB" and 2 is already past the end of the two
  // bytes.
  test.position = 1;
  EXPECT_EQ(RunOver({'A', 'B'}), Outcome::kEnded);
  EXPECT_EQ(RunOver({'A', 'C'}), Outcome::kFailed);
  test.position = 2;
  EXPECT_EQ(RunOver({'A', 'B'}), Outcome::kFailed);
  EXPECT_EQ(MessageIds(), std::vector<UINT>{strings::kTestCharacterBounds});

  // Empties the transaction so that the following runs execute the bit test alone.
  transaction->GetCommands().DeleteAll();
  auto& bit = AddCheck<CTxnTestBitWithinByteCmd>();
  // Bits count from 0 at the low end: bit 3 is 0x08, and 0xF7 has every bit but that one set.
  bit.bitPosition = 3;
  bit.testValue = 1;
  EXPECT_EQ(RunOver({0x08}), Outcome::kEnded);
  bit.testValue = 0;
  EXPECT_EQ(RunOver({0x08}), Outcome::kFailed);
  EXPECT_EQ(RunOver({0xF7}), Outcome::kEnded);
}

TEST_F(ValueSteps, TheChecksumCoversItsWindowAndSitsAfterIt) {
  auto& test = AddCheck<CTxnTestCheckSumCmd>();
  test.checksumKind = 0;
  test.format = CTxnDataFormat(0, 1);
  // The end counts bytes left out at the back of the frame. Of ten bytes the window is 1 to 7, the
  // check is expected at 8, and the last byte, 0x99, belongs to neither.
  test.start = 1;
  test.end = 2;
  Bytes frame = {0x10, 1, 2, 3, 4, 5, 6, 7, 0, 0x99};
  frame[8] = static_cast<BYTE>(ComputeChecksum(0, std::span<const BYTE>(frame).subspan(1, 7)));
  EXPECT_EQ(RunOver(frame), Outcome::kEnded);
  // Flipping the check byte makes it wrong; the same XOR further down restores it, and the write
  // part relies on the restored byte.
  frame[8] ^= 0xFF;
  EXPECT_EQ(RunOver(frame), Outcome::kFailed);
  EXPECT_TRUE(host.messages.empty());

  test.format = CTxnDataFormat(4, 4);  // not a checksum format
  EXPECT_EQ(RunOver(frame), Outcome::kFailed);
  EXPECT_EQ(RunOver(frame), Outcome::kFailed) << "logged once";
  test.format = CTxnDataFormat(0, 1);
  frame[8] ^= 0xFF;
  EXPECT_EQ(RunOver(frame), Outcome::kEnded);
  // Leaving out ten bytes of a ten-byte frame leaves no window, which is logged as a bounds error
  // and not as a conversion error.
  test.end = 10;
  EXPECT_EQ(RunOver(frame), Outcome::kFailed);
  EXPECT_EQ(MessageIds(), (std::vector<UINT>{strings::kTestCheckSumConversion, strings::kTestCheckSumBounds}));

  // Written: the same byte appended after the window's end.
  transaction->GetCommands().DeleteAll();
  auto& write = Add<CTxnWriteCheckSumCmd>();
  write.checksumKind = 0;
  write.format = CTxnDataFormat(0, 1);
  write.start = 1;
  write.end = 2;
  EXPECT_EQ(RunOver({}, frame), Outcome::kEnded);
  // The window is the same, but the check is appended after the full ten bytes and does not
  // replace the one at index 8.
  EXPECT_EQ(interpreter.Buffers().Write().size(), 11u);
  EXPECT_EQ(interpreter.Buffers().Write().back(), frame[8]);
}

// A CRC_32 keeps its top bit: the check of "123456789" is written whole after the frame and
// found there by Test Check Sum.
TEST_F(ValueSteps, AThirtyTwoBitCheckGoesOutWhole) {
  const Bytes digits = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
  constexpr int kCrc32 = 19;
  // Stops the test here if the check itself is off, so that later failures point to the writing or
  // testing of it.
  ASSERT_EQ(ComputeChecksum(kCrc32, digits), 0xB8DC81F6u);
  auto& write = Add<CTxnWriteCheckSumCmd>();
  write.checksumKind = kCrc32;
  // Code 5 stores 32 bits with the high byte first, so the check goes out as B8 DC 81 F6. It lies
  // above 2^31, where a signed conversion would lose it.
  write.format = CTxnDataFormat(5, 4);
  EXPECT_EQ(RunOver({}, digits), Outcome::kEnded);
  Bytes frame = digits;
  frame.insert(frame.end(), {0xB8, 0xDC, 0x81, 0xF6});
  EXPECT_EQ(interpreter.Buffers().Write(), frame);

  transaction->GetCommands().DeleteAll();
  auto& test = AddCheck<CTxnTestCheckSumCmd>();
  test.checksumKind = kCrc32;
  test.format = CTxnDataFormat(5, 4);
  // Leaves out the check's own four bytes: 13 - 4 = 9, the digits again.
  test.end = 4;
  EXPECT_EQ(RunOver(frame), Outcome::kEnded);
  // One wrong bit in the lowest byte must be enough to fail, which shows that all four bytes are
  // compared.
  frame.back() ^= 0x01;
  EXPECT_EQ(RunOver(frame), Outcome::kFailed);
  EXPECT_TRUE(host.messages.empty());
}

// The writing step and the testing step have separate formats: the same id 7 goes out as two hex
// characters and is looked for as one binary byte at index 1.
TEST_F(ValueSteps, DeviceIdsAreWrittenAndTestedInTheirFormats) {
  Add<CTxnWriteDeviceIdCmd>().format = CTxnDataFormat(17, 2);
  auto& test = AddCheck<CTxnTestDeviceIdCmd>();
  test.format = CTxnDataFormat(0, 1);
  test.startByte = 1;
  EXPECT_EQ(RunOver({0, 7}), Outcome::kEnded);
  EXPECT_EQ(interpreter.Buffers().Write(), (Bytes{'0', '7'}));
  EXPECT_EQ(RunOver({0, 8}), Outcome::kFailed);
  // Code 4 is a 32-bit number layout that this step does not take for an id, so the run fails with
  // the conversion message.
  test.format = CTxnDataFormat(4, 4);
  EXPECT_EQ(RunOver({0, 7}), Outcome::kFailed);
  EXPECT_EQ(MessageIds(), std::vector<UINT>{strings::kTestDeviceIdConversion});
}

TEST_F(ValueSteps, UpdateTagTakesTheFieldItsFormatGives) {
  struct Case {
    DWORD code;
    LONG fixed, leave;
    DWORD start;
    Bytes frame;
    double value;
  };
  // In the first row the length comes from the frame: 10 bytes less 1 before the start and 2 left
  // at the end are the 7 characters "0000042". The second row leaves nothing and takes the whole
  // frame. In the third the code itself gives two bytes, 0x0201 with the low byte first.
  const Case cases[] = {
      {20, 0, 2, 1, {'X', '0', '0', '0', '0', '0', '4', '2', 'Y', 'Z'}, 42},  // 7 characters
      {20, 0, 0, 0, {'1', '2', '3'}, 123},
      {1, -1, -1, 1, {0, 0x01, 0x02}, 0x0201},  // low byte first
  };
  auto& update = Add<CTxnUpdateTagCmd>();
  for (const Case& c : cases) {
    // The defaults go in before the two options, so that the row's values are the ones that stay.
    tag->GetDataFormat().SetFormatAndDefaults(c.code);
    tag->GetDataFormat().SetOption(1, c.fixed);
    tag->GetDataFormat().SetOption(2, c.leave);
    update.dataStartByte = c.start;
    // Cleared before each run, so a set flag can only come from that run.
    tag->SetUpdated(false);
    EXPECT_EQ(RunOver(c.frame), Outcome::kEnded);
    EXPECT_TRUE(tag->IsUpdated());
    EXPECT_EQ(TagValue(), c.value) << "format " << c.code;
  }
  // Past the frame: 2518, the tag not updated.
  update.dataStartByte = 2;
  EXPECT_EQ(RunOver({0, 1}), Outcome::kFailed);
  // The last row left the tag updated, so the failed run itself must have cleared the flag.
  EXPECT_FALSE(tag->IsUpdated());
  EXPECT_EQ(MessageIds(), std::vector<UINT>{strings::kUpdateTagReadBounds});
}

TEST_F(ValueSteps, AnEmptyScratchBufferReadsAsFiller) {
  auto& update = Add<CTxnUpdateTagCmd>();
  // Scratch buffer 4 is never filled in this test, yet the step succeeds and does not report a
  // bounds error.
  update.source = {kBufferScratch, 4, 0};
  tag->GetDataFormat().SetFormatAndDefaults(17);
  CVariantValue five;
  // A value of 5 beforehand shows that the 0 at the end was really stored.
  five.SetWord(5);
  VariantCopy(&tag->GetValue(), &five);
  tag->SetUpdated(false);
  EXPECT_EQ(RunOver({}), Outcome::kEnded);
  EXPECT_TRUE(tag->IsUpdated());
  EXPECT_EQ(TagValue(), 0.0);
}

TEST_F(ValueSteps, AConversionErrorMarksTheTagOnlyAndLogsOncePerTag) {
  auto& update = Add<CTxnUpdateTagCmd>();
  tag->GetDataFormat().SetFormatAndDefaults(17);  // two hex characters
  // This step follows the update, so a 'z' in the write buffer proves that the transaction went on
  // after the conversion error.
  Add<CTxnWriteCharacterCmd>().character = 'z';
  constexpr DWORD kNoDataType = 13;
  // The field "1F" itself is fine; it is the tag's data type that makes the conversion fail.
  tag->SetDataType(kNoDataType);
  for (int run = 0; run < 2; ++run) {
    EXPECT_EQ(RunOver({'1', 'F'}), Outcome::kEnded) << "the run goes on";
    EXPECT_FALSE(tag->IsUpdated());
    EXPECT_EQ(interpreter.Buffers().Write(), Bytes{'z'});
  }
  EXPECT_EQ(MessageIds(), std::vector<UINT>{strings::kTagUpdateConversion});
  tag->SetDataType(DATATYPE_WORD);
  // A successful conversion ends the silence: 0x1F = 31 is stored, and the next error is logged
  // again.
  EXPECT_EQ(RunOver({'1', 'F'}), Outcome::kEnded);
  EXPECT_EQ(TagValue(), 31.0);
  tag->SetDataType(kNoDataType);
  EXPECT_EQ(RunOver({'1', 'F'}), Outcome::kEnded);
  EXPECT_EQ(host.messages.size(), 2u) << "logged again after it converted in between";
  update.source.kind = kBufferWrite;
  // A source the step does not accept fails the run, whereas a conversion error only marks the
  // tag.
  EXPECT_EQ(RunOver({'1', 'F'}), Outcome::kFailed) << "the write buffer is no source";
}

TEST_F(ValueSteps, WriteDataCodesTheValueInTheTagsFormat) {
  struct Case {
    DATATYPE type;
    double value;
    DWORD code;
    LONG bits;
    Bytes written;
  };
  // A true fills all the bits of its field, so three bits from bit 0 give 0x07 and not 0x01. The
  // two DWORD rows have the top bit set and must not turn negative.
  const Case cases[] = {
      {DATATYPE_BOOLEAN, 1, 32, 3, {0x07}},  // a true of three bits
      {DATATYPE_BOOLEAN, 0, 32, 3, {0x00}},
      {DATATYPE_WORD, 0x1234, 1, -1, {0x34, 0x12}},
      {DATATYPE_DWORD, 4294967295.0, 5, -1, {0xFF, 0xFF, 0xFF, 0xFF}},
      {DATATYPE_DWORD, 2147483648.0, 3, -1, {0x00, 0x00, 0x00, 0x80}},
  };
  auto& write = Add<CTxnWriteDataCmd>();
  // The coded bytes go to the write buffer and also to scratch buffer 1, and both are checked for
  // each row.
  write.toScratchBuffer = 1;
  write.scratchIndex = 1;
  for (const Case& c : cases) {
    tag->GetDataFormat().SetFormatAndDefaults(c.code);
    if (c.code == 32) {
      tag->GetDataFormat().SetOption(0, 0);
      tag->GetDataFormat().SetOption(1, c.bits);
      tag->GetDataFormat().SetOption(2, 0);
    }
    request.dataType = c.type;
    writeValue.Clear();
    writeValue.SetDouble(c.value);
    EXPECT_EQ(RunOver({}), Outcome::kEnded);
    EXPECT_EQ(interpreter.Buffers().Write(), c.written);
    EXPECT_EQ(*profile.GetScratchBuffer(1), c.written);
  }
  // The format of the last row still applies: four bytes more after 8191 do not fit, so the step
  // fails with the bounds message.
  EXPECT_EQ(RunOver({}, Bytes(8191, 0)), Outcome::kFailed);
  EXPECT_EQ(MessageIds(), std::vector<UINT>{strings::kWriteDataBounds});
}

TEST_F(ValueSteps, WritesReplaceScratchBuffersAndAppendToFrames) {
  const Bytes ten(10, 1);
  profile.SetScratchBuffer(ten.data(), ten.size(), 0);
  auto& character = Add<CTxnWriteCharacterCmd>();
  character.character = 'c';
  character.destination = {kBufferScratch, 0, 0};
  auto& text = Add<CTxnWriteStringCmd>();
  text.bytes = {'a', 'b'};
  EXPECT_EQ(RunOver({}), Outcome::kEnded);
  // The ten old bytes are gone: a write to a scratch buffer replaces its content, whereas the
  // string step appends to the frame.
  EXPECT_EQ(*profile.GetScratchBuffer(0), Bytes{'c'});
  EXPECT_EQ(interpreter.Buffers().Write(), (Bytes{'a', 'b'}));
  // 8191 bytes and the two of "ab" make 8193, which is too long for the write buffer.
  EXPECT_EQ(RunOver({}, Bytes(8191, 0)), Outcome::kFailed);
  EXPECT_EQ(MessageIds(), std::vector<UINT>{strings::kWriteStringBounds});
}

TEST_F(ValueSteps, EventCountersOfBlocksNeedABlock) {
  auto& set = Add<CTxnSetEventCounterCmd>();
  // Two different bytes make the order visible: code 1 sends 0x0102 as 02 01.
  set.value = 0x0102;
  auto& write = Add<CTxnWriteEventCounterCmd>();
  write.format = CTxnDataFormat(1, 2);
  EXPECT_EQ(RunOver({}), Outcome::kEnded);
  EXPECT_EQ(interpreter.Buffers().Write(), (Bytes{0x02, 0x01}));
  // The fixture's tag belongs to no block, so there is no block counter to set and the run fails.
  set.blockCounter = 1;
  EXPECT_EQ(RunOver({}), Outcome::kFailed);
  EXPECT_EQ(MessageIds(), std::vector<UINT>{strings::kBlockTagExpected});

  // A tag of a block counts its block's read transaction.
  auto* block = new CTxnTagBlock;
  block->SetName(u"B");
  ASSERT_TRUE(profile.AddTagBlock(block));
  auto* member = new CTxnTag;
  member->SetName(u"M");
  ASSERT_TRUE(block->AddTag(member));
  auto* blockRead = new CTxnTransaction(kTxnRead);
  ASSERT_TRUE(block->AddTransaction(blockRead));
  // The step sits in the member's own write transaction, while the counter it sets is that of the
  // block's read transaction.
  auto* own = new CTxnTransaction(kTxnWrite);
  ASSERT_TRUE(member->AddTransaction(own));
  auto* step = static_cast<CTxnSetEventCounterCmd*>(CTxnCommand::Create(kStepSetEventCounter));
  step->blockCounter = 1;
  step->value = 9;
  ASSERT_TRUE(own->InsertCommand(step, 0));
  // Begun directly, because RunOver would start the fixture's transaction and not the member's.
  interpreter.Begin(own, &profile, request);
  EXPECT_EQ(interpreter.Run(true), Outcome::kEnded);
  EXPECT_EQ(blockRead->GetEventCounter(), 9);
}

TEST_F(ValueSteps, CompareBufferAndTestStringMatchTheirBytes) {
  auto& compare = AddCheck<CTxnCompareBufferCmd>();
  compare.byteCount = 2;
  // Side A is the received frame from its first byte, side B the write buffer from index 1: "ab"
  // is compared with the end of "xab". A frame of one byte cannot give the two wanted, which is
  // logged as a bounds error of side A.
  compare.bStartByte = 1;
  EXPECT_EQ(RunOver({'a', 'b'}, {'x', 'a', 'b'}), Outcome::kEnded);
  EXPECT_EQ(RunOver({'a', 'c'}, {'x', 'a', 'b'}), Outcome::kFailed);
  EXPECT_EQ(RunOver({'a'}, {'x', 'a', 'b'}), Outcome::kFailed);
  EXPECT_EQ(MessageIds(), std::vector<UINT>{strings::kCompareABounds});

  transaction->GetCommands().DeleteAll();
  auto& test = AddCheck<CTxnTestStringCmd>();
  struct Case {
    const WCHAR* wanted;
    DWORD search, caseSensitive, hex;
    Bytes frame;
    Outcome outcome;
  };
  // Without the search the text must stand at the start of the frame; with it, "K!" is found at
  // index 1 of "OK!". With hex coding "1F" is not two characters but the single byte 0x1F.
  const Case cases[] = {
      {u"OK", 0, 1, 0, {'O', 'K', '!'}, Outcome::kEnded}, {u"ok", 0, 1, 0, {'O', 'K'}, Outcome::kFailed},
      {u"ok", 0, 0, 0, {'O', 'K'}, Outcome::kEnded},      {u"K!", 1, 1, 0, {'O', 'K', '!'}, Outcome::kEnded},
      {u"1F", 0, 1, 1, {0x1F}, Outcome::kEnded},
  };
  for (const Case& c : cases) {
    test.testValue = c.wanted;
    test.searchWholeString = c.search;
    test.caseSensitive = c.caseSensitive;
    test.coding.hexFromNibbles = c.hex;
    EXPECT_EQ(RunOver(c.frame), c.outcome);
  }
}

}  // namespace
}  // namespace nx::txndrv
