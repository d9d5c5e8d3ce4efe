// Data source kinds from driver descriptions, data source names, and the SQL type rules.
#include "plugins/tablogger/config/data_source_kinds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/values/datatype.h"
#include "tests/support/odbc_ini_fixture.h"

namespace nx::tablogger {
namespace {

// Writes a set of ODBC data sources to ini files and checks how a driver's description decides the
// database kind, how data sources are listed, and which texts catalogue failures give. The ini
// files are set up once for the suite and shared by its tests, which just read them. The SqlTypes
// tests need no data source: they check the rules for column types and identifiers. This name is
// longer than 32 characters to show that lookup and listing keep it whole.
const CString kLongName = u"a_data_source_name_far_longer_than_the_thirty_two_characters_of_old";

class DataSourceKinds : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder = new TempFolder;
    // The first text holds the system data sources and the second the user's. The name dup is in
    // both with different drivers, so a test can see which one is used.
    test::UseOdbcIni(*folder,
                     "[native]\nDriver=SQL Native Client\n"
                     "[ora]\nDriver=Acme Oracle in OraClient11g_home1\n"
                     "[access]\nDriver=Microsoft Access Driver (*.mdb)\n"
                     "[xls]\nDriver=Microsoft Excel Driver (*.xls)\n"
                     "[mixed]\nDriver=MySQL PostgreSQL bridge\n"
                     "[server]\nDriver=PostgreSQL for SQL Server\n"
                     "[lite]\nDriver=SQLite3\nDatabase=/nonexistent/lite.db\n"
                     "[dup]\nDriver=PostgreSQL Unicode\n"
                     "[" +
                         paths::ToOs(static_cast<const WCHAR*>(kLongName)) + "]\nDriver=MySQL ODBC 8.0\n",
                     "[dup]\nDriver=Something Else\n");
  }
  // Deletes the folder after the last test, so the ini files exist for as long as any test of the
  // suite runs.
  static void TearDownTestSuite() {
    delete folder;
    folder = nullptr;
  }
  static TempFolder* folder;
};
TempFolder* DataSourceKinds::folder = nullptr;

TEST_F(DataSourceKinds, DriverDescriptionDecidesTheKind) {
  // Some descriptions name two databases, so the order of matching counts: MySQL is preferred to
  // PostgreSQL in mixed, and SQL Server to PostgreSQL in server. Data source names are
  // case-sensitive, which is why NATIVE is unknown while native is found.
  const std::pair<const WCHAR*, E_DBMSKIND> cases[] = {
      {u"native", DBMS_SQLSERVER},
      {u"ora", DBMS_ORACLE},
      {u"access", DBMS_ACCESS},
      {u"xls", DBMS_EXCEL},
      {u"mixed", DBMS_MYSQL},
      {u"server", DBMS_SQLSERVER},
      {u"lite", DBMS_UNKNOWN},
      {u"NATIVE", DBMS_UNKNOWN},
      {u"absent", DBMS_UNKNOWN},
      // unixODBC lists a name held by a user and a system data source once, as the user's.
      {u"dup", DBMS_UNKNOWN},
      {kLongName, DBMS_MYSQL},
  };
  for (const auto& [name, kind] : cases) EXPECT_EQ(GetDbmsKind(name), kind) << paths::ToOs(name);
}

TEST_F(DataSourceKinds, DescriptionsAndNames) {
  CString description = u"kept";
  // A failed lookup leaves the caller's text as it was.
  EXPECT_EQ(GetDsnDriverDescription(u"absent", description), E_FAIL);
  EXPECT_EQ(description, CString(u"kept"));
  EXPECT_EQ(GetDsnDriverDescription(u"dup", description), S_OK);
  EXPECT_EQ(description, CString(u"Something Else"));  // the user data source comes first

  // The stale entry shows that the list is replaced, not appended to.
  std::vector<CString> names{u"stale"};
  ASSERT_TRUE(EnumDataSourceNames(names));
  // User data sources are listed first, and a name held by both sides appears once.
  EXPECT_EQ(names.front(), CString(u"dup"));
  EXPECT_EQ(std::count(names.begin(), names.end(), CString(u"dup")), 1);
  EXPECT_EQ(std::count(names.begin(), names.end(), kLongName), 1);
  EXPECT_EQ(std::count(names.begin(), names.end(), CString(u"stale")), 0);
}

