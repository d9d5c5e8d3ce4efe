// Offline reading over SQLite databases through unixODBC, which stand in for the configuration
// tool's device project file and master database: the configuration and I/O map of tConfig,
// the rows of tParameters as tags (bits, skipped names, data types against the tables, point
// types the tables lack, a name too long), bad rows, files that cannot be opened, and paths
// that could change the connect string.
#include "drivers/honeywell_roc/common/roc/generation/database_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/odbc/connection.h"
#include "drivers/honeywell_roc/common/roc/generation/generation_work.h"
#include "drivers/honeywell_roc/common/roc/generation/roc_points.h"
#include "drivers/honeywell_roc/common/roc/strings.h"
#include "drivers/honeywell_roc/common/roc/tests/fixture_tables.h"
#include "platform/resources/string_table.h"
#include "tests/support/temp_folder.h"

namespace nx::roc {
namespace {

// Constructed during static initialisation, ahead of the tests, so the shared texts are registered
// by the time log lines and messages are compared.
const resources::StringTableRegistrar kTexts{strings::SharedTexts()};
// Matched without regard to case: a row named 'reserved' is skipped too.
constexpr std::u16string_view kSkipped[] = {u"Not Used", u"RESERVED"};
// The rules want a source of online rows. Offline reading takes its rows from the master database,
// so an empty one serves.
std::vector<ParameterRow> NoRows(const DevicePoints&) { return {}; }
// The query's order fixes the order of the tags, and its WHERE clause keeps a row of point type 90
// from being read at all.
const GenerationRules kRules{
    .parameterQuery = u"Select * from tParameters WHERE PointType < 87 ORDER BY PointType, Parameter",
    .highestPointType = 86,
    .skippedNames = kSkipped,
    .typeFromRow = true,
    .logicalNumbers = RocLogicalNumbers,
    .onlineRows = NoRows};
// The ODBC driver name and the user that go into the connect string. Naming the SQLite driver here
// is what lets the reader open the test files.
const DatabaseLogin kSqlite{u"SQLite3", u"Admin"};

// Two digits a byte, high half first, as an SQL X'...' literal needs them: 0x2A becomes "2A".
std::string Hex(const std::vector<std::uint8_t>& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string text;
  for (const std::uint8_t b : bytes) {
    text.push_back(digits[b >> 4]);
    text.push_back(digits[b & 15]);
  }
  return text;
}

// Widens char by char with no decoding, so the SQL passed through it has to stay ASCII. Binary
// values therefore go in as hex.
std::u16string Wide(const std::string& text) { return {text.begin(), text.end()}; }

// Tests build a project and a master file in a temporary folder, run the reader over them with
// Read, then look at the tags and the log. Both collect over several reads in one test, so a test
// that reads again empties tags_ first.
class DatabaseReaderTest : public ::testing::Test {
 protected:
  // Opening a missing file through the SQLite driver creates it, which is how the databases come
  // to exist. A failed ASSERT leaves just this helper, not the test that called it.
  void Run(const std::string& path, const std::vector<std::string>& statements) {
    odbc::Connection connection;
    ASSERT_TRUE(connection.Open(u"Driver=SQLite3;Database=" + folder_.Wide(path), 5))
        << std::string(connection.LastError().begin(), connection.LastError().end());
    for (const std::string& sql : statements) {
      ASSERT_TRUE(connection.Execute(Wide(sql))) << sql;
    }
  }
  // A project file whose configuration counts `discrete` discrete inputs at I/O positions 5
  // and 7; the values as binary columns (or as text whose characters are the bytes).
  void MakeProject(const std::string& path, int discrete = 2, bool binary = true) {
    std::vector<std::uint8_t> third(90, 0);
    // The counts start at byte 6 of the value, and the first of them is that of the discrete
    // inputs, point type 1.
    third[6 + 0] = static_cast<std::uint8_t>(discrete);
    std::vector<std::uint8_t> fourth(140, 0);
    // The index is the I/O position and the byte is the point type found there, so these two
    // become the points 1-5 and 1-7.
    fourth[5] = 1;
    fourth[7] = 1;
    if (binary) {
      // The reader finds the two values by position, as third and fourth column. Other tests give
      // those columns other names.
      Run(path, {"CREATE TABLE tConfig (Id INTEGER, Name TEXT, Config BLOB, IoMap BLOB)",
                 "INSERT INTO tConfig VALUES (1, 'FB407', X'" + Hex(third) + "', X'" + Hex(fourth) + "')"});
      return;
    }
    // Characters of text cannot be NUL: the other counts are 1, the other places type 48.
    std::fill(third.begin(), third.end(), 1);
    // Adding 0x40 keeps the count a printable character: 1 becomes 0x41, which is 65 inputs, not
    // one.
    third[6 + 0] = static_cast<std::uint8_t>(discrete + 0x40);
    std::fill(fourth.begin(), fourth.end(), 0x30);
    fourth[5] = 1;
    fourth[7] = 1;
    // The CAST keeps the bytes and changes just the type, so the column arrives as text.
    Run(path, {"CREATE TABLE tConfig (Id INTEGER, Name TEXT, Config TEXT, IoMap TEXT)",
               "INSERT INTO tConfig VALUES (1, 'FB407', CAST(X'" + Hex(third) + "' AS TEXT), CAST(X'" + Hex(fourth) +
                   "' AS TEXT))"});
  }
  // Each row is the inside of a VALUES list, in column order. SQLite does not enforce column
  // types, so a test can put text into a number column.
  void MakeMaster(const std::string& path, const std::vector<std::string>& rows) {
    std::vector<std::string> statements{
        "CREATE TABLE tParameters (PointType INTEGER, Parameter REAL, Name TEXT, Description TEXT, Access TEXT, "
        "DataType TEXT)"};
    for (const std::string& row : rows) statements.push_back("INSERT INTO tParameters VALUES (" + row + ")");
    Run(path, statements);
  }
  // ROCLINK.MDW is never created. Its path goes into the connect string, and the SQLite driver
  // gets along without the file.
  DatabaseFiles Files(const std::string& project = "device.800", const std::string& master = "ROC.mdb") const {
    return {folder_.Wide(project), folder_.Wide("ROCLINK.MDW"), folder_.Wide(master)};
  }
  int Read(const DatabaseFiles& files) {
    // SetPoints is not called here: the points come from the project file that ReadOffline reads.
    // Maker and reader write to the same log, so its lines show their order.
    RocTagMaker maker(tags_, kRules, test::FixtureRules(test::kFloBoss407), true,
                      [this](const std::u16string& text, int) { log_.push_back(text); });
    return ReadOffline(files, kSqlite, kRules, maker,
                       [this](const std::u16string& text, int) { log_.push_back(text); });
  }
  std::vector<std::u16string> Addresses() const {
    std::vector<std::u16string> all;
    for (int i = 0; i < tags_.GetCount(); ++i) {
      GeneratedTagEntry e;
      tags_.GetTag(i, e);
      all.push_back(static_cast<const WCHAR*>(e.address));
    }
    return all;
  }
  // The index must be below GetCount(), as the result of GetTag is not looked at.
  GeneratedTagEntry TagAt(int index) const {
    GeneratedTagEntry e;
    tags_.GetTag(index, e);
    return e;
  }

