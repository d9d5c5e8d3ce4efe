// The test and compare step dialogs: defaults with their actions, ranges, Test String's
// start position and Compare Buffer's check of the two buffers.
#include <gtest/gtest.h>

#include "tools/txnedit/dialogs/steps/step_texts.h"
#include "tools/txnedit/dialogs/steps/tests/step_dialog_test_support.h"

namespace nx::txnedit::steps::testing {
namespace {

using TestDialogsTest = StepDialogTest;

TEST_F(TestDialogsTest, ANewTestCharacterStepOpensWithItsDefaults) {
  auto* step = MakeStep<txn::CTxnTestCharacterCmd>(txn::kStepTestCharacter, [](CWnd& dialog) {
    EXPECT_EQ(SelectedText(dialog, ids::kCharacter), u"000   0x00   ^@   <NUL>");
    EXPECT_TRUE(IsChecked(dialog, ids::kBufferOption + txn::kBufferRead));
    EXPECT_EQ(ControlText(dialog, ids::kPosition), u"1");
    EXPECT_EQ(SelectedText(dialog, ids::kTrueAction), u"Continue");
    EXPECT_EQ(SelectedText(dialog, ids::kFalseAction), u"Invalidate Tag");
    EXPECT_EQ(Entries(dialog, ids::kTrueAction),
              (std::vector<std::u16string>{u"Clear RX Buffer", u"Continue", u"Deactivate Tag", u"End", u"Go To",
                                           u"Invalidate Tag", u"Log Event"}));
    EXPECT_FALSE(Enabled(dialog, ids::kFalseActionProperties));
    ASSERT_TRUE(Click(dialog, ids::kBufferOption + txn::kBufferGlobal));
    ASSERT_TRUE(Type(dialog, ids::kGlobalNumber, u"9"));
    ASSERT_TRUE(Type(dialog, ids::kPosition, u"4"));
    EXPECT_TRUE(PressOk(dialog));
  });
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->buffer.kind, txn::kBufferGlobal);
  EXPECT_EQ(step->buffer.globalIndex, 8);
  EXPECT_EQ(step->position, 3u);
  EXPECT_EQ(step->testValue, 0);
}

TEST_F(TestDialogsTest, TestBitWithinByteTakesBitPositionsUpTo7) {
  auto* step = MakeStep<txn::CTxnTestBitWithinByteCmd>(txn::kStepTestBitWithinByte, [](CWnd& dialog) {
    EXPECT_EQ(SelectedText(dialog, ids::kChoice), u"0");
    ASSERT_TRUE(user::Spin(dialog, static_cast<int>(ids::kBitPositionSpin), 2));
    EXPECT_EQ(ControlText(dialog, ids::kBitPosition), u"2");
    ASSERT_TRUE(Type(dialog, ids::kBitPosition, u"8"));
    EXPECT_FALSE(PressOk(dialog));
    ASSERT_TRUE(Type(dialog, ids::kBitPosition, u"7"));
    CWnd* edit = Combo(dialog, ids::kChoice).GetDlgItem(1001);
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(user::ReplaceText(edit->GetSafeHwnd(), u"2"));  // no entry of the box
    EXPECT_FALSE(PressOk(dialog));
    ASSERT_TRUE(user::ChooseItem(dialog, static_cast<int>(ids::kChoice), 1));
    EXPECT_TRUE(PressOk(dialog));
  });
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->bitPosition, 7);
  EXPECT_EQ(step->testValue, 1);
  EXPECT_EQ(boxes.Boxes().size(), 2u);
}

TEST_F(TestDialogsTest, SearchingTheWholeStringDisablesTheStartButKeepsIt) {
  auto* step = MakeStep<txn::CTxnTestStringCmd>(txn::kStepTestString, [](CWnd& dialog) {
    EXPECT_TRUE(IsChecked(dialog, ids::kSecondFlag));
    EXPECT_EQ(dialog.GetDlgItemAs<CEdit>(static_cast<int>(ids::kValue))->GetLimitText(), 64u);
    ASSERT_TRUE(Type(dialog, ids::kPosition, u"5"));
    ASSERT_TRUE(Click(dialog, ids::kFlag));
    EXPECT_FALSE(Enabled(dialog, ids::kPosition));
    ASSERT_TRUE(user::ChooseItem(dialog, static_cast<int>(ids::kStringFormat), 2));
    EXPECT_TRUE(PressOk(dialog));  // an empty test value is taken
  });
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->searchWholeString, 1u);
  EXPECT_EQ(step->startPosition, 4u);
  EXPECT_EQ(step->coding.alternatingByte, 1u);
  EXPECT_EQ(step->coding.unicode, 0u);
}