TEST_F(DataSourceKinds, CatalogueFailuresGiveTheirTexts) {
  std::vector<CString> names;
  CString error = u"kept";
  // An empty login is refused without touching the error text, so a caller cannot rely on a new
  // message after every failure.
  EXPECT_FALSE(GetTableNames({}, names, error));
  EXPECT_EQ(error, CString(u"kept"));
  EXPECT_FALSE(GetTableNames({u"absent", u"", u"", 1}, names, error));
  // The first 22 characters are the fixed prefix; what follows is left unchecked because it comes
  // from the driver manager.
  EXPECT_EQ(CString(error).Left(22), CString(u"Get table names error "));

  std::vector<int16_t> types, lengths;
  // An empty table name gives the missing table text, not the connection prefix that the absent
  // data source below gives.
  EXPECT_FALSE(GetColumnInfo({u"lite", u"", u"", 1}, u"", names, types, lengths, error));
  EXPECT_EQ(error, CString(u"Unable to retrieve column names because the table does not exist"));
  EXPECT_FALSE(GetColumnInfo({u"absent", u"", u"", 1}, u"t", names, types, lengths, error));
  EXPECT_EQ(CString(error).Left(23), CString(u"Get table column names "));
}

TEST(SqlTypes, SupportedAndCharacterTypes) {
  // The loop runs past both ends of the supported ranges and through the gap between them: -5 and
  // -2 are supported, -4 and -3 are not.
  for (int type = -12; type <= 95; ++type) {
    const bool supported = (type >= -10 && type <= -5) || (type >= -2 && type <= 12);
    EXPECT_EQ(IsSupportedColumnType(static_cast<int16_t>(type)), supported) << type;
    // Each character type lies within the supported ranges, so the two rules agree.
    const bool character =
        type == -10 || type == -9 || type == -8 || type == -1 || type == 0 || type == 1 || type == 12;
    EXPECT_EQ(IsCharacterColumnType(static_cast<int16_t>(type)), character) << type;
  }
}

TEST(SqlTypes, DataTypesMapToColumnTypes) {
  // The value 99 is no named data type here and shows the fallback to a character column, which
  // strings, BCD and arrays get as well.
  const std::pair<int32_t, int16_t> cases[] = {
      {DATATYPE_BOOLEAN, kSqlBit},   {DATATYPE_CHAR, kSqlTinyInt},    {DATATYPE_BYTE, kSqlTinyInt},
      {DATATYPE_SHORT, kSqlInteger}, {DATATYPE_DWORD, kSqlInteger},   {DATATYPE_FLOAT, kSqlReal},
      {DATATYPE_DOUBLE, kSqlDouble}, {DATATYPE_DATE, kSqlDateTime},   {DATATYPE_STRING, kSqlChar},
      {DATATYPE_BCD, kSqlChar},      {DATATYPE_LONG_ARRAY, kSqlChar}, {99, kSqlChar},
  };
  for (const auto& [dataType, sqlType] : cases) EXPECT_EQ(DataTypeToSqlType(dataType), sqlType) << dataType;
  // This variant starts from the variant type and must agree with the mapping above.
  EXPECT_EQ(VarTypeToSqlType(DataTypeToVarType(DATATYPE_FLOAT)), kSqlReal);
}

TEST(SqlTypes, IdentifiersKeepLettersAndDigitsOnly) {
  CString target = u"kept";
  // An empty source leaves the target unchanged instead of clearing it.
  MakeSqlIdentifier(u"", target);
  EXPECT_EQ(target, CString(u"kept"));
  // The blank, the dots and the hyphen each become one underscore, while letters outside ASCII are
  // kept.
  MakeSqlIdentifier(u"Channel 1.Device-2.Tag\u00e9\u4e2d", target);
  EXPECT_EQ(target, CString(u"Channel_1_Device_2_Tag\u00e9\u4e2d"));
}

}  // namespace
}  // namespace nx::tablogger
