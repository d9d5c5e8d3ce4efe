// The write and event counter step dialogs: Write String's checks by format, Write Data's
// destinations, the checksum type and format lists, the block event counter box and the
// counter's range.
#include <gtest/gtest.h>

#include "tools/txnedit/dialogs/steps/step_texts.h"
#include "tools/txnedit/dialogs/steps/tests/step_dialog_test_support.h"

namespace nx::txnedit::steps::testing {
namespace {

using WriteDialogsTest = StepDialogTest;

TEST_F(WriteDialogsTest, WriteStringChecksTheValueAgainstItsFormat) {
  struct Case {
    int format;
    const char16_t* value;
    UINT refusal;  // 0: taken
  };
  const Case cases[] = {
      {0, u"", texts::kEnterString},
      {3, u"0A1", texts::kEvenCharacters},
      {3, u"0G", texts::kOnlyHexCharacters},
      {3, u"0aff", 0},
      {4, u"abc", texts::kMultipleOfFour},
      {4, u"ab`d", texts::kPacked6BitCharacters},
      {4, u"ab{d", texts::kPacked6BitCharacters},
      {4, u"abcd", 0},
      {1, u"Hi", 0},
      {0, u"PING", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::u16string(c.value).size() * 10 + static_cast<std::size_t>(c.format));
    const std::size_t before = boxes.Boxes().size();
    auto* step = MakeStep<txn::CTxnWriteStringCmd>(txn::kStepWriteString, [&](CWnd& dialog) {
      EXPECT_EQ(SelectedText(dialog, ids::kStringFormat), u"ASCII String  [ccc...]");
      ASSERT_TRUE(Type(dialog, ids::kValue, c.value));
      ASSERT_TRUE(user::ChooseItem(dialog, static_cast<int>(ids::kStringFormat), c.format));
      EXPECT_EQ(PressOk(dialog), c.refusal == 0);
    });
    if (c.refusal != 0) {
      EXPECT_EQ(step, nullptr);
      ASSERT_EQ(boxes.Boxes().size(), before + 1);
      EXPECT_EQ(boxes.Boxes().back().text, Text(LoadEditorText(c.refusal)));
      continue;
    }
    ASSERT_NE(step, nullptr);
    // Hexadecimal and packed 6-bit text reads back in upper case.
    EXPECT_EQ(Text(step->GetString()), c.format == 3 ? u"0AFF" : c.format == 4 ? u"ABCD" : c.value);
  }
  // The stored coding opens the format list at its entry.
  auto* packed = static_cast<txn::CTxnWriteStringCmd*>(Steps().GetAt(1));
  EXPECT_EQ(packed->coding.packed6Bit, 1u);
  EXPECT_TRUE(Run(txn::kStepWriteString, packed, [](CWnd& dialog) {
    EXPECT_EQ(SelectedText(dialog, ids::kStringFormat), u"ASCII String (packed 6-bit) [cccc ...]");
    EXPECT_EQ(ControlText(dialog, ids::kValue), u"ABCD");
    EXPECT_TRUE(IsChecked(dialog, ids::kBufferOption + txn::kBufferWrite));
    EXPECT_TRUE(PressOk(dialog));
  }));
}

TEST_F(WriteDialogsTest, WriteDataNeedsADestinationAndStoresTheBoxesChecked) {
  auto* step = MakeStep<txn::CTxnWriteDataCmd>(txn::kStepWriteData, [this](CWnd& dialog) {
    EXPECT_TRUE(IsChecked(dialog, ids::kWriteBuffer));
    ASSERT_TRUE(Click(dialog, ids::kWriteBuffer));
    EXPECT_FALSE(PressOk(dialog));
    EXPECT_EQ(BoxTexts(), (std::vector<std::u16string>{u"Select a data destination buffer."}));
    ASSERT_TRUE(Click(dialog, ids::kGlobalBuffer));
    ASSERT_TRUE(Type(dialog, ids::kGlobalNumber, u"12"));
    EXPECT_TRUE(PressOk(dialog));
  });
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->toWriteBuffer, 0u);
  EXPECT_EQ(step->toScratchBuffer, 0u);
  EXPECT_EQ(step->toGlobalBuffer, 1u);
  EXPECT_EQ(step->globalIndex, 11);
}

TEST_F(WriteDialogsTest, TheChecksumTypeChoosesTheFormatList) {
  auto* step = MakeStep<txn::CTxnWriteCheckSumCmd>(txn::kStepWriteCheckSum, [](CWnd& dialog) {
    EXPECT_EQ(Combo(dialog, ids::kCheckSumType).GetCount(), 34);
    EXPECT_EQ(SelectedText(dialog, ids::kCheckSumType), u"CRC-16  (16-bit) (Reflected)");
    EXPECT_EQ(SelectedText(dialog, ids::kFormat), u"16-bit Intel  [lo hi]");
    EXPECT_FALSE(Enabled(dialog, ids::kFormatProperties));
  });
  EXPECT_EQ(step, nullptr);  // cancelled

  step =
      MakeStep<txn::CTxnWriteCheckSumCmd>(txn::kStepWriteCheckSum, [](CWnd& dialog) { EXPECT_TRUE(PressOk(dialog)); });
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->checksumKind, 0u);
  EXPECT_EQ(step->format.GetFormat(), 1u);

