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

extern "C" const char* __lsan_default_suppressions() { return "leak:libsqlite3odbc.so\n"; }

namespace nx::odbc {
namespace {

std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class UserDataSourcesTest : public ::testing::Test {
 protected:
  UserDataSourcesTest() { test::UseOdbcIni(folder, "[system]\nDriver=SQLite3\nDatabase=/nowhere\n", ""); }
  std::filesystem::path UserFile() const { return folder.Os("user.ini"); }

  TempFolder folder;
};

TEST_F(UserDataSourcesTest, ADataSourceIsWrittenReadBackChangedAndConnects) {
  const std::vector<std::u16string> drivers = InstalledDrivers();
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

  ASSERT_TRUE(WriteUserDataSource({u"lite", u"SQLite3", database, u"", u"", u""}, error));
  ASSERT_TRUE(ReadUserDataSource(u"lite", read));
  EXPECT_EQ(read.user, u"");
  const std::string text = FileText(UserFile());
  EXPECT_EQ(text.find("UID"), std::string::npos) << text;
  EXPECT_EQ(text.find("Password"), std::string::npos) << text;

  Connection connection;
  EXPECT_TRUE(connection.Open({u"lite", u"", u"", 5}))
      << std::string(connection.LastError().begin(), connection.LastError().end());
  EXPECT_FALSE(ReadUserDataSource(u"system", read)) << "a system data source is not the user's";
}

// A setting is read from the user's data source of the name, else from the system's.
TEST_F(UserDataSourcesTest, ASettingIsTheUsersElseTheSystems) {
  test::UseOdbcIni(folder, "[both]\nDriver=SQLite3\nPort=1\nServername=system.example\n[system]\nDriver=SQLite3\n",
                   "[both]\nDriver=SQLite3\nPort=2\n");
  EXPECT_EQ(DataSourceSetting(u"both", u"Port"), u"2");
  EXPECT_EQ(DataSourceSetting(u"both", u"Servername"), u"system.example");
  EXPECT_EQ(DataSourceSetting(u"system", u"Driver"), u"SQLite3");
  EXPECT_EQ(DataSourceSetting(u"system", u"Port"), u"");
  EXPECT_EQ(DataSourceSetting(u"nowhere", u"Port"), u"");
  EXPECT_EQ(DataSourceSetting(u"both", u"Po=rt"), u"");
}

TEST_F(UserDataSourcesTest, NamesTheDriverManagerCannotKeepAreRefused) {
  for (const char16_t* name : {u"", u"a[b", u"x=y", u"semi;colon", u"back\\slash"}) {
    std::u16string error;
    EXPECT_FALSE(IsDataSourceName(name));
    EXPECT_FALSE(WriteUserDataSource({name, u"SQLite3", u"", u"", u"", u""}, error));
    EXPECT_FALSE(error.empty());
  }
  std::u16string error;
  EXPECT_FALSE(WriteUserDataSource({u"nodriver", u"No Such Driver", u"", u"", u"", u""}, error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace nx::odbc
