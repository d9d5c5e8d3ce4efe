// The buffer and line step dialogs: Copy Buffer's checks, Modify Byte's ranges, Move Buffer
// Pointer's backward box, Seek Character's default, Handle Escape Characters' list and
// positions, and Control Serial Line's defaults.
#include <gtest/gtest.h>

#include "tools/txnedit/dialogs/steps/step_texts.h"
#include "tools/txnedit/dialogs/steps/tests/step_dialog_test_support.h"

namespace nx::txnedit::steps::testing {
namespace {

using BufferDialogsTest = StepDialogTest;

TEST_F(BufferDialogsTest, CopyBufferRefusesTheSameBufferAndARangePastTheBuffer) {
  struct Case {
    DWORD source;
    DWORD destination;
    const char16_t* start;
    const char16_t* count;
    bool toEnd;
    const char16_t* refusal;  // null: taken
  };
  constexpr const char16_t* kSame = u"Source and destination buffers cannot be the same.";
  constexpr const char16_t* kPast = u"Range exceeds source buffer size of 8192 bytes.";
  const Case cases[] = {
      {txn::kBufferScratch, txn::kBufferScratch, u"1", u"1", false, kSame},  // both number 5
      {txn::kBufferRolling, txn::kBufferRolling, u"1", u"1", false, kSame},
      {txn::kBufferRead, txn::kBufferWrite, u"8000", u"194", false, kPast},
      {txn::kBufferRead, txn::kBufferWrite, u"8000", u"193", false, nullptr},
      {txn::kBufferRead, txn::kBufferWrite, u"8192", u"194", true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::u16string(c.start).size());
    const std::size_t before = boxes.Boxes().size();
    auto* step = MakeStep<txn::CTxnCopyBufferCmd>(txn::kStepCopyBuffer, [&](CWnd& dialog) {
      ASSERT_TRUE(Click(dialog, ids::kBufferOption + c.source));
      ASSERT_TRUE(Click(dialog, ids::kSecondBufferOption + c.destination));
      if (c.source == txn::kBufferScratch) {
        ASSERT_TRUE(Type(dialog, ids::kScratchNumber, u"5"));
        ASSERT_TRUE(Type(dialog, ids::kSecondScratchNumber, u"5"));
      }
      ASSERT_TRUE(Type(dialog, ids::kPosition, c.start));
      ASSERT_TRUE(Type(dialog, ids::kCount, c.count));
      if (c.toEnd) {
        ASSERT_TRUE(Click(dialog, ids::kFlag));
      }
      EXPECT_EQ(Enabled(dialog, ids::kCount), !c.toEnd);
      EXPECT_EQ(PressOk(dialog), c.refusal == nullptr);
      if (c.source != txn::kBufferScratch || c.refusal == nullptr) return;
      ASSERT_TRUE(Type(dialog, ids::kSecondScratchNumber, u"6"));
      EXPECT_TRUE(PressOk(dialog));
    });
    if (c.refusal != nullptr) {
      ASSERT_EQ(boxes.Boxes().size(), before + 1);
      EXPECT_EQ(boxes.Boxes().back().text, c.refusal);
    }
    if (step == nullptr) continue;
    if (c.source == txn::kBufferScratch) {
      EXPECT_EQ(step->source.scratchIndex, 4);
      EXPECT_EQ(step->destination.scratchIndex, 5);
    }
    EXPECT_EQ(step->copyToEnd, c.toEnd ? 1u : 0u);
  }
  // Scratch 5 to 6 passed; so did the two read-to-write copies.
  EXPECT_EQ(Steps().GetCount(), 3);
  // While copying to the end the typed count is not read: the stored one stays.
  EXPECT_EQ(static_cast<txn::CTxnCopyBufferCmd*>(Steps().GetAt(2))->byteCount, 1u);
  EXPECT_EQ(static_cast<txn::CTxnCopyBufferCmd*>(Steps().GetAt(2))->startByte, 8191u);
}

TEST_F(BufferDialogsTest, ModifyByteChecksStartBitAndNumberOfBitsEachInItsRange) {
  struct Case {
    const char16_t* startBit;
    const char16_t* bits;
    bool taken;
  };
  const Case cases[] = {{u"0", u"0", false}, {u"0", u"9", false}, {u"8", u"1", false}, {u"7", u"8", true}};
  for (const Case& c : cases) {
    auto* step = MakeStep<txn::CTxnModifyByteCmd>(txn::kStepModifyByte, [&c](CWnd& dialog) {
      EXPECT_TRUE(IsChecked(dialog, ids::kOptionA));
      EXPECT_EQ(dialog.GetDlgItemAs<CEdit>(static_cast<int>(ids::kCount))->GetLimitText(), 1u);
      ASSERT_TRUE(Type(dialog, ids::kBitPosition, c.startBit));
      ASSERT_TRUE(Type(dialog, ids::kCount, c.bits));
      ASSERT_TRUE(Click(dialog, ids::kOptionB));
      EXPECT_EQ(PressOk(dialog), c.taken);
    });
    EXPECT_EQ(step != nullptr, c.taken);
    if (step == nullptr) continue;
    EXPECT_EQ(step->startBit, 7);
    EXPECT_EQ(step->numberOfBits, 8);
    EXPECT_EQ(step->coding, 1u);
  }
}

TEST_F(BufferDialogsTest, MoveBufferPointerKeepsTheBackwardFlagOfAnAbsoluteMove) {
  auto* step = static_cast<txn::CTxnMoveBufferPointerCmd*>(txn::CTxnCommand::Create(txn::kStepMoveBufferPointer));
  step->backward = 1;
  ASSERT_TRUE(Steps().InsertCommand(step, 0));
  EXPECT_TRUE(Run(txn::kStepMoveBufferPointer, step, [](CWnd& dialog) {
    EXPECT_TRUE(IsChecked(dialog, ids::kOptionA));
    EXPECT_TRUE(Enabled(dialog, ids::kFlag));
    ASSERT_TRUE(Click(dialog, ids::kOptionB));
    EXPECT_FALSE(Enabled(dialog, ids::kFlag));
    EXPECT_TRUE(IsChecked(dialog, ids::kFlag));
    EXPECT_TRUE(PressOk(dialog));
  }));
  EXPECT_EQ(step->relative, 0u);
  EXPECT_EQ(step->backward, 1u);
}

TEST_F(BufferDialogsTest, ANewSeekCharacterStepSeeksTheComma) {
  auto* step = MakeStep<txn::CTxnSeekCharacterCmd>(txn::kStepSeekCharacter, [](CWnd& dialog) {
    EXPECT_EQ(SelectedText(dialog, ids::kCharacter), u"044   0x2C   ,");
    ASSERT_TRUE(user::ChooseItem(dialog, static_cast<int>(ids::kCharacter), 59));
    ASSERT_TRUE(Type(dialog, ids::kValue, u"NoField"));
    EXPECT_TRUE(PressOk(dialog));
  });
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->character, 59);
  EXPECT_EQ(Text(step->failureLabel), u"NoField");
}

TEST_F(BufferDialogsTest, HandleEscapeCharactersTakesOneToFiveAndStoresPositionsPlusOne) {
  const auto escapes = [](int count, bool taken) {
    return [count, taken](CWnd& dialog) {
      EXPECT_EQ(ControlText(dialog, ids::kStart), u"0");
      EXPECT_EQ(ControlText(dialog, ids::kEnd), u"0");
      EXPECT_EQ(ControlText(dialog, ids::kScratchNumber), u"1");
      for (int i = 0; i < count; ++i) {
        ASSERT_TRUE(user::ChooseItem(dialog, static_cast<int>(ids::kAsciiList), 16 + i));
        ASSERT_TRUE(Click(dialog, ids::kAddCharacter));
      }
      EXPECT_EQ(List(dialog, ids::kChosenList).GetCount(), count);
      EXPECT_EQ(PressOk(dialog), taken);
    };
  };
  EXPECT_EQ(MakeStep<txn::CTxnHandleEscapeCharactersCmd>(txn::kStepHandleEscapeCharacters, escapes(0, false)), nullptr);
  EXPECT_EQ(MakeStep<txn::CTxnHandleEscapeCharactersCmd>(txn::kStepHandleEscapeCharacters, escapes(6, false)), nullptr);
  EXPECT_EQ(BoxTexts(), (std::vector<std::u16string>{u"Must enter escape control character.",
                                                     u"Only 5 escape characters can be handled per command."}));
  auto* step = MakeStep<txn::CTxnHandleEscapeCharactersCmd>(txn::kStepHandleEscapeCharacters, escapes(5, true));
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->escapeCharacters, (std::vector<BYTE>{16, 17, 18, 19, 20}));
  EXPECT_EQ(step->start, 1u);
  EXPECT_EQ(step->end, 1u);
  EXPECT_EQ(step->scratchBufferNumber, 1u);

