// The Read Response and Update Tag dialogs: defaults, the frame type and length format rules,
// the stop characters, the refusals, and the tag list by what holds the transaction.
#include <gtest/gtest.h>

#include "tools/txnedit/dialogs/steps/step_texts.h"
#include "tools/txnedit/dialogs/steps/tests/step_dialog_test_support.h"

namespace nx::txnedit::steps::testing {
namespace {

using ReadUpdateDialogsTest = StepDialogTest;

TEST_F(ReadUpdateDialogsTest, ANewReadResponseOpensWithItsDefaultsAndTheKnownLengthFields) {
  auto* step = MakeStep<txn::CTxnReadResponseCmd>(txn::kStepReadResponse, [](CWnd& dialog) {
    EXPECT_EQ(SelectedText(dialog, ids::kChoice), u"Frame has known length");
    EXPECT_EQ(ControlText(dialog, ids::kGroupFirst + 2), u"Frame contains data length field");
    EXPECT_EQ(ControlText(dialog, ids::kCount), u"1");
    EXPECT_TRUE(IsChecked(dialog, ids::kFlag));
    EXPECT_TRUE(IsChecked(dialog, ids::kSecondFlag));
    EXPECT_EQ(ControlText(dialog, ids::kPosition), u"1");
    EXPECT_EQ(ControlText(dialog, ids::kStringLength), u"1");
    EXPECT_EQ(ControlText(dialog, ids::kSecondPosition), u"1");
    EXPECT_EQ(ControlText(dialog, ids::kTrailingBytes), u"0");
    EXPECT_EQ(SelectedText(dialog, ids::kSecondChoice), u"8-bit Intel  [hi]");
    EXPECT_EQ(List(dialog, ids::kAsciiList).GetCount(), 256);
    EXPECT_TRUE(Enabled(dialog, ids::kCount));
    for (UINT id : {ids::kAsciiList, ids::kAddCharacter, ids::kChosenList, ids::kPosition, ids::kSecondChoice,
                    ids::kSecondPosition, ids::kTrailingBytes, ids::kStringLength})
      EXPECT_FALSE(Enabled(dialog, id)) << id;
    ASSERT_TRUE(user::ChooseItem(dialog, static_cast<int>(ids::kChoice), 2));
    EXPECT_FALSE(Enabled(dialog, ids::kCount));
    EXPECT_TRUE(Enabled(dialog, ids::kTrailingBytes));
    ASSERT_TRUE(user::ChooseItem(dialog, static_cast<int>(ids::kChoice), 0));
    EXPECT_TRUE(PressOk(dialog));
  });
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->frameType, 0u);
  EXPECT_EQ(step->numberOfBytes, 1u);
  EXPECT_EQ(step->lengthFieldPosition, 0u);
  EXPECT_EQ(step->dataStartPosition, 0u);
  EXPECT_EQ(step->lengthFieldStringLength, 1u);
}

TEST_F(ReadUpdateDialogsTest, EachFrameTypeNeedsWhatItEndsBy) {
  struct Case {
    int frameType;
    const char16_t* bytes;
    const char16_t* refusal;  // null: taken
  };
  const Case cases[] = {
      {0, u"0", u"Must enter a non-zero number of bytes."},
      {1, u"5", u"Must enter stop characters."},
      {2, u"0", nullptr},  // the number of bytes is not this type's
      {0, u"8193", u""},   // a range message, whatever the type
      {2, u"8193", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frameType);
    const std::size_t before = boxes.Boxes().size();
    auto* step = MakeStep<txn::CTxnReadResponseCmd>(txn::kStepReadResponse, [&](CWnd& dialog) {
      ASSERT_TRUE(Type(dialog, ids::kCount, c.bytes));
      ASSERT_TRUE(user::ChooseItem(dialog, static_cast<int>(ids::kChoice), c.frameType));
      EXPECT_EQ(PressOk(dialog), c.refusal == nullptr);
    });
    EXPECT_EQ(step != nullptr, c.refusal == nullptr);
    if (c.refusal == nullptr) continue;
    ASSERT_EQ(boxes.Boxes().size(), before + 1);
    if (*c.refusal != u'\0') {
      EXPECT_EQ(boxes.Boxes().back().text, c.refusal);
      EXPECT_EQ(boxes.Boxes().back().style & MB_ICONMASK, MB_ICONEXCLAMATION);
    }
  }
}

TEST_F(ReadUpdateDialogsTest, TheLengthFormatSetsOrFreesTheStringLength) {
  auto* step = MakeStep<txn::CTxnReadResponseCmd>(txn::kStepReadResponse, [](CWnd& dialog) {
    ASSERT_TRUE(user::ChooseItem(dialog, static_cast<int>(ids::kChoice), 2));
    ASSERT_TRUE(ChooseText(dialog, ids::kSecondChoice, u"WORD from 4 ASCII Hex chars  [hh hh]"));
    EXPECT_EQ(ControlText(dialog, ids::kStringLength), u"4");
    EXPECT_FALSE(Enabled(dialog, ids::kStringLength));
    ASSERT_TRUE(ChooseText(dialog, ids::kSecondChoice, u"ASCII Integer  [+dddd]"));
    EXPECT_TRUE(Enabled(dialog, ids::kStringLength));
    ASSERT_TRUE(Type(dialog, ids::kStringLength, u"6"));
    ASSERT_TRUE(Type(dialog, ids::kPosition, u"3"));
    // Another frame type leaves the string length to the format.
    ASSERT_TRUE(user::ChooseItem(dialog, static_cast<int>(ids::kChoice), 0));
    EXPECT_TRUE(Enabled(dialog, ids::kStringLength));
    EXPECT_EQ(ControlText(dialog, ids::kStringLength), u"6");
    EXPECT_TRUE(PressOk(dialog));
  });
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->lengthFieldFormat, 20u);
  EXPECT_EQ(step->lengthFieldStringLength, 6u);
  EXPECT_EQ(step->lengthFieldPosition, 2u);
  // A stored format that is not offered opens as the first one.
  step->lengthFieldFormat = 6;
  EXPECT_TRUE(Run(txn::kStepReadResponse, step, [](CWnd& dialog) {
    EXPECT_EQ(SelectedText(dialog, ids::kSecondChoice), u"8-bit Intel  [hi]");
    EXPECT_TRUE(PressOk(dialog));
  }));
  EXPECT_EQ(step->lengthFieldFormat, 0u);
  EXPECT_EQ(step->lengthFieldStringLength, 1u);
}