  ::TempFolder folder_;
  // The 16 is no upper limit: one test puts 65 tags in.
  CTagDatabaseContainer tags_{16};
  std::vector<std::u16string> log_;
};

TEST_F(DatabaseReaderTest, MakesTheTagsOfTheMasterRowsForThePointsOfTheProject) {
  MakeProject("device.800");
  const std::string longName(300, 'n');
  // A kept row of type 1 makes two tags, one for each point of the project, and a row of type 12
  // makes one, for point 0. In 3.3 the tenth counts bits from 1, so it becomes bit 2 of parameter
  // 3. INT32 reads as a signed long, which does not match the DWord, and that row is dropped.
  MakeMaster("ROC.mdb", {
                            "1, 3.3, 'Mode', 'Scanning \"\"on\"\"', 'R/W', 'BIT'",
                            "1, 1, 'reserved', '', 'R/W', 'UINT8'",
                            "12, 0, 'Not Used', '', 'R/W', 'UINT8'",
                            "1, 5, 'Accumulated Value', '', 'R/W', 'INT32'",  // a DWord in the tables
                            "50, 1, 'Fifty', '', 'R/W', 'FL'",                // no such point type
                            "90, 0, 'Beyond', '', 'R/W', 'UINT8'",            // not asked for
                            "12, 1, '" + longName + "', 'long', 'R/W', 'UINT8'",
                            "12, 8.0, 'Time', 'clock', 'R/W', 'DT6'",
                        });
  ASSERT_EQ(Read(Files()), kReadDone);
  EXPECT_EQ(Addresses(), (std::vector<std::u16string>{u"1-5.3:2", u"1-7.3:2", u"12-0.1", u"12-0.8"}));
  EXPECT_EQ(TagAt(0).dataType, DATATYPE_BOOLEAN);
  // The row's name, then the point type and the point's number.
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(TagAt(0).name)), u"Mode_1_5");
  // The doubled quotes of the row are stored as they stand by SQL, and come out as single ones.
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(TagAt(0).description)), u"Scanning \"on\"");
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(TagAt(0).groupPath)), u"PointType-1");
  // The name arrives cut to 255 characters, with "-12" too long: renamed.
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(TagAt(2).name)), std::u16string(251, u'n') + u"00000_0");
  EXPECT_EQ(TagAt(3).dataType, DATATYPE_DATE);
  // Two status lines and the one about the long name: the rows dropped for their type or point
  // type leave none here.
  ASSERT_EQ(log_.size(), 3u);
  EXPECT_EQ(log_[0], u"Database Status: Importing Tags");
  EXPECT_NE(log_[1].find(u"exceeds 256 characters"), std::u16string::npos);
  EXPECT_EQ(log_[2], u"Database Status: Building Project...Please Wait.");
}