  // The numbers are kept as shown, and a stored event counter code opens as the global buffer.
  step->bufferKind = txn::kBufferEventCounter;
  step->globalBufferNumber = 256;
  EXPECT_TRUE(Run(txn::kStepHandleEscapeCharacters, step, [](CWnd& dialog) {
    EXPECT_TRUE(IsChecked(dialog, ids::kBufferOption + txn::kBufferGlobal));
    EXPECT_EQ(ControlText(dialog, ids::kGlobalNumber), u"256");
    EXPECT_EQ(dialog.GetDlgItemAs<CEdit>(static_cast<int>(ids::kGlobalNumber))->GetLimitText(), 3u);
    ASSERT_TRUE(Type(dialog, ids::kStart, u"2"));
    EXPECT_TRUE(PressOk(dialog));
  }));
  EXPECT_EQ(step->bufferKind, txn::kBufferGlobal);
  EXPECT_EQ(step->globalBufferNumber, 256u);
  EXPECT_EQ(step->start, 3u);
}

TEST_F(BufferDialogsTest, ControlSerialLineOpensOnRtsAsserted) {
  auto* step = MakeStep<txn::CTxnControlSerialLineCmd>(txn::kStepControlSerialLine, [](CWnd& dialog) {
    EXPECT_TRUE(IsChecked(dialog, ids::kOptionA));
    EXPECT_FALSE(IsChecked(dialog, ids::kOptionB));
    EXPECT_TRUE(IsChecked(dialog, ids::kFlag));
    ASSERT_TRUE(Click(dialog, ids::kOptionB));
    ASSERT_TRUE(Click(dialog, ids::kFlag));
    EXPECT_TRUE(PressOk(dialog));
  });
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->line, 0u);
  EXPECT_EQ(step->assert, 0u);
  step->line = 7;  // any line but 0 is RTS
  EXPECT_TRUE(Run(txn::kStepControlSerialLine, step, [](CWnd& dialog) {
    EXPECT_TRUE(IsChecked(dialog, ids::kOptionA));
    EXPECT_TRUE(PressOk(dialog));
  }));
  EXPECT_EQ(step->line, 1u);
}

}  // namespace
}  // namespace nx::txnedit::steps::testing