TEST_F(ReadUpdateDialogsTest, StopCharactersAreAddedInOrderAndRemovedByPosition) {
  auto* step = MakeStep<txn::CTxnReadResponseCmd>(txn::kStepReadResponse, [this](CWnd& dialog) {
    ASSERT_TRUE(user::ChooseItem(dialog, static_cast<int>(ids::kChoice), 1));
    ASSERT_TRUE(Click(dialog, ids::kRemoveCharacter));
    EXPECT_EQ(BoxTexts(), (std::vector<std::u16string>{u"No item selected."}));
    EXPECT_EQ(boxes.Boxes().back().style & MB_ICONMASK, MB_ICONEXCLAMATION);
    ASSERT_TRUE(user::ChooseItem(dialog, static_cast<int>(ids::kAsciiList), 13));
    ASSERT_TRUE(Click(dialog, ids::kAddCharacter));
    ASSERT_TRUE(user::ChooseItem(dialog, static_cast<int>(ids::kAsciiList), 10));
    ASSERT_TRUE(Click(dialog, ids::kAddCharacter));
    EXPECT_EQ(Entries<CListBox>(dialog, ids::kChosenList),
              (std::vector<std::u16string>{u"013   0x0D   ^M   <CR>", u"010   0x0A   ^J   <LF>"}));
    ASSERT_TRUE(user::ChooseItem(dialog, static_cast<int>(ids::kChosenList), 0));
    ASSERT_TRUE(Click(dialog, ids::kRemoveCharacter));
    EXPECT_EQ(Entries<CListBox>(dialog, ids::kChosenList), (std::vector<std::u16string>{u"010   0x0A   ^J   <LF>"}));
    EXPECT_TRUE(PressOk(dialog));
  });
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->frameType, 1u);
  EXPECT_EQ(step->stopCharacters, (std::vector<BYTE>{10}));
  // The same character may stand more than once.
  EXPECT_TRUE(Run(txn::kStepReadResponse, step, [](CWnd& dialog) {
    EXPECT_EQ(List(dialog, ids::kChosenList).GetCount(), 1);
    ASSERT_TRUE(user::ChooseItem(dialog, static_cast<int>(ids::kAsciiList), 10));
    ASSERT_TRUE(Click(dialog, ids::kAddCharacter));
    EXPECT_TRUE(PressOk(dialog));
  }));
  EXPECT_EQ(step->stopCharacters, (std::vector<BYTE>{10, 10}));
}