TEST_F(DatabaseReaderTest, TakesConfigurationValuesHeldAsText) {
  MakeProject("device.800", 1, false);  // 0x41 discrete inputs: two of them at 5 and 7, the rest by number
  MakeMaster("ROC.mdb", {"1, 2, 'Status', '', 'R/W', 'UINT8'"});
  ASSERT_EQ(Read(Files()), kReadDone);
  ASSERT_EQ(Addresses().size(), 0x41u);
  EXPECT_EQ(Addresses()[0], u"1-5.2");
  EXPECT_EQ(Addresses()[1], u"1-7.2");
  // The third point, index 2, has no place in the I/O map and keeps its index as its number.
  EXPECT_EQ(Addresses()[2], u"1-2.2");
}

// Text in the point type or parameter, or a parameter above 255, costs that row alone. The read
// still ends with kReadDone, and the good row gives its tags for points 5 and 7.
TEST_F(DatabaseReaderTest, BadRowsAreToldAndLeftOut) {
  MakeProject("device.800");
  MakeMaster("ROC.mdb", {"'x', 2, 'Status', '', 'R/W', 'UINT8'", "1, 'y', 'Filter', '', 'R/W', 'UINT8'",
                         "1, 300, 'Big', '', 'R/W', 'UINT8'", "1, 2, 'Status', '', 'R/W', 'UINT8'"});
  ASSERT_EQ(Read(Files()), kReadDone);
  EXPECT_EQ(Addresses(), (std::vector<std::u16string>{u"1-5.2", u"1-7.2"}));
}

