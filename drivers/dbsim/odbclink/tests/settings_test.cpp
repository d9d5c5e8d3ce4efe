// The channel and device settings: their project records (old versions, loads while in
// use, the sealed password) and summaries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/tables/file_string.h"
#include "common/tables/record_fields.h"
#include "common/tables/table_obj.h"
#include "drivers/dbsim/odbc_common/channel_prop.h"
#include "drivers/dbsim/odbc_common/device_prop.h"
#include "platform/files/memory_file.h"
#include "tests/support/temp_folder.h"

namespace nx::odbc_common {
namespace {

using nx::tables::records::Write;

// Owner for the properties under test. Raising its reference count with AddRef puts a property in
// use, and Release ends that.
class CountingRecord final : public CTableObj {
 public:
  CountingRecord() : CTableObj(kRecordChannel, true, 0) {}
};

// A record as an older project holds it: header, then the fields the test writes.
class RecordWriter {
 public:
  // The header is a zero word followed by the version word. The fields come after it in the order
  // of the calls, so a test must chain them in the order in which that version stores them.
  explicit RecordWriter(WORD version) {
    Write<WORD>(&m_file, 0);
    Write<WORD>(&m_file, version);
  }
  RecordWriter& Text(const WCHAR* text) {
    WriteFileString(&m_file, CString(text));
    return *this;
  }
  RecordWriter& Number(DWORD value) {
    Write<DWORD>(&m_file, value);
    return *this;
  }
  // The record followed by one byte of the next record.
  std::vector<BYTE> Bytes() {
    // The marker lets Load notice a record that was read too short or too far. Detach hands the
    // buffer over, so this call comes last in a chain.
    Write<BYTE>(&m_file, 0xAB);
    return m_file.Detach();
  }

