// The step interpreter's loop, its control, buffer and line steps, and its failure reporting.
#include "drivers/usercfg/txndrv/step_interpreter.h"

#include <gtest/gtest.h>

#include "drivers/usercfg/txndrv/strings.h"
#include "drivers/usercfg/txndrv/tests/step_run.h"
#include "tools/txnedit/model/global_profile.h"

namespace nx::txndrv {
namespace {

using namespace txn;
using test::StepRun;
using Bytes = std::vector<BYTE>;

Bytes Text(const char* text) { return Bytes(text, text + std::char_traits<char>::length(text)); }

void WriteText(CTxnWriteStringCmd& step, const char* text) { step.bytes = Text(text); }

class StepInterpreter : public StepRun {};

TEST_F(StepInterpreter, StopsAtTheReadResponseAndResumesWithTheWholeFrame) {
  WriteText(Add<CTxnWriteStringCmd>(), "R?");
  Add<CTxnTransmitCmd>();
  auto& read = Add<CTxnReadResponseCmd>();
  read.numberOfBytes = 5;
  auto& update = Add<CTxnUpdateTagCmd>();
  update.dataStartByte = 3;
  tag->GetDataFormat().SetFormatAndDefaults(1);  // two bytes

  EXPECT_EQ(Start(), Outcome::kSuspended);
  EXPECT_TRUE(interpreter.Waiting());
  EXPECT_EQ(host.sent, (std::vector<Bytes>{Text("R?")}));
  EXPECT_EQ(interpreter.Buffers().Retransmit(), Text("R?"));
  EXPECT_TRUE(interpreter.Buffers().Write().empty());
  EXPECT_EQ(interpreter.FrameEnd().expectedLength, 5u);
  tag->SetUpdated(false);
  EXPECT_EQ(Respond({1, 2, 3, 0x00, 0x2A}), Outcome::kEnded);
  EXPECT_TRUE(tag->IsUpdated());
  EXPECT_NE(TagValue(), 0.0);
  EXPECT_EQ(transaction->GetEventCounter(), 1);
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(StepInterpreter, AFailedStepLogsOnceUntilItHasWorkedInBetween) {
  auto& jump = Add<CTxnGoToCmd>();
  jump.text = u"Missing";
  for (int run = 0; run < 3; ++run) EXPECT_EQ(Start(), Outcome::kFailed);
  EXPECT_EQ(MessageIds(), std::vector<UINT>{strings::kGoToNoLabel});
  EXPECT_EQ(host.messages[0].second, u"Dev.T");
  EXPECT_FALSE(tag->IsUpdated()) << "a failed run clears its tag's updated mark";

  // The label appears: the step works (after its 10 ms on the tick) and its mark is cleared.
  auto& label = *static_cast<CTxnLabelCmd*>(CTxnCommand::Create(kStepLabel));
  label.text = u"Missing";
  ASSERT_TRUE(transaction->InsertCommand(&label, transaction->GetCommandCount()));
  Add<CTxnEndCmd>();
  EXPECT_EQ(Start(), Outcome::kSuspended);
  EXPECT_FALSE(interpreter.AdvancePause(9));
  EXPECT_EQ(TickThroughPause(1), Outcome::kEnded);
  label.text = u"Gone";
  EXPECT_EQ(Start(), Outcome::kFailed);
  EXPECT_EQ(MessageIds(), (std::vector<UINT>{strings::kGoToNoLabel, strings::kGoToNoLabel}));
}

TEST_F(StepInterpreter, ActionsAreLimitedToTheControlSteps) {
  struct Case {
    unsigned falseAction;
    TxnStepInterpreter::Outcome outcome;
  };
  for (const Case& c : {Case{kStepTransmit, Outcome::kFailed}, Case{kStepWriteCharacter, Outcome::kFailed},
                        Case{kStepContinue, Outcome::kEnded}, Case{kStepEnd, Outcome::kEnded},
                        Case{kStepInvalidateTag, Outcome::kEnded}}) {
    transaction->GetCommands().DeleteAll();
    auto& test = AddTest<CTxnTestFrameLengthCmd>(kStepContinue, c.falseAction);
    test.expectedLength = 3;
    EXPECT_EQ(Start(), c.outcome) << "false action " << c.falseAction;
  }
  EXPECT_TRUE(host.sent.empty());
}

TEST_F(StepInterpreter, CopyBufferKeepsToBothBuffersBounds) {
  interpreter.Begin(transaction, &profile, request);
  auto& copy = Add<CTxnCopyBufferCmd>();
  copy.startByte = 10;
  copy.byteCount = 5;
  interpreter.Buffers().Read() = Bytes(12, 0x55);
  EXPECT_EQ(interpreter.Run(false), Outcome::kFailed);
  EXPECT_EQ(MessageIds(), std::vector<UINT>{strings::kCopySourceBounds});

  // To the end from the last byte: two bytes appended; into a full write buffer: 2510.
  copy.copyToEnd = 1;
  host.messages.clear();
  interpreter.Begin(transaction, &profile, request);
  interpreter.Buffers().Read() = Bytes(12, 0x55);
  EXPECT_EQ(interpreter.Run(false), Outcome::kEnded);
  EXPECT_EQ(interpreter.Buffers().Write(), Bytes(2, 0x55));
  interpreter.Buffers().Write() = Bytes(8191, 0);
  interpreter.Begin(transaction, &profile, request);
  interpreter.Buffers().Read() = Bytes(12, 0x55);
  EXPECT_EQ(interpreter.Run(false), Outcome::kFailed);
  EXPECT_EQ(MessageIds(), std::vector<UINT>{strings::kCopyDestinationBounds});

  // Into scratch buffer 3: its whole content replaced.
  copy.destination = {kBufferScratch, 2, 0};
  interpreter.Begin(transaction, &profile, request);
  interpreter.Buffers().Read() = Bytes(12, 0x66);
  EXPECT_EQ(interpreter.Run(false), Outcome::kEnded);
  EXPECT_EQ(*profile.GetScratchBuffer(2), Bytes(2, 0x66));
}

TEST_F(StepInterpreter, ModifyByteShiftsTheLimitedValueIntoItsBits) {
  struct Case {
    BYTE startBit, bits;
    DWORD coding;
    int value;
    Bytes before, after;
  };
  const Case cases[] = {
      {4, 4, 0, 20, {0x03}, {0xF3}},  // 20 limited to 15, in the high nibble
      {0, 1, 0, 1, {0x00}, {0x01}},
      {6, 4, 0, 1, {0x03}, {0x03}},           // past bit 7: unchanged
      {0, 4, 1, 10, {'3', '0'}, {'3', 'A'}},  // two hex characters
  };
  for (const Case& c : cases) {
    transaction->GetCommands().DeleteAll();
    auto& modify = Add<CTxnModifyByteCmd>();
    modify.buffer.kind = kBufferWrite;
    modify.startBit = c.startBit;
    modify.numberOfBits = c.bits;
    modify.coding = c.coding;
    writeValue.SetLong(c.value);
    interpreter.Begin(transaction, &profile, request);
    interpreter.Buffers().Write() = c.before;
    EXPECT_EQ(interpreter.Run(false), Outcome::kEnded);
    EXPECT_EQ(interpreter.Buffers().Write(), c.after) << int{c.startBit} << "/" << int{c.bits};
  }
  interpreter.Begin(transaction, &profile, request);
  interpreter.Buffers().Write() = {'3'};
  EXPECT_EQ(interpreter.Run(false), Outcome::kFailed) << "the second character is missing";
  EXPECT_EQ(MessageIds(), std::vector<UINT>{strings::kModifyByteBounds});
}

TEST_F(StepInterpreter, EscapeCharactersAreDoubledAndUndoubledInTheirRange) {
  struct Case {
    DWORD remove, start, end;
    Bytes before, after;
  };
  const Case cases[] = {
      {0, 1, 1, {0x02, 0x10, 0x03}, {0x02, 0x10, 0x10, 0x03}},
      {1, 1, 1, {0x02, 0x10, 0x10, 0x03}, {0x02, 0x10, 0x03}},
      {0, 3, 1, {0x10, 0x02, 0x10}, {0x10, 0x02, 0x10, 0x10}},  // the first byte lies before the range
      {0, 1, 2, {0x10, 0x10}, {0x10, 0x10, 0x10}},              // the last byte lies after it
      {0, 9, 9, {0x10}, {0x10, 0x10}},                          // beyond the size: taken as the size
  };
  for (const Case& c : cases) {
    transaction->GetCommands().DeleteAll();
    auto& escape = Add<CTxnHandleEscapeCharactersCmd>();
    escape.bufferKind = kBufferWrite;
    escape.remove = c.remove;
    escape.start = c.start;
    escape.end = c.end;
    escape.escapeCharacters = {0x10};
    interpreter.Begin(transaction, &profile, request);
    interpreter.Buffers().Write() = c.before;
    EXPECT_EQ(interpreter.Run(false), Outcome::kEnded);
    EXPECT_EQ(interpreter.Buffers().Write(), c.after);
  }
  transaction->GetCommands().DeleteAll();
  auto& doubling = Add<CTxnHandleEscapeCharactersCmd>();
  doubling.bufferKind = kBufferWrite;
  doubling.escapeCharacters = {0x10};
  interpreter.Begin(transaction, &profile, request);
  interpreter.Buffers().Write() = Bytes(4097, 0x10);
  EXPECT_EQ(interpreter.Run(false), Outcome::kFailed);
  EXPECT_EQ(interpreter.Buffers().Write().size(), 4097u) << "an overflow changes nothing";
  EXPECT_EQ(MessageIds(), std::vector<UINT>{strings::kEscapeOverflow});
}

// The channel paces a long frame (its serial master's pieces); the run goes on at once.
TEST_F(StepInterpreter, ALongFrameGoesToTheHostWhole) {
  Add<CTxnTransmitCmd>();
  Add<CTxnWriteCharacterCmd>().character = 'x';
  interpreter.Begin(transaction, &profile, request);
  interpreter.Buffers().Write() = Bytes(3000, 0xAB);
  EXPECT_EQ(interpreter.Run(false), Outcome::kEnded);
  ASSERT_EQ(host.sent.size(), 1u);
  EXPECT_EQ(host.sent[0].size(), 3000u);
  EXPECT_EQ(interpreter.Buffers().Retransmit().size(), 3000u);
  EXPECT_EQ(interpreter.Buffers().Write(), Bytes{'x'});
}

TEST_F(StepInterpreter, TransmitByteSendsTheFirstByteAlone) {
  Add<CTxnTransmitByteCmd>();
  interpreter.Begin(transaction, &profile, request);
  interpreter.Buffers().Write() = {1, 2, 3};
  EXPECT_EQ(interpreter.Run(false), Outcome::kEnded);
  EXPECT_EQ(host.sent, (std::vector<Bytes>{{1}}));
  EXPECT_EQ(interpreter.Buffers().Write(), (Bytes{2, 3}));
  EXPECT_EQ(interpreter.Buffers().Retransmit(), Bytes{1});
  EXPECT_EQ(Start(), Outcome::kFailed);
  EXPECT_EQ(MessageIds(), std::vector<UINT>{strings::kTransmitByteEmpty});
}

TEST_F(StepInterpreter, LogEventSubstitutesItsMarkers) {
  auto& log = Add<CTxnLogEventCmd>();
  log.eventType = 1;
  CVariantValue seven;
  seven.SetWord(7);
  VariantCopy(&tag->GetValue(), &seven);
  const BYTE scratch[] = {0x0A, 0xFF};
  profile.SetScratchBuffer(scratch, 2, 1);
  struct Case {
    const WCHAR* text;
    std::u16string logged;
  };
  const Case cases[] = {
      {u"Got <tag>", u"Got 7"},
      {u"<RBuffer>|<WBuffer>", u"Read Buffer = 0x1 0x2|Write Buffer ="},
      {u"<SBuffer2> <SBuffer2>", u"Scratch Buffer2 = 0xA 0xFF Scratch Buffer2 = 0xA 0xFF"},
      {u"<SBuffer2 <SBuffer", u"<SBuffer2 <SBuffer"},
  };
  for (const Case& c : cases) {
    log.message = c.text;
    interpreter.Begin(transaction, &profile, request);
    interpreter.Buffers().Read() = {1, 2};
    EXPECT_EQ(interpreter.Run(true), Outcome::kEnded);
    ASSERT_FALSE(host.texts.empty());
    EXPECT_EQ(host.texts.back().first, c.logged);
    EXPECT_EQ(host.texts.back().second, 1);
  }
}

TEST_F(StepInterpreter, AFunctionBlockWaitsInsideAndContinuesThere) {
  globals.WithProfile([](CTxnGlobalProfile& global) {
    auto* block = new CTxnFunctionBlock;
    block->SetName(u"Ask");
    EXPECT_TRUE(global.AddFunctionBlock(block));
    auto* steps = new CTxnTransaction(kTxnFunctionBlock);
    EXPECT_TRUE(block->GetTransactions().Add(steps) >= 0);
    auto* write = static_cast<CTxnWriteStringCmd*>(CTxnCommand::Create(kStepWriteString));
    write->bytes = {'Q'};
    EXPECT_TRUE(steps->InsertCommand(write, 0));
    EXPECT_TRUE(steps->InsertCommand(CTxnCommand::Create(kStepTransmit), 1));
    EXPECT_TRUE(steps->InsertCommand(CTxnCommand::Create(kStepReadResponse), 2));
    auto* mark = static_cast<CTxnWriteCharacterCmd*>(CTxnCommand::Create(kStepWriteCharacter));
    mark->character = 'i';
    EXPECT_TRUE(steps->InsertCommand(mark, 3));
    return true;
  });
  Add<CTxnFunctionBlockCmd>().functionBlockName = u"ask";
  Add<CTxnWriteCharacterCmd>().character = 'o';
  EXPECT_EQ(Start(), Outcome::kSuspended);
  EXPECT_EQ(host.sent, (std::vector<Bytes>{{'Q'}}));
  EXPECT_EQ(Respond({9}), Outcome::kEnded);
  EXPECT_EQ(interpreter.Buffers().Write(), (Bytes{'i', 'o'}));

  Add<CTxnFunctionBlockCmd>().functionBlockName = u"Nowhere";
  EXPECT_EQ(Start(), Outcome::kSuspended);
  EXPECT_EQ(Respond({9}), Outcome::kFailed);
  EXPECT_EQ(MessageIds(), std::vector<UINT>{strings::kInvalidFunctionBlock});
}

TEST_F(StepInterpreter, SeekAndMovePointerStayInsideTheBuffer) {
  auto& seek = Add<CTxnSeekCharacterCmd>();
  seek.character = ',';
  auto& move = Add<CTxnMoveBufferPointerCmd>();
  move.numberOfBytes = 1;
  auto& test = AddTest<CTxnTestCharacterCmd>(kStepContinue, kStepInvalidateTag);
  test.testValue = '7';
  auto& update = Add<CTxnUpdateTagCmd>();
  update.fromCurrentPointer = 1;
  tag->GetDataFormat().SetFormatAndDefaults(20);
  tag->GetDataFormat().SetOption(1, 0);
  tag->GetDataFormat().SetOption(2, 0);
  interpreter.Begin(transaction, &profile, request);
  interpreter.Buffers().Read() = Text("ab,73");
  EXPECT_EQ(interpreter.Run(false), Outcome::kEnded);
  EXPECT_EQ(TagValue(), 73.0);

  // Moving past the end fails with its message; seeking an empty buffer logs every time.
  move.numberOfBytes = 9;
  interpreter.Begin(transaction, &profile, request);
  interpreter.Buffers().Read() = Text("ab,73");
  EXPECT_EQ(interpreter.Run(false), Outcome::kFailed);
  interpreter.Buffers().Read().clear();
  for (int run = 0; run < 2; ++run) EXPECT_EQ(Start(), Outcome::kFailed);
  EXPECT_EQ(MessageIds(), (std::vector<UINT>{strings::kMovePointerFailed, strings::kSeekBounds, strings::kSeekBounds}));
}

TEST_F(StepInterpreter, SerialLinesAndThePortGoToTheChannel) {
  auto& line = Add<CTxnControlSerialLineCmd>();
  line.line = 0;
  line.assert = 1;
  Add<CTxnClosePortCmd>();
  EXPECT_EQ(Start(), Outcome::kEnded);
  EXPECT_EQ(host.lines, (std::vector<std::pair<DWORD, DWORD>>{{0, 1}}));
  EXPECT_TRUE(interpreter.TakeClosePortRequest());
  EXPECT_FALSE(interpreter.TakeClosePortRequest());
}

TEST_F(StepInterpreter, AnEmptyTransactionFails) {
  EXPECT_EQ(Start(), Outcome::kFailed);
  EXPECT_TRUE(host.messages.empty());
}

}  // namespace
}  // namespace nx::txndrv