TEST_F(DatabaseReaderTest, FilesThatCannotBeReadEndWithTheirResult) {
  MakeProject("device.800");
  MakeMaster("ROC.mdb", {"1, 2, 'Status', '', 'R/W', 'UINT8'"});
  // A database that opens but lacks the table, against one with the table and no row, and one
  // whose values are far too short for a configuration.
  Run("empty.mdb", {"CREATE TABLE other (a INTEGER)"});
  Run("noconfig.800", {"CREATE TABLE tConfig (a INTEGER, b INTEGER, c BLOB, d BLOB)"});
  Run("short.800", {"CREATE TABLE tConfig (a INTEGER, b INTEGER, c BLOB, d BLOB)",
                    "INSERT INTO tConfig VALUES (1, 2, X'0102', X'0304')"});
  std::filesystem::create_directory(folder_.Os("folder.800"));
  const struct {
    DatabaseFiles files;
    int result;
  } cases[] = {
      {Files("missing.800"), kDatabaseNotOpened},
      {Files("folder.800"), kDatabaseNotOpened},
      {Files("device.800", "missing.mdb"), kDatabaseNotOpened},
      {Files("empty.mdb"), kRecordsetFailed},  // no tConfig
      {Files("noconfig.800"), kImportFileInvalid},
      {Files("short.800"), kImportFileInvalid},
      {Files("device.800", "empty.mdb"), kRecordsetFailed},  // no tParameters
  };
  for (const auto& c : cases) {
    tags_.Empty();
    EXPECT_EQ(Read(c.files), c.result) << std::string(c.files.project.begin(), c.files.project.end());
    // Holds also for the last case, where the project was read and the master failed.
    EXPECT_EQ(tags_.GetCount(), 0);
  }
  // The driver would create a missing file on opening it, so the reader has to find out beforehand
  // that the file is there.
  EXPECT_FALSE(std::filesystem::exists(folder_.Os("missing.800"))) << "no database is made where none was";
  EXPECT_FALSE(std::filesystem::exists(folder_.Os("missing.mdb")));

  // The work hands over the result's message.
  CTagDatabaseContainer failed(4);
  GenerationSetup setup{.rules = &kRules, .address = test::FixtureRules(test::kFloBoss407), .log = {}};
  setup.log = [](const std::u16string&, int) {};
  EXPECT_FALSE(OfflineWork(setup, Files("missing.800"), kSqlite)(failed));
  EXPECT_EQ(std::u16string(failed.GetMessageText()), u"Low memory resources.");
}

TEST_F(DatabaseReaderTest, PathsNeverChangeTheConnectString) {
  // The path appears twice because the drivers use different keywords: Access reads DBQ, SQLite
  // reads Database. '=', spaces and parentheses are allowed in it.
  EXPECT_EQ(DatabaseConnectString(u"/p/a=b (1).800", u"/p/s.MDW", {u"Microsoft Access Driver (*.mdb)", u"Admin"}),
            u"DBQ=/p/a=b (1).800;Database=/p/a=b (1).800;Driver=Microsoft Access Driver (*.mdb);DriverId=25;"
            u"FIL=MS Access;MaxBufferSize=2048;MaxScanRows=8;PageTimeout=5;SafeTransactions=0;Threads=3;UID=Admin;"
            u"UserCommitSync=Yes;SystemDB=/p/s.MDW");
  // In a connect string ';' ends a value and braces quote one, so a path with any of them gives no
  // string at all. The project's and the system database's path are both held to this.
  for (const std::u16string path : {u"/p/a;Database=/q.800", u"/p/a}.800", u"/p/{a}.800"}) {
    EXPECT_FALSE(DatabaseConnectString(path, u"/p/s.MDW", kSqlite).has_value());
    EXPECT_FALSE(DatabaseConnectString(u"/p/a.800", path, kSqlite).has_value());
  }

  // A file whose name holds '=' opens as itself; one with ';' or '}' is never opened, and the
  // file its name points at is neither read nor made.
  MakeProject("dev=1.800");
  MakeMaster("ROC.mdb", {"1, 2, 'Status', '', 'R/W', 'UINT8'"});
  EXPECT_EQ(Read(Files("dev=1.800")), kReadDone);
  EXPECT_EQ(Addresses().size(), 2u);
  // Both files exist and are good projects. A read that reached either would succeed and make
  // tags, so kDatabaseNotOpened shows that the name was refused.
  MakeProject("other.800");
  MakeProject("dev}.800");
  for (const std::string name : {"dev;Database=other.800", "dev}.800"}) {
    tags_.Empty();
    EXPECT_EQ(Read(Files(name)), kDatabaseNotOpened) << name;
    EXPECT_EQ(tags_.GetCount(), 0);
  }
}

}  // namespace
}  // namespace nx::roc