 private:
  CMemFile m_file;
};

// Loads the record and checks that exactly the next record's byte is left.
template <typename Prop>
void Load(Prop& prop, std::vector<BYTE> bytes) {
  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
  // The ASSERT macros need a function that returns void. A failure here leaves only this helper,
  // and the calling test goes on.
  ASSERT_EQ(prop.Load(&file), 1);
  BYTE next = 0;
  // If the property stopped early or read on past its record, the byte found here would be a
  // different one or none at all.
  ASSERT_EQ(file.Read(&next, 1), 1u);
  EXPECT_EQ(next, 0xAB);
}

// Each test gets its own folder and key path. The folder is declared before the key because the
// key's initializer uses it.
class ChannelSettings : public ::testing::Test {
 protected:
  TempFolder folder;
  std::u16string key = folder.Wide("odbclink.key");
};

TEST_F(ChannelSettings, PasswordIsStoredSealedAndReadBack) {
  COdbcChannelProp prop(nullptr, key);
  prop.SetDataSource(u"Plant");
  prop.SetUserName(u"operator");
  // The semicolon and the brace have a meaning in ODBC connection strings, so the round trip has
  // to bring them back unaltered.
  prop.SetPassword(u"s3cret;}");
  prop.SetLoginTimeout(30);
  CMemFile file;
  ASSERT_EQ(prop.Save(&file), 1);
  std::vector<BYTE> bytes = file.Detach();
  // Reads the saved bytes as UTF-16 units to search them for text. Finding the data source shows
  // that unsealed text is visible in this view, which gives the failed search for the password its
  // meaning.
  const std::u16string stored(reinterpret_cast<const char16_t*>(bytes.data()), bytes.size() / 2);
  EXPECT_EQ(stored.find(u"s3cret"), std::u16string::npos);
  EXPECT_NE(stored.find(u"Plant"), std::u16string::npos);
  // Save writes the record alone, so the marker that Load expects is added by hand.
  bytes.push_back(0xAB);

  // Uses the same key path as the property that saved the record, since the password has to be
  // unsealed again.
  COdbcChannelProp loaded(nullptr, key);
  Load(loaded, bytes);
  EXPECT_EQ(loaded.GetDataSource(), CString(u"Plant"));
  EXPECT_EQ(loaded.GetUserName(), CString(u"operator"));
  EXPECT_EQ(loaded.GetPassword(), CString(u"s3cret;}"));
  EXPECT_EQ(loaded.GetLoginTimeout(), 30u);
  EXPECT_EQ(loaded.GetVersion(), COdbcChannelProp::kVersion);
}

// A version 0 record ends after the password, so the login timeout stays at its default. Version 1
// adds the timeout as a 32-bit number, here 12.
TEST_F(ChannelSettings, OlderRecordsHoldThePasswordInTheClear) {
  COdbcChannelProp version0(nullptr, key);
  Load(version0, RecordWriter(0).Text(u"Plant").Text(u"op").Text(u"pw").Bytes());
  EXPECT_EQ(version0.GetPassword(), CString(u"pw"));
  EXPECT_EQ(version0.GetLoginTimeout(), COdbcChannelProp::kDefaultLoginTimeout);

  COdbcChannelProp version1(nullptr, key);
  Load(version1, RecordWriter(1).Text(u"Plant").Text(u"op").Text(u"pw").Number(12).Bytes());
  EXPECT_EQ(version1.GetPassword(), CString(u"pw"));
  EXPECT_EQ(version1.GetLoginTimeout(), 12u);
}

TEST_F(ChannelSettings, LoadWhileInUseKeepsSettingsAndReadsTheRecordThrough) {
  CountingRecord owner;
  // A reference count of 1 is what makes the property count as in use.
  owner.AddRef();
  COdbcChannelProp prop(&owner, key);
  prop.SetDataSource(u"Kept");
  // The record must be consumed although its values are dropped. Otherwise the next record in the
  // project file would be read from the wrong position.
  Load(prop, RecordWriter(1).Text(u"Other").Text(u"op").Text(u"pw").Number(12).Bytes());
  EXPECT_EQ(prop.GetDataSource(), CString(u"Kept"));
  EXPECT_EQ(prop.GetLoginTimeout(), COdbcChannelProp::kDefaultLoginTimeout);
  owner.Release();
}

TEST_F(ChannelSettings, SummaryNeverShowsThePassword) {
  COdbcChannelProp prop(nullptr, key);
  prop.SetDataSource(u"Plant");
  prop.SetUserName(u"op");
  prop.SetPassword(u"pw-secret");
  CString text;
  prop.GetSettingsText(text);
  // The 5 seconds are the default timeout, as the test sets none.
  EXPECT_EQ(text, CString(u"\r\nData Source Name: Plant\r\nUser Name: op\r\nLogin Timeout: 5 seconds\r\n\r\n"));
}

// Every setting is filled for each method, but a record holds only those of its own method. The
// others come back as defaults, which is what the checks tell apart.
TEST(DeviceSettings, RecordsOfEveryMethodRoundTrip) {
  for (int method : {kFixedTable, kDynamicTable, kQuery, kStoredProcedure}) {
    COdbcDeviceProp prop(nullptr);
    prop.SetAccessMethod(method);
    prop.SetTable(u"Orders");
    prop.SetQuery(u"SELECT * FROM Orders");
    prop.SetTriggerColumn(u"Done");
    prop.SetProcedure(u"Count");
    prop.SetMaxRecords(7);
    prop.SetWriteAccess(true);
    prop.SetQueryInterval(900);
    prop.SetClearInputs(true);
    prop.SetReinitialize(false);
    prop.SetColumns(u"A\tB\t");
    CMemFile file;
    prop.Save(&file);
    std::vector<BYTE> bytes = file.Detach();
    bytes.push_back(0xAB);
    COdbcDeviceProp loaded(nullptr);
    Load(loaded, bytes);
    EXPECT_EQ(loaded.GetAccessMethod(), method);
    // The comparison relies on the fixed and dynamic table constants being numbered below the
    // other two methods.
    EXPECT_EQ(loaded.GetTable(), CString(method <= kDynamicTable ? u"Orders" : u""));
    EXPECT_EQ(loaded.GetTriggerColumn(), CString(method == kQuery ? u"Done" : u""));
    // A stored procedure record carries no query interval, so the default 250 comes back instead
    // of 900.
    EXPECT_EQ(loaded.GetQueryInterval(), method == kStoredProcedure ? 250 : 900);
    // Only the stored procedure record saves the false set above; the other methods load the
    // default true.
    EXPECT_EQ(loaded.GetReinitialize(), method != kStoredProcedure);
  }
}

// The version 2 record ends after the procedure name, so both flags keep their defaults.
TEST(DeviceSettings, OldStoredProcedureRecordKeepsDefaults) {
  COdbcDeviceProp prop(nullptr);
  Load(prop, RecordWriter(2).Number(kStoredProcedure).Text(u"Count").Bytes());
  EXPECT_EQ(prop.GetProcedure(), CString(u"Count"));
  EXPECT_FALSE(prop.GetClearInputs());
  EXPECT_TRUE(prop.GetReinitialize());
}

TEST(DeviceSettings, QueryLoadedWhileInUseConsumesTheTriggerColumn) {
  CountingRecord owner;
  owner.AddRef();
  COdbcDeviceProp prop(&owner);
  // The fields are the method, the query, the interval and the trigger column. Were the last text
  // left unread, the marker check in Load would fail.
  Load(prop, RecordWriter(2).Number(kQuery).Text(u"SELECT 1").Number(500).Text(u"Done").Bytes());
  EXPECT_EQ(prop.GetQuery(), CString(u""));
  EXPECT_EQ(prop.GetTriggerColumn(), CString(u""));
  owner.Release();
}

TEST(DeviceSettings, ColumnListAndSummary) {
  COdbcDeviceProp prop(nullptr);
  std::vector<CString> columns{u"Amount", u"Name"};
  int maxRecords = 3;
  prop.SetFixedTableOptions(&maxRecords, &columns, true);
  EXPECT_EQ(prop.GetColumns(), CString(u"Amount\tName\t"));
  // The second tab directly follows the first, which makes an empty name. Reading stops there, so
  // A is kept and B is lost.
  prop.SetColumns(u"A\t\tB\t");
  std::vector<CString> read;
  // Null is passed for the two options that this test does not ask for.
  prop.GetFixedTableOptions(nullptr, &read, nullptr);
  ASSERT_EQ(read.size(), 1u);  // an empty name ends the list
  prop.SetTable(u"Orders");
  CString text;
  prop.GetSettingsText(text);
  // Only column A is listed, for the reason above. The 3 records come from the options call, and
  // 250 is the default interval.
  EXPECT_EQ(text, CString(u"\r\nAccess Method: Fixed Table\r\nTable Selection: Orders\r\n\r\nAuto create options:\r\n"
                          u" - Auto create database tags with write access\r\n - Auto create tags for columns:\r\n"
                          u"    - A\r\n - Auto create tags for the first 3 records\r\n\r\nQuery Interval: 250 "
                          u"milliseconds\r\n"));
}

}  // namespace
}  // namespace nx::odbc_common
