/*
 * Checks the binary form of the macro lists. Lists are written to a memory file, or laid out there
 * by hand, and read again from the start; the caller gives the version of the lists, while each
 * record carries its own. A load that fails throws an int and has to leave the caller's lists as
 * they were.
 */
#include "drivers/ti505/hiunet/macro_records.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "common/tables/record_fields.h"
#include "platform/files/memory_file.h"

namespace nx::ti505 {
namespace {

namespace records = tables::records;

void WriteDwords(CMemFile& file, std::initializer_list<DWORD> values) {
  for (const DWORD value : values) records::Write<DWORD>(&file, value);
}

TiwayMacroLists Sample() {
  TiwayMacroLists lists;
  lists.reads = {{.number = 1, .secondary = 3, .start = 10, .end = 19, .sourceId = 4, .count = 10},
                 {.number = 4, .start = 1, .end = 32, .count = 32, .addressType = 10, .flags = 0x50}};
  lists.links = {{.number = 2, .trigger = 1, .start = 100, .end = 109, .sourceId = 4, .count = 10, .flags = 0x20}};
  return lists;
}

TEST(TiwayMacroRecords, RoundTripOfBothLists) {
  CMemFile file;
  WriteTiwayMacroLists(&file, Sample());
  // Each list is a 4-byte count followed by 46-byte records: two read macros make 96 bytes and one
  // link 50, 146 in all.
  EXPECT_EQ(file.GetLength(), 4 + 2 * 46 + 4 + 46u);
  file.SeekToBegin();
  TiwayMacroLists loaded;
  ReadTiwayMacroLists(&file, kTiwayMacroListVersion, loaded);
  EXPECT_TRUE(SameMacroLists(loaded, Sample()));
}

TEST(TiwayMacroRecords, OlderRecordsAndLists) {
  CMemFile file;
  // A version-0 list of one version-0 macro (no trigger, no reserved byte) and one version-1
  // macro (no reserved byte); the list holds no link macros.
  WriteDwords(file, {2, 0, 7, 2, 5, 6, 9, 2, 500, 1, 1});
  records::Write<BYTE>(&file, 0xC0);
  WriteDwords(file, {1, 8, 0xFFFFFFFF, 1, 1, 16, 1, 16, 1000, 10, 1});
  records::Write<BYTE>(&file, 0x40);
  file.SeekToBegin();
  TiwayMacroLists loaded;
  ReadTiwayMacroLists(&file, 0, loaded);
  ASSERT_EQ(loaded.reads.size(), 2u);
  EXPECT_TRUE(loaded.links.empty());
  EXPECT_EQ(loaded.reads[0].number, 7u);
  EXPECT_TRUE(loaded.reads[0].IsRead());
  EXPECT_EQ(loaded.reads[0].end, 6u);
  EXPECT_EQ(loaded.reads[0].addressType, 1u);
  EXPECT_EQ(loaded.reads[0].flags, 0xC0);
  EXPECT_EQ(loaded.reads[1].addressType, 10u);
  EXPECT_EQ(loaded.reads[1].flags, 0x40);
  // Ending exactly here shows that no link count was looked for after the read macros.
  EXPECT_EQ(file.GetPosition(), file.GetLength());
}

TEST(TiwayMacroRecords, BadRecordsFailTheLoadAndKeepTheLists) {
  struct Case {
    const char* name;
    std::initializer_list<DWORD> words;
  };
  const Case cases[] = {
      {"a short record", {1, 2, 1}},
      {"255 read macros", {255}},
      {"254 read macros and a link beyond them", {0}},  // filled below
      {"a memory type outside the table", {1, 2, 1, 0xFFFFFFFF, 1, 1, 1, 1, 0, 0, 89, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMemFile file;
    WriteDwords(file, c.words);
    // This row is picked by its name, so renaming it would leave just the placeholder 0 to be
    // loaded. Its bytes come from the writer, so the records are complete and the failure is not
    // that of a short read.
    if (std::string_view(c.name).starts_with("254")) {
      CMemFile full;
      TiwayMacroLists lists;
      lists.reads.assign(kMaxMacros, {.number = 1});
      lists.links = {{.number = 2, .trigger = 1}};
      WriteTiwayMacroLists(&full, lists);
      file.SetLength(0);
      const std::vector<BYTE> bytes = full.Detach();
      file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    } else {
      // With these two bytes, the flags and the reserved one, the last row's record is a full 46
      // bytes: eleven 4-byte fields and 2.
      records::Write<BYTE>(&file, 0xC0);
      records::Write<BYTE>(&file, 0);
    }
    file.SeekToBegin();
    // The lists start out filled so that a load which cleared or partly replaced them before
    // failing would show in the comparison.
    TiwayMacroLists kept = Sample();
    EXPECT_THROW(ReadTiwayMacroLists(&file, kTiwayMacroListVersion, kept), int);
    EXPECT_TRUE(SameMacroLists(kept, Sample()));
  }
}

}  // namespace
}  // namespace nx::ti505
