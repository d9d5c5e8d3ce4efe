/*
 * Builds symbol, handle and template replies byte by byte and checks what the upload parsers make
 * of them. Small helpers append little-endian fields to a byte vector, and the tests join the
 * records into whole replies. The parse results gather in an UploadState, so a later call on the
 * same state continues from the earlier ones. The tests rely on this for paged handles and for
 * templates, whose attributes are parsed before their members.
 */
#include "drivers/ab_pccc/cipnet/upload/upload_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nx::cipnet {
namespace {

using Bytes = std::vector<std::uint8_t>;

void U16(Bytes& out, std::uint16_t v) { out.insert(out.end(), {std::uint8_t(v), std::uint8_t(v >> 8)}); }
void U32(Bytes& out, std::uint32_t v) {
  U16(out, std::uint16_t(v));
  U16(out, std::uint16_t(v >> 16));
}

// A record is 22 fixed bytes followed by the name: instance (4), type word (2), a zero word (2),
// three dimensions (12) and name length (2).
Bytes SymbolRecord(std::uint32_t instance, std::uint16_t typeWord, std::string_view name, std::uint32_t d1 = 0) {
  Bytes out;
  U32(out, instance);
  U16(out, typeWord);
  U16(out, 0);
  U32(out, d1);
  U32(out, 0);
  U32(out, 0);
  U16(out, static_cast<std::uint16_t>(name.size()));
  out.insert(out.end(), name.begin(), name.end());
  return out;
}

Bytes Joined(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// The result is 16 bytes long, which is why a reply of 15 bytes is refused further down.
Bytes TemplateAttributes(std::uint16_t members, std::uint32_t words, std::uint32_t size) {
  Bytes out;
  U16(out, 4);
  U16(out, members);
  U16(out, 0);
  U32(out, words);
  U32(out, size);
  U16(out, 0);
  return out;
}

Bytes MemberRecord(std::uint16_t information, std::uint16_t typeWord, std::uint32_t offset) {
  Bytes out;
  U16(out, information);
  U16(out, typeWord);
  U32(out, offset);
  return out;
}

Bytes Names(std::initializer_list<std::string_view> names) {
  Bytes out;
  for (std::string_view name : names) {
    out.insert(out.end(), name.begin(), name.end());
    out.push_back(0);
  }
  return out;
}

TEST(UploadRecords, ControllerSymbolsAndPrograms) {
  UploadState state;
  // "Map:Local" must add neither a program nor a symbol, and the second "Counter" must add
  // nothing, yet its instance 13 still counts as the last one seen.
  const Bytes reply = Joined({SymbolRecord(5, 0x1068, "Program:MainProgram"), SymbolRecord(7, 0x1069, "Map:Local"),
                              SymbolRecord(9, 0xC4, "Counter"), SymbolRecord(11, 0xD3, "Bits", 40),
                              SymbolRecord(12, 0xD3, "Bit", 1), SymbolRecord(13, 0xC4, "Counter")});
  const SymbolPage page = ParseSymbolRecords(state, reply);
  EXPECT_EQ(page.fault, UploadFault::None);
  EXPECT_EQ(page.lastInstance, 13);
  EXPECT_EQ(state.programCount, 1u);
  ASSERT_NE(state.programs[0], nullptr);
  EXPECT_EQ(state.programs[0]->name, u"MainProgram");
  EXPECT_EQ(state.programs[0]->symbolInstance, 5);
  // Two bytes of segment type and length, the 19 characters of "Program:MainProgram", and one pad
  // byte to reach an even length.
  EXPECT_EQ(state.programs[0]->programSegment.size(), 2u + 19u + 1u);
  ASSERT_EQ(state.controller.symbols.size(), 3u) << "a name is added once";
  EXPECT_EQ(state.controller.symbols[0].name, u"Counter");
  // Type 0xD3 counts 32-bit words of BOOLs, so 40 words become 1280 elements, and 1 word becomes
  // 32.
  EXPECT_EQ(state.controller.symbols[1].dimensions[0], 1280u);
  EXPECT_EQ(state.controller.symbols[2].dimensions[0], 32u);

  // A record cut by the reply's end is left for nothing; an invalid one stops the page.
  Bytes cut = SymbolRecord(20, 0xC4, "Cut");
  // The length field still says 3 while only two name bytes remain, so the record is incomplete
  // and no instance is reported.
  cut.pop_back();
  EXPECT_EQ(ParseSymbolRecords(state, cut).lastInstance, 0);
  EXPECT_EQ(ParseSymbolRecords(state, SymbolRecord(21, 0, "NoType")).fault, UploadFault::InvalidSymbol);
}

TEST(UploadRecords, ProgramsAndHandlesPastTheirSlotsEndTheUpload) {
  UploadState state;
  Bytes programs;
  for (int i = 1; i <= 600; ++i) {
    const Bytes record = SymbolRecord(i, 0x1068, "Program:P" + std::to_string(i));
    programs.insert(programs.end(), record.begin(), record.end());
  }
  EXPECT_EQ(ParseSymbolRecords(state, programs).fault, UploadFault::TooManyPrograms);
  // The programs that fit are kept: the fault comes with all slots filled, not with an emptied
  // state.
  EXPECT_EQ(state.programCount, kUploadPrograms);

  Bytes handles;
  // Handle entries are 32 bits wide, but only the low 16 bits are the handle; the high word set
  // here must not matter to the count.
  for (int i = 1; i <= 600; ++i) U32(handles, 0x10000 | i);
  EXPECT_EQ(ParseProgramHandles(state, handles).fault, UploadFault::TooManyHandles);

  UploadState paged;
  Bytes first;
  for (std::uint32_t h : {3u, 4u, 5u}) U32(first, h);
  EXPECT_EQ(ParseProgramHandles(paged, first).lastHandle, 5);
  EXPECT_EQ(paged.handleIndex, 2u) << "the last entry is read again with the next page";
  Bytes second;
  // The second page starts with 5 again. It lands in slot 2, where the first page left the index,
  // so 5 is stored once and 6 follows in slot 3.
  for (std::uint32_t h : {5u, 6u}) U32(second, h);
  ParseProgramHandles(paged, second);
  EXPECT_EQ((std::vector<std::uint16_t>(paged.handles.begin(), paged.handles.begin() + 4)),
            (std::vector<std::uint16_t>{3, 4, 5, 6}));
  // Values share their index with the handles, so the lookup returns the slot, and nullopt for a
  // value no slot holds.
  paged.handleValues[2] = 77;
  EXPECT_EQ(paged.FindHandleValue(77), 2u);
  EXPECT_EQ(paged.FindHandleValue(78), std::nullopt);
}

TEST(UploadRecords, TemplatesKeepTheirNamedMembers) {
  UploadState state;
  // The low 12 bits identify the template: 0x8123 is found again as type code 0x123.
  state.currentTemplateWord = 0x8123;
  EXPECT_EQ(ParseTemplateAttributes(state, TemplateAttributes(3, 30, 12)), UploadFault::None);
  // 30 words are 120 bytes, and the count to read is 20 less.
  EXPECT_EQ(state.templateReadCount, 100u) << "30 words";
  const Bytes definition = Joined({MemberRecord(0, 0xC4, 0), MemberRecord(0, 0xC2, 4), MemberRecord(5, 0xC1, 4),
                                   Names({"Tank_T;n", "Value", "ZZZZZZZZZZValue3", "__pad"})});
  // In two fragments: the second begins inside a name.
  const std::size_t split = 3 * 8 + 12;
  // The cut at byte 36 falls after "Val": 24 bytes of member records, 9 of "Tank_T;n" with its
  // terminator, then 3. The parser reports 33 bytes consumed, and the caller must present the rest
  // again from there.
  const std::size_t consumed = ParseTemplateMembers(state, std::span(definition).first(split));
  EXPECT_EQ(consumed, 3u * 8u + 9u) << "the template name, not the cut member name";
  EXPECT_EQ(ParseTemplateMembers(state, std::span(definition).subspan(consumed)), definition.size() - consumed);
  const LogixDataType* type = state.dataTypes.FindTypeByCode(0x123);
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->Name(), u"Tank_T");
  EXPECT_EQ(type->Size(), 12u);
  // Three members are defined, but those named with the Z run and with leading underscores are
  // left out, and the type name ends at the semicolon.
  ASSERT_EQ(type->MemberCount(), 1u);
  EXPECT_NE(type->FindMember(u"Value"), nullptr);

  // A member of a structure not known yet makes a type whose template is read later.
  UploadState outer;
  outer.currentTemplateWord = 0x8200;
  ASSERT_EQ(ParseTemplateAttributes(outer, TemplateAttributes(1, 10, 4)), UploadFault::None);
  ParseTemplateMembers(outer, Joined({MemberRecord(0, 0x8300, 0), Names({"Outer", "Inner"})}));
  // The unknown structure 0x300 is entered as a type with the provisional name "0", and the member
  // already points to that same object.
  ASSERT_NE(outer.dataTypes.FindType(u"0"), nullptr);
  EXPECT_TRUE(outer.templates.Contains(0x300));
  EXPECT_EQ(outer.dataTypes.FindTypeByCode(0x200)->FindMember(u"Inner")->type, outer.dataTypes.FindType(u"0"));

  // Definitions too small for their size or members are refused.
  EXPECT_EQ(ParseTemplateAttributes(outer, TemplateAttributes(1, 4, 4)), UploadFault::BadTemplate);
  // 60000 member records of 8 bytes each cannot fit in a definition of 10 words, which is 40
  // bytes.
  EXPECT_EQ(ParseTemplateAttributes(outer, TemplateAttributes(60000, 10, 4)), UploadFault::BadTemplate);
  EXPECT_EQ(ParseTemplateAttributes(outer, Bytes(15)), UploadFault::BadTemplate);
}

}  // namespace
}  // namespace nx::cipnet