TEST_F(TestDialogsTest, CompareBufferRefusesTheSameBufferOnBothSides) {
  struct Case {
    DWORD a;
    const char16_t* aNumber;
    DWORD b;
    const char16_t* bNumber;
    bool taken;
  };
  const Case cases[] = {
      {txn::kBufferScratch, u"3", txn::kBufferScratch, u"3", false},
      {txn::kBufferScratch, u"3", txn::kBufferScratch, u"4", true},
      {txn::kBufferGlobal, u"7", txn::kBufferGlobal, u"7", false},
      {txn::kBufferRead, nullptr, txn::kBufferRead, nullptr, false},
      {txn::kBufferRead, nullptr, txn::kBufferWrite, nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a * 10 + c.b);
    const std::size_t before = boxes.Boxes().size();
    auto* step = MakeStep<txn::CTxnCompareBufferCmd>(txn::kStepCompareBuffer, [&](CWnd& dialog) {
      ASSERT_TRUE(Click(dialog, ids::kBufferOption + c.a));
      ASSERT_TRUE(Click(dialog, ids::kSecondBufferOption + c.b));
      const UINT aEdit = c.a == txn::kBufferScratch ? ids::kScratchNumber : ids::kGlobalNumber;
      const UINT bEdit = c.b == txn::kBufferScratch ? ids::kSecondScratchNumber : ids::kSecondGlobalNumber;
      if (c.aNumber) {
        ASSERT_TRUE(Type(dialog, aEdit, c.aNumber));
      }
      if (c.bNumber) {
        ASSERT_TRUE(Type(dialog, bEdit, c.bNumber));
      }
      EXPECT_EQ(PressOk(dialog), c.taken);
    });
    EXPECT_EQ(step != nullptr, c.taken);
    if (!c.taken) {
      ASSERT_EQ(boxes.Boxes().size(), before + 1);
      EXPECT_EQ(boxes.Boxes().back().text, u"Buffer A and Buffer B cannot be the same buffer");
    }
  }
  // A new step compares the read buffer with the write buffer.
  auto* fresh = MakeStep<txn::CTxnCompareBufferCmd>(txn::kStepCompareBuffer, [](CWnd& dialog) {
    EXPECT_TRUE(IsChecked(dialog, ids::kBufferOption + txn::kBufferRead));
    EXPECT_TRUE(IsChecked(dialog, ids::kSecondBufferOption + txn::kBufferWrite));
    EXPECT_TRUE(PressOk(dialog));
  });
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->byteCount, 1u);
}

TEST_F(TestDialogsTest, TestFrameLengthTakesOneTo8192) {
  for (const Typed& c : {Typed{u"0", false}, Typed{u"8193", false}, Typed{u"8192", true}}) {
    auto* step = MakeStep<txn::CTxnTestFrameLengthCmd>(txn::kStepTestFrameLength, [&c](CWnd& dialog) {
      EXPECT_EQ(ControlText(dialog, ids::kCount), u"1");
      ASSERT_TRUE(Type(dialog, ids::kCount, c.text));
      EXPECT_EQ(PressOk(dialog), c.taken);
    });
    EXPECT_EQ(step != nullptr, c.taken);
    if (step) {
      EXPECT_EQ(step->expectedLength, 8192u);
    }
  }
}

TEST_F(TestDialogsTest, TestCheckSumAndDeviceIdStoreTheirFieldsAndFormats) {
  auto* checkSum = MakeStep<txn::CTxnTestCheckSumCmd>(txn::kStepTestCheckSum, [](CWnd& dialog) {
    EXPECT_EQ(SelectedText(dialog, ids::kFormat), u"16-bit Intel  [lo hi]");
    ASSERT_TRUE(ChooseText(dialog, ids::kCheckSumType, u"LRC  (8-bit)"));
    EXPECT_EQ(SelectedText(dialog, ids::kFormat), u"8-bit Intel  [hi]");
    ASSERT_TRUE(Type(dialog, ids::kResultOffset, u"2"));
    EXPECT_TRUE(PressOk(dialog));
  });
  ASSERT_NE(checkSum, nullptr);
  EXPECT_EQ(checkSum->checksumKind, 3u);
  EXPECT_EQ(checkSum->format.GetFormat(), 0u);
  EXPECT_EQ(checkSum->resultOffset, 2u);

  auto* deviceId = MakeStep<txn::CTxnTestDeviceIdCmd>(txn::kStepTestDeviceId, [](CWnd& dialog) {
    EXPECT_EQ(ControlText(dialog, ids::kStart), u"1");
    ASSERT_TRUE(ChooseText(dialog, ids::kFormat, u"ASCII Hex  Integer [hh hh hh ...]"));
    ASSERT_TRUE(Type(dialog, ids::kStart, u"3"));
    EXPECT_TRUE(PressOk(dialog));
  });
  ASSERT_NE(deviceId, nullptr);
  EXPECT_EQ(deviceId->format.GetFormat(), 51u);
  EXPECT_EQ(deviceId->startByte, 2u);
}

}  // namespace
}  // namespace nx::txnedit::steps::testing
