// The user's own data sources through the driver manager: the drivers installed, a data
// source written, read back and changed (an emptied field leaves the file), refused names,
// and a connection through a data source written here.
#include "common/odbc/user_data_sources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/odbc/connection.h"
#include "tests/support/odbc_ini_fixture.h"

// LeakSanitizer looks this function up by its unmangled name, hence the C linkage outside the
// namespace. Leaks whose stack passes through the SQLite driver library are ignored, others still
// fail the run.
extern "C" const char* __lsan_default_suppressions() { return "leak:libsqlite3odbc.so\n"; }

namespace nx::odbc {
namespace {

// Gives an empty text when the file cannot be opened.
std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class UserDataSourcesTest : public ::testing::Test {
 protected:
  // The folder member is built before this body runs, and each test has its own fixture object, so
  // no test sees a data source another one wrote.
  UserDataSourcesTest() { test::UseOdbcIni(folder, "[system]\nDriver=SQLite3\nDatabase=/nowhere\n", ""); }
  std::filesystem::path UserFile() const { return folder.Os("user.ini"); }

  TempFolder folder;
};

TEST_F(UserDataSourcesTest, ADataSourceIsWrittenReadBackChangedAndConnects) {
  const std::vector<std::u16string> drivers = InstalledDrivers();
  // WriteUserDataSource compares with this same list, so without the driver the steps below could
  // not succeed.
  ASSERT_NE(std::find(drivers.begin(), drivers.end(), u"SQLite3"), drivers.end());

  const std::u16string database = folder.Wide("log.sqlite");
  std::u16string error;
  ASSERT_TRUE(WriteUserDataSource({u"lite", u"SQLite3", database, u"", u"logger", u"nxpw1:sealed"}, error))
      << std::string(error.begin(), error.end());
  UserDataSource read;
  ASSERT_TRUE(ReadUserDataSource(u"lite", read));
  EXPECT_EQ(read.driver, u"SQLite3");
  EXPECT_EQ(read.database, database);
  EXPECT_EQ(read.user, u"logger");
  EXPECT_EQ(read.password, u"nxpw1:sealed");

  // The same name again changes the entry. User and password are now empty, which must take their
  // keys out of the file.
  ASSERT_TRUE(WriteUserDataSource({u"lite", u"SQLite3", database, u"", u"", u""}, error));
  ASSERT_TRUE(ReadUserDataSource(u"lite", read));
  EXPECT_EQ(read.user, u"");
  // ReadUserDataSource returns an empty text for a missing key as well as for an empty value, so
  // only the file itself shows that the keys are gone.
  const std::string text = FileText(UserFile());
  EXPECT_EQ(text.find("UID"), std::string::npos) << text;
  EXPECT_EQ(text.find("Password"), std::string::npos) << text;

  Connection connection;
  EXPECT_TRUE(connection.Open({u"lite", u"", u"", 5}))
      << std::string(connection.LastError().begin(), connection.LastError().end());
  // The entry exists, but reading works in the user mode, which leaves the system file out.
  EXPECT_FALSE(ReadUserDataSource(u"system", read)) << "a system data source is not the user's";
}

TEST_F(UserDataSourcesTest, NamesTheDriverManagerCannotKeepAreRefused) {
  // Each name is empty or holds one forbidden character, while the driver is a valid one, so the
  // name alone causes the refusal. The error text is new in each round, so an earlier message
  // cannot satisfy the check.
  for (const char16_t* name : {u"", u"a[b", u"x=y", u"semi;colon", u"back\\slash"}) {
    std::u16string error;
    EXPECT_FALSE(IsDataSourceName(name));
    EXPECT_FALSE(WriteUserDataSource({name, u"SQLite3", u"", u"", u"", u""}, error));
    EXPECT_FALSE(error.empty());
  }
  std::u16string error;
  // Here the name is good and the driver is not, which reaches the second check of the write.
  EXPECT_FALSE(WriteUserDataSource({u"nodriver", u"No Such Driver", u"", u"", u"", u""}, error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace nx::odbc