  EXPECT_TRUE(Run(txn::kStepWriteCheckSum, step, [this](CWnd& dialog) {
    ASSERT_TRUE(ChooseText(dialog, ids::kCheckSumType, u"CRC_32 (32-bit)"));
    EXPECT_EQ(
        Entries(dialog, ids::kFormat),
        (std::vector<std::u16string>{u"32-bit Intel [LOlo LOhi HIlo HIhi]", u"32-bit Motorola  [HIhi HIlo LOhi LOlo]",
                                     u"DWORD from 8 ASCII Hex chars  [hh hh hh hh]", u"ASCII Integer  [+dddd]",
                                     u"2 byte packed BCD", u"ASCII Hex  Integer [hh hh hh ...]"}));
    EXPECT_EQ(SelectedText(dialog, ids::kFormat), u"32-bit Intel [LOlo LOhi HIlo HIhi]");
    ASSERT_TRUE(ChooseText(dialog, ids::kFormat, u"ASCII Integer  [+dddd]"));
    EXPECT_TRUE(Enabled(dialog, ids::kFormatProperties));
    ASSERT_TRUE(Click(dialog, ids::kFormatProperties));
    EXPECT_EQ(formatsEdited, (std::vector<DWORD>{20}));
    ASSERT_TRUE(ChooseText(dialog, ids::kFormat, u"DWORD from 8 ASCII Hex chars  [hh hh hh hh]"));
    ASSERT_TRUE(Type(dialog, ids::kStart, u"8193"));
    EXPECT_FALSE(PressOk(dialog));
    ASSERT_TRUE(Type(dialog, ids::kStart, u"2"));
    ASSERT_TRUE(Type(dialog, ids::kEnd, u"3"));
    EXPECT_TRUE(PressOk(dialog));
  }));
  EXPECT_EQ(step->checksumKind, 19u);
  EXPECT_EQ(step->format.GetFormat(), 19u);
  EXPECT_EQ(step->format.GetDataLength(), 8u);
  EXPECT_EQ(step->start, 2u);
  EXPECT_EQ(step->end, 3u);
}

TEST_F(WriteDialogsTest, TheBlockCounterBoxIsOnlyForTransactionsOfATagBlock) {
  const auto blockBox = [](bool enabled) {
    return [enabled](CWnd& dialog) {
      EXPECT_EQ(Enabled(dialog, ids::kBlockCounter), enabled);
      EXPECT_EQ(SelectedText(dialog, ids::kFormat), u"8-bit Intel  [hi]");
      EXPECT_EQ(Combo(dialog, ids::kFormat).GetCount(), 9);
      EXPECT_TRUE(PressOk(dialog));
    };
  };
  auto* ofTag = MakeStep<txn::CTxnWriteEventCounterCmd>(txn::kStepWriteEventCounter, blockBox(false));
  ASSERT_NE(ofTag, nullptr);
  EXPECT_NE(
      MakeStep<txn::CTxnWriteEventCounterCmd>(txn::kStepWriteEventCounter, blockBox(true), &blockRead->GetCommands()),
      nullptr);
  // The box keeps its stored state either way.
  ofTag->blockCounter = 1;
  EXPECT_TRUE(Run(txn::kStepWriteEventCounter, ofTag, [](CWnd& dialog) {
    EXPECT_TRUE(IsChecked(dialog, ids::kBlockCounter));
    EXPECT_TRUE(PressOk(dialog));
  }));
  EXPECT_EQ(ofTag->blockCounter, 1u);
}

TEST_F(WriteDialogsTest, SetEventCounterTakesValuesUpTo65535) {
  auto* step = MakeStep<txn::CTxnSetEventCounterCmd>(txn::kStepSetEventCounter, [](CWnd& dialog) {
    EXPECT_EQ(ControlText(dialog, ids::kCount), u"0");
    EXPECT_FALSE(Enabled(dialog, ids::kBlockCounter));
    EXPECT_EQ(dialog.GetDlgItemAs<CEdit>(static_cast<int>(ids::kCount))->GetLimitText(), 5u);
    ASSERT_TRUE(Type(dialog, ids::kCount, u"65536"));
    EXPECT_FALSE(PressOk(dialog));
    ASSERT_TRUE(Type(dialog, ids::kCount, u"65535"));
    EXPECT_TRUE(PressOk(dialog));
  });
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->value, 65535);
  EXPECT_EQ(boxes.Boxes().size(), 1u);
}

TEST_F(WriteDialogsTest, WriteDeviceIdOffersItsFormatsAndOpensAnUnknownOneAsTheFirst) {
  auto* step = static_cast<txn::CTxnWriteDeviceIdCmd*>(txn::CTxnCommand::Create(txn::kStepWriteDeviceId));
  step->format.SetFormat(6);
  ASSERT_TRUE(Steps().InsertCommand(step, 0));
  EXPECT_TRUE(Run(txn::kStepWriteDeviceId, step, [](CWnd& dialog) {
    EXPECT_EQ(Entries(dialog, ids::kFormat),
              (std::vector<std::u16string>{u"8-bit Intel  [hi]", u"BYTE from 2 ASCII Hex chars  [hh]",
                                           u"ASCII Integer  [+dddd]", u"BYTE from 2 ASCII Hex chars (LC) [hh]",
                                           u"ASCII Hex  Integer [hh hh hh ...]"}));
    EXPECT_EQ(SelectedText(dialog, ids::kFormat), u"8-bit Intel  [hi]");
    EXPECT_TRUE(PressOk(dialog));
  }));
  EXPECT_EQ(step->format.GetFormat(), 0u);
  EXPECT_EQ(step->format.GetDataLength(), 1u);
}

}  // namespace
}  // namespace nx::txnedit::steps::testing
