// Steps by kind, test steps' actions, Write String's codings, data formats, the format table
// and the text helpers.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/files/memory_file.h"
#include "tools/txnedit/model/format_table.h"
#include "tools/txnedit/model/steps.h"
#include "tools/txnedit/model/text_coding.h"

namespace nx::txn {
namespace {

// The text helpers convert in place and leave each result byte in the low half of a unit; this
// collects the first n of them. n must not exceed the string's length.
std::vector<BYTE> Units(const std::u16string& units, std::size_t n) {
  std::vector<BYTE> bytes;
  for (std::size_t i = 0; i < n; ++i) bytes.push_back(static_cast<BYTE>(units[i]));
  return bytes;
}

TEST(TxnStepTest, EveryKindIsMadeByItsNumberAndOthersAreNot) {
  // Null is the answer for a number that names no step, so a caller with a stored kind must check
  // for it.
  EXPECT_EQ(CTxnCommand::Create(0), nullptr);
  EXPECT_EQ(CTxnCommand::Create(40), nullptr);
  for (unsigned kind = kFirstStepKind; kind <= kLastStepKind; ++kind) {
    std::unique_ptr<CTxnCommand> step(CTxnCommand::Create(kind));
    ASSERT_NE(step, nullptr) << kind;
    EXPECT_EQ(step->GetKind(), kind);
    std::unique_ptr<CTxnCommand> copy(CTxnCommand::Clone(step.get()));
    ASSERT_NE(copy, nullptr) << kind;
    EXPECT_EQ(copy->GetKind(), kind);
  }
}

TEST(TxnStepTest, ATestStepStartsWithContinueAndInvalidateAndClonesItsActionsDeeply) {
  std::unique_ptr<CTxnCommand> made(CTxnCommand::Create(kStepTestCharacter));
  auto* test = static_cast<CTxnConditionalCmd*>(made.get());
  EXPECT_EQ(test->GetTrueAction()->GetKind(), kStepContinue);
  EXPECT_EQ(test->GetFalseAction()->GetKind(), kStepInvalidateTag);

  CTxnCompareBufferCmd compare;
  compare.byteCount = 7;
  compare.b.globalIndex = 9;
  compare.SetTrueAction(CTxnCommand::Create(kStepEnd));
  std::unique_ptr<CTxnCommand> clone(CTxnCommand::Clone(&compare));
  auto* copy = static_cast<CTxnCompareBufferCmd*>(clone.get());
  EXPECT_EQ(copy->byteCount, 7u);
  EXPECT_EQ(copy->b.globalIndex, 9u);
  EXPECT_EQ(copy->GetTrueAction()->GetKind(), kStepEnd);
  // Shared actions would be owned by both steps and deleted twice, so the clone needs its own.
  EXPECT_NE(copy->GetTrueAction(), compare.GetTrueAction());
  EXPECT_NE(copy->GetFalseAction(), compare.GetFalseAction());
}

TEST(TxnStepTest, StepsInsertedAtTheFrontComeOutReversedNamedByInsertion) {
  CTxnCommandTable table;
  // Each insertion at 0 pushes the earlier steps back, while the number follows the order of
  // insertion: Command_1 ends up at index 2.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(table.InsertCommand(CTxnCommand::Create(kStepTransmit), 0));
  EXPECT_EQ(CString(table.GetAt(0)->GetName()), CString(u"Command_3"));
  EXPECT_EQ(CString(table.GetAt(1)->GetName()), CString(u"Command_2"));
  EXPECT_EQ(CString(table.GetAt(2)->GetName()), CString(u"Command_1"));
  EXPECT_FALSE(table.InsertCommand(nullptr, 0));
}

TEST(TxnStepTest, WriteStringCodesItsTextByTheFirstRequestedCodingAndDecodesIt) {
  struct Case {
    TextCoding requested;
    const char16_t* text;
    std::vector<BYTE> bytes;
    TextCoding set;
  };
  // Where several codings are requested one wins: unicode beats hexFromNibbles, and only the
  // winner stays set. With unicode each unit is stored low byte first, so U+0102 becomes 02 01.
  // Packed text is folded to capitals and keeps the low six bits of each letter: abcd gives 1, 2,
  // 3, 4, or 000001 000010 000011 000100, which regroups into 04 20 C4.
  const Case cases[] = {
      {{.hexFromNibbles = 1}, u"4142", {0x41, 0x42}, {.hexFromNibbles = 1}},
      {{}, u"4142", {'4', '1', '4', '2'}, {}},
      {{.unicode = 1, .hexFromNibbles = 1}, u"A\u0102", {0x41, 0x00, 0x02, 0x01}, {.unicode = 1}},
      {{.alternatingByte = 1}, u"AB", {0x00, 'A', 0x00, 'B'}, {.alternatingByte = 1}},
      {{.packed6Bit = 1}, u"abcd", {0x04, 0x20, 0xC4}, {.packed6Bit = 1}},
  };
  for (const Case& c : cases) {
    CTxnWriteStringCmd step;
    step.SetString(c.text, c.requested);
    EXPECT_EQ(step.bytes, c.bytes) << std::string(c.text, c.text + 4);
    EXPECT_EQ(step.coding.unicode, c.set.unicode);
    EXPECT_EQ(step.coding.alternatingByte, c.set.alternatingByte);
    EXPECT_EQ(step.coding.hexFromNibbles, c.set.hexFromNibbles);
    EXPECT_EQ(step.coding.packed6Bit, c.set.packed6Bit);
  }
  CTxnWriteStringCmd packed;
  packed.SetString(u"ABCD", {.packed6Bit = 1});
  EXPECT_EQ(packed.GetString(), CString(u"ABCD"));
  CTxnWriteStringCmd hex;
  hex.SetString(u"0aff", {.hexFromNibbles = 1});
  // Decoding builds the digits anew from the bytes, as capitals, so the case typed in is lost.
  EXPECT_EQ(hex.GetString(), CString(u"0AFF"));
}

TEST(TxnStepTest, ATestStepWithThreeActionsIsSavedWithTwo) {
  CTxnTestFrameLengthCmd step;
  // Index 2 is behind the true and false actions that a new test step already has.
  ASSERT_TRUE(step.GetActions().InsertCommand(CTxnCommand::Create(kStepEnd), 2));
  CMemFile file;
  step.Save(&file, false);
  file.SeekToBegin();
  CTxnTestFrameLengthCmd loaded;
  loaded.Load(&file, false);
  EXPECT_EQ(loaded.GetActions().GetCount(), 2);
  // Saving also cuts the third action from the step in memory, not just from the record.
  EXPECT_EQ(step.GetActions().GetCount(), 2);
}

TEST(TxnFormatTest, SetFormatSetsFixedLengthsOnlyAndDefaultsFollowTheFamily) {
  CTxnDataFormat format;
  format.SetDataLength(7);
  EXPECT_EQ(format.GetDataLength(), 2u);  // code 1 is fixed
  format.SetFormat(52);
  EXPECT_EQ(format.GetDataLength(), 3u);
  // Code 20 has no fixed length: it keeps the 3 left by code 52 and then accepts 9.
  format.SetFormat(20);
  EXPECT_EQ(format.GetDataLength(), 3u);
  format.SetDataLength(9);
  EXPECT_EQ(format.GetDataLength(), 9u);
  format.SetFormat(65);
  EXPECT_EQ(format.GetDataLength(), 9u);

  struct Case {
    DWORD code;
    DWORD length;
    std::array<LONG, 8> options;
  };
  const Case cases[] = {
      {58, 12, {0, 0, 47, 58, 32, -1, -1, -1}}, {21, 1, {0, 1, 1, 1, -2, 0, -1, -1}},
      {65, 2, {1, 1, 1, -2, -1, -1, -1, -1}},   {32, 1, {0, 1, 0, -1, -1, -1, -1, -1}},
      {5, 4, {-1, -1, -1, -1, -1, -1, -1, -1}},
  };
  for (const Case& c : cases) {
    CTxnDataFormat f;
    f.SetFormatAndDefaults(c.code);
    EXPECT_EQ(f.GetDataLength(), c.length) << c.code;
    for (int i = 0; i < 8; ++i) EXPECT_EQ(f.GetOption(i), c.options[static_cast<std::size_t>(i)]) << c.code << " " << i;
  }
}

TEST(TxnFormatTest, TheFormatTableRefusesARepeatedCharacterOrMultiplier) {
  CTxnFormatTable table;
  auto* k = new CTxnFormatItem;
  k->SetFormatCharacter('K');
  k->SetMultiplier(0, 3);
  ASSERT_TRUE(table.AddItem(k));
  // The name is made from the character's code as three decimal digits: K is 75, hence 075.
  EXPECT_EQ(CString(k->GetName()), CString(u"FMTITEM_075"));
  // Refused items stay with the caller, so they can live on the stack, while accepted ones are
  // owned by the table and come from new.
  CTxnFormatItem sameCharacter;
  sameCharacter.SetFormatCharacter('K');
  sameCharacter.SetMultiplier(0, 6);
  EXPECT_FALSE(table.AddItem(&sameCharacter));
  CTxnFormatItem sameMultiplier;
  sameMultiplier.SetFormatCharacter('M');
  sameMultiplier.SetMultiplier(0, 3);
  EXPECT_FALSE(table.AddItem(&sameMultiplier));
  auto* m = new CTxnFormatItem;
  m->SetFormatCharacter('M');
  // The value 3 is taken at index 0 only; at index 1 it is free, so the item is accepted.
  m->SetMultiplier(1, 3);
  EXPECT_TRUE(table.AddItem(m));

  CTxnFormatTable copy(table);
  ASSERT_EQ(copy.GetCount(), 2);
  // The copy has its own items; otherwise both tables would delete the same ones.
  EXPECT_NE(copy.GetAt(0), table.GetAt(0));
}

TEST(TxnFormatTest, HexAndPacked6BitHelpers) {
  std::u16string hex = u"0AFF";
  ASSERT_TRUE(HexTextToBytes(hex.data(), hex.size()));
  EXPECT_EQ(Units(hex, 2), (std::vector<BYTE>{0x0A, 0xFF}));
  std::u16string odd = u"0AF";
  EXPECT_FALSE(HexTextToBytes(odd.data(), odd.size()));
  std::u16string lower = u"af";  // not folded: 'a' counts as a letter by its 0x40 bit
  ASSERT_TRUE(HexTextToBytes(lower.data(), 2));
  EXPECT_EQ(static_cast<BYTE>(lower[0]), 0xAF);
  WCHAR high = 0, low = 0;
  ByteToHexChars(0xAF, high, low, true);
  EXPECT_EQ(high, u'a');
  EXPECT_EQ(low, u'f');

  std::u16string text = u"ABCD";
  ASSERT_TRUE(Packed6BitTextToBytes(text.data(), 4));
  EXPECT_EQ(Units(text, 3), (std::vector<BYTE>{0x04, 0x20, 0xC4}));
  // Three bytes grow into four characters in the same buffer, so it needs four units though the
  // count passed is 3.
  std::u16string back(4, u'\0');
  back[0] = 0x04;
  back[1] = 0x20;
  back[2] = 0xC4;
  ASSERT_TRUE(BytesToPacked6BitText(back.data(), 3));
  EXPECT_EQ(back, u"ABCD");
  // The literal is split because a hex escape takes every hex digit after it: in one piece, \x7fD
  // would be a single character.
  std::u16string outside =
      u"AB\x7f"
      "D";
  EXPECT_FALSE(Packed6BitTextToBytes(outside.data(), 4));
  std::u16string three = u"ABC";
  // Four characters pack into three bytes, so a count that is not a multiple of four is refused.
  EXPECT_FALSE(Packed6BitTextToBytes(three.data(), 3));
}

// The same conversions over a byte buffer, as the driver holds its frames.
TEST(TxnFormatTest, HexAndPacked6BitHelpersOverBytes) {
  std::vector<BYTE> hex{'0', 'A', 'f', 'f'};
  ASSERT_TRUE(HexTextToBytes(hex.data(), hex.size()));
  EXPECT_EQ(std::vector<BYTE>(hex.begin(), hex.begin() + 2), (std::vector<BYTE>{0x0A, 0xFF}));
  EXPECT_FALSE(HexTextToBytes(hex.data(), 3));

  // Letters of either case pack alike, so unpacking returns all four as capitals.
  std::vector<BYTE> text{'a', 'B', 'c', 'D'};
  ASSERT_TRUE(Packed6BitTextToBytes(text.data(), 4));
  EXPECT_EQ(std::vector<BYTE>(text.begin(), text.begin() + 3), (std::vector<BYTE>{0x04, 0x20, 0xC4}));
  ASSERT_TRUE(BytesToPacked6BitText(text.data(), 3));
  EXPECT_EQ(text, (std::vector<BYTE>{'A', 'B', 'C', 'D'}));
  std::vector<BYTE> outside{'A', 'B', 0x7F, 'D'};
  EXPECT_FALSE(Packed6BitTextToBytes(outside.data(), 4));
  // Unpacking needs whole groups of three bytes; two are refused.
  EXPECT_FALSE(BytesToPacked6BitText(outside.data(), 2));
}

}  // namespace
}  // namespace nx::txn