TEST_F(ReadUpdateDialogsTest, UpdateTagOffersTheTagOrTheBlocksTags) {
  auto* ofTag = MakeStep<txn::CTxnUpdateTagCmd>(txn::kStepUpdateTag, [](CWnd& dialog) {
    EXPECT_EQ(Entries(dialog, ids::kChoice), (std::vector<std::u16string>{u"Level"}));
    EXPECT_EQ(SelectedText(dialog, ids::kChoice), u"Level");
    EXPECT_FALSE(Enabled(dialog, ids::kChoice));
    EXPECT_TRUE(IsChecked(dialog, ids::kBufferOption + txn::kBufferRead));
    EXPECT_EQ(ControlText(dialog, ids::kPosition), u"1");
    EXPECT_TRUE(PressOk(dialog));
  });
  ASSERT_NE(ofTag, nullptr);
  EXPECT_EQ(Text(ofTag->tagName), u"Level");

  auto* ofBlock = MakeStep<txn::CTxnUpdateTagCmd>(
      txn::kStepUpdateTag,
      [](CWnd& dialog) {
        EXPECT_EQ(Entries(dialog, ids::kChoice), (std::vector<std::u16string>{u"Flow", u"Pressure", u"Speed"}));
        EXPECT_TRUE(Enabled(dialog, ids::kChoice));
        ASSERT_TRUE(user::ChooseItem(dialog, static_cast<int>(ids::kChoice), 1));
        ASSERT_TRUE(Type(dialog, ids::kPosition, u"7"));
        ASSERT_TRUE(Click(dialog, ids::kBufferOption + txn::kBufferEventCounter));
        EXPECT_FALSE(Enabled(dialog, ids::kPosition));
        EXPECT_FALSE(Enabled(dialog, ids::kPositionSpin));
        EXPECT_FALSE(Enabled(dialog, ids::kFlag));
        ASSERT_TRUE(Click(dialog, ids::kBufferOption + txn::kBufferRolling));
        EXPECT_TRUE(Enabled(dialog, ids::kPosition));
        ASSERT_TRUE(Click(dialog, ids::kFlag));
        EXPECT_FALSE(Enabled(dialog, ids::kPosition));
        ASSERT_TRUE(Click(dialog, ids::kFlag));
        ASSERT_TRUE(Click(dialog, ids::kBufferOption + txn::kBufferEventCounter));
        EXPECT_TRUE(PressOk(dialog));
      },
      &blockRead->GetCommands());
  ASSERT_NE(ofBlock, nullptr);
  EXPECT_EQ(Text(ofBlock->tagName), u"Pressure");
  EXPECT_EQ(ofBlock->source.kind, txn::kBufferEventCounter);
  EXPECT_EQ(ofBlock->dataStartByte, 6u);
  EXPECT_EQ(ofBlock->fromCurrentPointer, 0u);

  // A name the list does not hold selects nothing, and OK takes the first tag.
  ofBlock->tagName = u"Gone";
  EXPECT_TRUE(Run(
      txn::kStepUpdateTag, ofBlock,
      [](CWnd& dialog) {
        EXPECT_EQ(SelectedText(dialog, ids::kChoice), u"(none)");
        EXPECT_TRUE(PressOk(dialog));
      },
      &blockRead->GetCommands()));
  EXPECT_EQ(Text(ofBlock->tagName), u"Flow");
}

}  // namespace
}  // namespace nx::txnedit::steps::testing
