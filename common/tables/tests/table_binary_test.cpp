#include <gtest/gtest.h>

#include <string>

#include "common/tables/table.h"
#include "common/tables/tests/memory_bytes.h"
#include "common/tables/tests/test_records.h"
#include "platform/files/file.h"
#include "tests/support/temp_folder.h"

namespace {

// The record "Ab" of TestRecord: head (reserved, type 3, version 7, selected), name, value.
Bytes RecordAb(bool selected, const std::string& value) {
  return Hex("00 00 03 00 07 00") + Hex(selected ? "01" : "00") + Hex("02 00 00 00 41 00 62 00") + Hex(value);
}

// Table framing: reserved, table version 0, count, selected index.
Bytes Framing(const std::string& count, const std::string& selected) {
  return Hex("00 00 00 00") + Hex(count) + Hex(selected);
}

Bytes TwoRecordTable() {
  return Framing("02 00 00 00", "01 00 00 00") + RecordAb(false, "05 00 00 00") +
         Hex("00 00 03 00 07 00 01 01 00 00 00 7A 00 06 00 00 00");
}

TEST(RecordBinaryTest, HeadIsWrittenFieldByField) {
  TestRecord record(u"Ab");
  record.SetSelected(true);
  record.m_value = 0x01020304;
  EXPECT_EQ(Written([&](CFile* f) { record.Save(f, false); }), RecordAb(true, "04 03 02 01"));

  TestRecord empty(u"");
  EXPECT_EQ(Written([&](CFile* f) { empty.CTableObj::Save(f, false); }), Hex("00 00 03 00 07 00 00 00 00 00 00"));
}

TEST(RecordBinaryTest, LoadTakesVersionSelectionAndName) {
  TestRecord record;
  MemoryOf file(Hex("FF FF 03 00 0C 00 03") + Hex("01 00 00 00 51 00") + Hex("09 00 00 00"));
  EXPECT_EQ(record.Load(file, false), 1);
  EXPECT_EQ(record.GetType(), kRecordTag);
  EXPECT_EQ(record.GetVersion(), 12) << "the stored version tells derived loads the format";
  EXPECT_TRUE(record.IsSelected()) << "bit 0 of the selected byte";
  EXPECT_EQ(std::u16string(record.GetName()), u"Q");
  EXPECT_EQ(record.m_value, 9u);
}

// Records are cast by their type: a head that names another kind of record fails the load
// and leaves the record the kind it is.
TEST(RecordBinaryTest, AHeadOfAnotherRecordTypeFailsTheLoad) {
  for (const char* type : {"00 00", "01 00", "02 00", "FF FF"}) {
    TestRecord record;
    MemoryOf file(Hex("00 00") + Hex(type) + Hex("07 00 00") + Hex("01 00 00 00 51 00") + Hex("09 00 00 00"));
    EXPECT_THROW(record.Load(file, false), int) << type;
    EXPECT_EQ(record.GetType(), kRecordTag) << type;
  }
  TestTable table;
  MemoryOf file(Framing("01 00 00 00", "FF FF FF FF") + Hex("00 00 02 00 07 00 00 01 00 00 00 7A 00 01 00 00 00"));
  EXPECT_EQ(table.Load(file), 0);
  EXPECT_EQ(table.GetCount(), 0);
}

TEST(TableBinaryTest, FramingAndRecordsAreWrittenInTableOrder) {
  TestTable table;
  auto* z = new TestRecord(u"z");
  z->m_value = 6;
  z->SetSelected(true);
  auto* ab = new TestRecord(u"Ab");
  ab->m_value = 5;
  table.Add(z);
  table.Add(ab);
  table.SetSelectedRecord(1);
  EXPECT_EQ(Written([&](CFile* f) { EXPECT_EQ(table.Save(f), 1); }), TwoRecordTable());
  EXPECT_FALSE(table.IsModified());
}

TEST(TableBinaryTest, RoundTripGivesTheSameBytesAndKeepsTheStoredOrder) {
  // Stored out of order: binary loads place records as stored, without sorting.
  const Bytes stored = Framing("02 00 00 00", "00 00 00 00") +
                       Hex("00 00 03 00 07 00 00 01 00 00 00 7A 00 01 00 00 00") + RecordAb(true, "02 00 00 00");
  TestTable table;
  MemoryOf file(stored);
  ASSERT_EQ(table.Load(file), 1);
  ASSERT_EQ(table.GetCount(), 2);
  EXPECT_EQ(std::u16string(table.GetAt(0)->GetName()), u"z");
  EXPECT_EQ(table.GetSelectedRecord(), table.GetAt(0));
  EXPECT_TRUE(table.GetAt(1)->IsSelected());
  EXPECT_EQ(table.GetAt(1)->GetTable(), &table);
  EXPECT_EQ(Written([&](CFile* f) { table.Save(f); }), stored);
}

TEST(TableBinaryTest, ADiskFileLoadsUnmodifiedAndLeavesTheOwnerAlone) {
  TempFolder dir;
  const std::u16string path = dir.Wide("project.bin");
  {
    TestTable table;
    table.Add(new TestRecord(u"Ab"));
    CFile out(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    EXPECT_EQ(table.Save(&out), 1);
    EXPECT_FALSE(table.GetAt(0)->IsModified()) << "saving to disk clears the record";
  }
  TestRecord owner(u"Device1");
  owner.SetModified(false);
  CFile in(path.c_str(), CFile::modeRead);
  ASSERT_EQ(owner.Children().Load(&in), 1);
  EXPECT_EQ(std::u16string(owner.Children().GetAt(0)->GetName()), u"Ab");
  EXPECT_FALSE(owner.Children().IsModified());
  EXPECT_FALSE(owner.IsModified()) << "a table being loaded does not become modified";
}

TEST(TableBinaryTest, AMemoryFileRenamesThroughSetNameAndMarksModified) {
  TestTable table;
  auto* record = new TestRecord(u"m");
  table.Add(new TestRecord(u"k"));
  table.Add(record);
  table.SetModified(false);
  record->SetModified(false);

  MemoryOf file(RecordAb(false, "00 00 00 00"));
  EXPECT_EQ(record->Load(file, false), 1);
  EXPECT_EQ(std::u16string(table.GetAt(0)->GetName()), u"Ab") << "re-sorted in its table";
  EXPECT_TRUE(record->IsModified());
  EXPECT_TRUE(table.IsModified());
}

TEST(TableBinaryTest, DamagedFilesLeaveAnEmptyTable) {
  struct Case {
    const char* name;
    Bytes bytes;
  };
  const Case cases[] = {
      {"string count 65536", Framing("01 00 00 00", "FF FF FF FF") + Hex("00 00 03 00 07 00 00 00 00 01 00")},
      {"negative string count", Framing("01 00 00 00", "FF FF FF FF") + Hex("00 00 03 00 07 00 00 FF FF FF FF")},
      {"negative record count", Framing("FF FF FF FF", "FF FF FF FF")},
      {"record count far beyond the file", Framing("FF FF FF 7F", "FF FF FF FF") + RecordAb(false, "00 00 00 00")},
      {"one record more than the file holds", Framing("02 00 00 00", "FF FF FF FF") + RecordAb(false, "00 00 00 00")},
  };
  for (const Case& c : cases) {
    TestTable table;
    table.Add(new TestRecord(u"before"));
    MemoryOf file(c.bytes);
    EXPECT_EQ(table.Load(file), 0) << c.name;
    EXPECT_EQ(table.GetCount(), 0) << c.name;
  }
}

TEST(TableBinaryTest, EveryTruncationFailsCleanly) {
  const Bytes whole = TwoRecordTable();
  for (std::size_t size = 0; size < whole.size(); ++size) {
    TestTable table;
    MemoryOf file(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size)));
    EXPECT_EQ(table.Load(file), 0) << size << " bytes";
    EXPECT_EQ(table.GetCount(), 0) << size << " bytes";
  }
}

TEST(TableBinaryTest, AnEmptyTableIsOnlyItsFraming) {
  TestTable table;
  const Bytes bytes = Written([&](CFile* f) { table.Save(f); });
  EXPECT_EQ(bytes, Framing("00 00 00 00", "FF FF FF FF"));
  MemoryOf file(bytes);
  EXPECT_EQ(table.Load(file), 1);
  EXPECT_EQ(table.GetCount(), 0);
}

}  // namespace
