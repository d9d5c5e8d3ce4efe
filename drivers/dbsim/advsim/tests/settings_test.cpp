// The device settings of the advanced simulator: the project record (older version, a
// device in use, another access method), the XML forms that keep nothing, the summary and
// the modified flag.
#include <gtest/gtest.h>

#include <vector>

#include "common/tables/file_string.h"
#include "common/tables/record_fields.h"
#include "common/tables/table_obj.h"
#include "drivers/dbsim/advsim/sim_device_prop.h"
#include "platform/files/memory_file.h"

namespace nx::advsim {
namespace {

using nx::tables::records::Write;

// A bare device record whose reference count a test can raise, which makes the settings it owns
// count as in use.
class CountingRecord final : public CTableObj {
 public:
  CountingRecord() : CTableObj(kRecordDevice, true, 0) {}
};

// Builds a record by hand: a zero WORD, the version, the access method and, for method 0, the
// table, the move flag and the interval. A null interval leaves that field out, which is the
// version 0 layout. Other methods end after the method number, so the remaining arguments are
// ignored.
std::vector<BYTE> Record(WORD version, DWORD method, const WCHAR* table, DWORD moveToFirst, const DWORD* interval) {
  CMemFile file;
  Write<WORD>(&file, 0);
  Write<WORD>(&file, version);
  Write<DWORD>(&file, method);
  if (method == 0) {
    WriteFileString(&file, CString(table));
    Write<DWORD>(&file, moveToFirst);
    if (interval != nullptr) Write<DWORD>(&file, *interval);
  }
  Write<BYTE>(&file, 0xAB);  // the next record's first byte
  return file.Detach();
}

// Loads the record and checks that exactly the next record's byte is left.
void Load(CSimDeviceProp& prop, std::vector<BYTE> bytes) {
  // The file reads from the vector's own buffer, so the by-value parameter has to live until the
  // checks are done.
  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
  ASSERT_EQ(prop.Load(&file), 1);
  BYTE next = 0;
  // A loader that reads too far leaves nothing to read here, and one that stops early leaves a
  // different byte. Either would shift every record after this one in a project file.
  ASSERT_EQ(file.Read(&next, 1), 1u);
  EXPECT_EQ(next, 0xAB);
  // The version is the current one whatever the record held, so a version 0 record is saved in the
  // new layout.
  EXPECT_EQ(prop.GetVersion(), CSimDeviceProp::kVersion);
}

TEST(SimDeviceSettings, RecordIsSavedAndReadBack) {
  CSimDeviceProp saved(nullptr);
  saved.SetTableName(u"Orders");
  saved.SetInterval(1500);
  saved.SetMoveToFirst(false);
  CMemFile file;
  ASSERT_EQ(saved.Save(&file), 1);
  std::vector<BYTE> bytes = file.Detach();
  const DWORD interval = 1500;
  // Save() writes no following record, so the helper's marker byte is taken off before comparing;
  // it is put back on the saved bytes for Load().
  EXPECT_EQ(bytes, [&] {
    auto expected = Record(1, 0, u"Orders", 0, &interval);
    expected.pop_back();
    return expected;
  }());
  bytes.push_back(0xAB);
  CSimDeviceProp loaded(nullptr);
  Load(loaded, bytes);
  EXPECT_EQ(loaded.GetTableName(), CString(u"Orders"));
  EXPECT_EQ(loaded.GetInterval(), 1500u);
  EXPECT_FALSE(loaded.GetMoveToFirst());
}

TEST(SimDeviceSettings, OlderAndOtherRecordsLoad) {
  CSimDeviceProp old(nullptr);
  // Version 0 ends after the move flag. The loader must not look for an interval there and keeps
  // the default.
  Load(old, Record(0, 0, u"Orders", 1, nullptr));
  EXPECT_EQ(old.GetTableName(), CString(u"Orders"));
  EXPECT_EQ(old.GetInterval(), CSimDeviceProp::kDefaultInterval);
  EXPECT_TRUE(old.GetMoveToFirst());

  CSimDeviceProp other(nullptr);
  // For access method 7 the loader stops after the method number, keeps the number, and the
  // summary has nothing to list.
  Load(other, Record(1, 7, nullptr, 0, nullptr));
  EXPECT_EQ(other.GetAccessMethod(), 7u);
  CString summary;
  other.GetSettingsText(summary);
  EXPECT_TRUE(summary.IsEmpty());
}

TEST(SimDeviceSettings, DeviceInUseKeepsItsSettings) {
  CountingRecord owner;
  owner.AddRef();
  CSimDeviceProp prop(&owner);
  prop.SetTableName(u"Orders");
  const DWORD interval = 700;
  // The record is still read to its end, as the marker check inside Load() proves, but its values
  // are dropped. Skipping the read instead would misplace the next record.
  Load(prop, Record(1, 0, u"Customers", 0, &interval));
  EXPECT_EQ(prop.GetTableName(), CString(u"Orders"));
  EXPECT_EQ(prop.GetInterval(), CSimDeviceProp::kDefaultInterval);
  EXPECT_TRUE(prop.GetMoveToFirst());
  owner.Release();
}

TEST(SimDeviceSettings, ShortRecordRaises) {
  // Version 1 promises an interval, but with the marker removed the bytes end after the move flag.
  // The table name was readable by then and still stays empty, so fields are taken over after the
  // whole record has been read.
  std::vector<BYTE> bytes = Record(1, 0, u"Orders", 1, nullptr);
  bytes.pop_back();
  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
  CSimDeviceProp prop(nullptr);
  EXPECT_THROW(prop.Load(&file), int);
  EXPECT_TRUE(prop.GetTableName().IsEmpty());
}

TEST(SimDeviceSettings, XmlKeepsNothing) {
  CSimDeviceProp prop(nullptr);
  prop.SetTableName(u"Orders");
  EXPECT_TRUE(prop.Save(nullptr, nullptr, u""));
  CSimDeviceProp loaded(nullptr);
  EXPECT_TRUE(loaded.Load(nullptr, nullptr, u""));
  EXPECT_TRUE(loaded.GetTableName().IsEmpty());
  EXPECT_EQ(loaded.GetInterval(), 250u);
  EXPECT_TRUE(loaded.GetMoveToFirst());
}

TEST(SimDeviceSettings, SummaryListsTableTimingAndAccess) {
  CSimDeviceProp prop(nullptr);
  prop.SetTableName(u"Orders");
  CString text;
  prop.GetSettingsText(text);
  EXPECT_EQ(text, CString(u"\r\nTable Selection: Orders\r\n\r\nRecord Selection Interval: 250 ms\r\n"
                          u"\r\nAutomatically move to the first record when the last record is reached: YES\r\n"
                          u"\r\nAuto create database tags with read-only access\r\n"));
}

TEST(SimDeviceSettings, OnlyAChangeMarksModifiedAndTableNamesKeepTheirCase) {
  CSimDeviceProp prop(nullptr);
  // Setting the values a new object already has is no change. The flag is cleared between the two
  // names, so the second check shows that a change of case alone counts as one.
  prop.SetInterval(250);
  prop.SetMoveToFirst(true);
  EXPECT_FALSE(prop.IsModified());
  prop.SetTableName(u"orders");
  EXPECT_TRUE(prop.IsModified());
  prop.SetModified(false);
  prop.SetTableName(u"Orders");
  EXPECT_TRUE(prop.IsModified());
  EXPECT_EQ(prop.GetTableName(), CString(u"Orders"));
}

TEST(SimDeviceSettings, CopyTakesEveryFieldWithThePendingFlag) {
  CSimDeviceProp source(nullptr);
  source.SetTableName(u"Orders");
  source.SetInterval(900);
  source.SetMoveToFirst(false);
  // The pending flag is set by hand here, since it is not part of the saved record but has to
  // travel with a copy.
  source.SetGenerationPending(true);
  CSimDeviceProp copy(nullptr);
  copy.Copy(source);
  EXPECT_EQ(copy.GetTableName(), CString(u"Orders"));
  EXPECT_EQ(copy.GetInterval(), 900u);
  EXPECT_FALSE(copy.GetMoveToFirst());
  EXPECT_TRUE(copy.IsGenerationPending());
}

// The record a copy was made for is the one whose access objects its end discards; the
// source's device keeps its own.
TEST(SimDeviceSettings, ACopyEndsForItsOwnDeviceOnly) {
  // Static, so that the lambdas can reach it without a capture, and cleared in case the test is
  // repeated in one process. The two records are declared before the settings and outlive them.
  static std::vector<CTableObj*> gone;
  gone.clear();
  CountingRecord original;
  CountingRecord pasted;
  CSimDeviceProp source(&original, [](CTableObj* owner) { gone.push_back(owner); });
  {
    CSimDeviceProp copy(&pasted, [](CTableObj* owner) { gone.push_back(owner); });
    copy.Copy(source);
  }
  // Only the copy has ended at this point. Had Copy() taken over the source's owner, the list
  // would hold &original.
  EXPECT_EQ(gone, std::vector<CTableObj*>{&pasted});
}

}  // namespace
}  // namespace nx::advsim
