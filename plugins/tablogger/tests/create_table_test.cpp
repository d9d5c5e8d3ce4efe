// The CREATE statements of every database kind, against fixed texts.
#include "plugins/tablogger/runtime/create_table.h"

#include <gtest/gtest.h>

#include "plugins/tablogger/runtime/sql_type_names.h"

namespace nx::tablogger {
namespace {

// Cuts each UTF-16 unit to one char, which is enough for the ASCII statements here and makes gtest
// print them as readable text.
std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// A length of 0 suits types whose SQL name takes no size. Only the VARCHAR columns here need one.
CConfigColumnAlias Column(const WCHAR* header, int16_t type, int32_t length = 0) { return {header, type, length, 0}; }

// Two items, each with all four columns.
std::map<CString, CConfigTableAlias> TwoWideItems(int16_t valueType = kSqlDouble) {
  // B is entered before A on purpose: the map sorts by key, so the statements must list the A
  // columns first.
  std::map<CString, CConfigTableAlias> aliases;
  // The fields run name, value, quality, timestamp, while the generated statement puts the
  // timestamp before the quality. A caller can pass kSqlTimestamp as valueType to get a timestamp
  // type in a column that is not the timestamp column.
  aliases[u"B.Level"] = {u"B.Level", Column(u"B_NAME", kSqlVarChar, 64), Column(u"B_VALUE", valueType),
                         Column(u"B_QUALITY", kSqlInteger), Column(u"B_TS", kSqlTimestamp)};
  aliases[u"A.Flow"] = {u"A.Flow", Column(u"A_NAME", kSqlVarChar, 64), Column(u"A_VALUE", kSqlBit),
                        Column(u"A_QUALITY", kSqlSmallInt), Column(u"A_TS", kSqlDateTime)};
  return aliases;
}

// A narrow table has one set of columns for all items, held under kInternalAliasKey. The lengths 4
// and 16 of _QUALITY and _TIMESTAMP do not show in the statement, which says plain INTEGER and
// TIMESTAMP.
std::map<CString, CConfigTableAlias> NarrowDefaults() {
  std::map<CString, CConfigTableAlias> aliases;
  aliases[kInternalAliasKey] = {kInternalAliasKey, Column(u"_NAME", kSqlVarChar, 64),
                                Column(u"_VALUE", kSqlVarChar, 16), Column(u"_QUALITY", kSqlInteger, 4),
                                Column(u"_TIMESTAMP", kSqlTimestamp, 16)};
  return aliases;
}

TEST(CreateTable, StatementsOfEveryKindEqualTheirFixtures) {
  struct Case {
    E_DBMSKIND kind;
    bool withKey;
    std::map<CString, CConfigTableAlias> aliases;
    std::u16string createTable;
  };
  // Access, MySQL and Oracle share these type names. PostgreSQL and SQL Server spell theirs out
  // below because they differ, such as BOOLEAN for BIT or DATETIME for the timestamp column.
  const std::u16string wideColumns =
      u"\"A_NAME\" VARCHAR(64),\"A_VALUE\" BIT,\"A_TS\" DATETIME,\"A_QUALITY\" SMALLINT,"
      u"\"B_NAME\" VARCHAR(64),\"B_VALUE\" DOUBLE,\"B_TS\" TIMESTAMP,\"B_QUALITY\" INTEGER";
  // The texts are compared character by character, so the spacing counts: Access ends in " );" but
  // MySQL in ");", and Oracle with a key has two spaces before the first column.
  const Case cases[] = {
      {DBMS_ACCESS, true, TwoWideItems(), u"CREATE TABLE \"Log\" (id COUNTER PRIMARY KEY, " + wideColumns + u" );"},
      {DBMS_ACCESS, false, TwoWideItems(), u"CREATE TABLE \"Log\" ( " + wideColumns + u" );"},
      {DBMS_MYSQL, true, TwoWideItems(),
       u"CREATE TABLE \"Log\" (id MEDIUMINT NOT NULL AUTO_INCREMENT, " + wideColumns + u", PRIMARY KEY (id));"},
      {DBMS_MYSQL, false, TwoWideItems(), u"CREATE TABLE \"Log\" ( " + wideColumns + u");"},
      {DBMS_ORACLE, false, TwoWideItems(), u"CREATE TABLE \"Log\" ( " + wideColumns + u");"},
      {DBMS_ORACLE, true, TwoWideItems(),
       u"CREATE TABLE \"Log\" (id NUMBER NOT NULL,  " + wideColumns + u", PRIMARY KEY (id) VALIDATE);"},
      {DBMS_POSTGRESQL, true, NarrowDefaults(),
       u"CREATE TABLE \"Log\" (id SERIAL PRIMARY KEY, \"_NAME\" VARCHAR(64),\"_VALUE\" VARCHAR(16),\"_TIMESTAMP\" "
       u"TIMESTAMP,\"_QUALITY\" INTEGER );"},
      {DBMS_POSTGRESQL, false, TwoWideItems(),
       u"CREATE TABLE \"Log\" ( \"A_NAME\" VARCHAR(64),\"A_VALUE\" BOOLEAN,\"A_TS\" DATETIME,\"A_QUALITY\" SMALLINT,"
       u"\"B_NAME\" VARCHAR(64),\"B_VALUE\" DOUBLE PRECISION,\"B_TS\" TIMESTAMP,\"B_QUALITY\" INTEGER );"},
      {DBMS_SQLSERVER, true, TwoWideItems(kSqlTimestamp),
       u"CREATE TABLE \"Log\" (id INTEGER IDENTITY (1,1) PRIMARY KEY, \"A_NAME\" VARCHAR(64),\"A_VALUE\" BIT,\"A_TS\" "
       u"DATETIME,\"A_QUALITY\" SMALLINT,\"B_NAME\" VARCHAR(64),\"B_VALUE\" TIMESTAMP,\"B_TS\" DATETIME,\"B_QUALITY\" "
       u"INTEGER );"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.createTable));
    // BuildCreateTable may change the aliases it is given, as it does for SQL Server, so it gets a
    // copy of the constant case.
    auto aliases = c.aliases;
    CreateTableStatements statements;
    CString reason;
    ASSERT_TRUE(BuildCreateTable(c.kind, u"Log", aliases, c.withKey, u"\"", statements, reason));
    EXPECT_EQ(Narrow(statements.createTable), Narrow(c.createTable));
    // The flag tells that a timestamp column was turned into DATETIME. In the SQL Server case that
    // is B_TS; A_TS is DATETIME from the start.
    EXPECT_EQ(statements.timestampAdjusted, c.kind == DBMS_SQLSERVER);
    // Only Oracle with a key needs a sequence, since the other kinds number the id column through
    // its own definition.
    EXPECT_EQ(statements.createSequence.empty(), !(c.kind == DBMS_ORACLE && c.withKey));
  }
}

TEST(CreateTable, SqlServerAdjustsOnlyTimestampColumnsInTheConfiguration) {
  auto aliases = TwoWideItems(kSqlTimestamp);
  CreateTableStatements statements;
  CString reason;
  ASSERT_TRUE(BuildCreateTable(DBMS_SQLSERVER, u"Log", aliases, true, u"\"", statements, reason));
  // The caller's aliases are changed along with the statement, so the configuration agrees with
  // the table created. The value column has the same SQL type but keeps it, because the change
  // goes by the column's role and not by its type.
  EXPECT_EQ(aliases[u"B.Level"].Timestamp.SqlDataType, kSqlDateTime);
  EXPECT_EQ(aliases[u"B.Level"].Value.SqlDataType, kSqlTimestamp);
}

TEST(CreateTable, OracleNumbersRowsWithASequenceAndATrigger) {
  auto aliases = NarrowDefaults();
  CreateTableStatements statements;
  CString reason;
  ASSERT_TRUE(BuildCreateTable(DBMS_ORACLE, u"Log", aliases, true, u"\"", statements, reason));
  // Both names are built from the table name: "Log" gives LogSEQ and LogTRG. The sequence name is
  // returned without quotes, while the statements quote it.
  EXPECT_EQ(statements.sequenceName, u"LogSEQ");
  EXPECT_EQ(statements.createSequence, u"CREATE SEQUENCE \"LogSEQ\" START WITH 1 INCREMENT BY 1 NOMAXVALUE;");
  // The id column is a plain NUMBER NOT NULL in Oracle, so an insert that leaves it out would fail
  // unless this trigger filled it from the sequence.
  EXPECT_EQ(statements.createTrigger,
            u"CREATE OR REPLACE TRIGGER \"LogTRG\"\r\nBEFORE INSERT ON \"Log\"\r\nFOR EACH ROW\r\nBEGIN\r\n"
            u"SELECT \"LogSEQ\".NEXTVAL INTO :NEW.id FROM DUAL;\r\nEND;");
}

TEST(CreateTable, NamesThatCannotBeQuotedAndKindsWithoutGenerationAreRefused) {
  CreateTableStatements statements;
  CString reason;
  auto aliases = NarrowDefaults();
  // The table name contains the quote character passed in, which would end the quoted identifier
  // early and let the rest be read as SQL. It is refused with a reason.
  EXPECT_FALSE(
      BuildCreateTable(DBMS_POSTGRESQL, u"Log\" (x int); DROP TABLE t; --", aliases, true, u"\"", statements, reason));
  EXPECT_NE(reason.Find(u"cannot be used"), -1);
  aliases[kInternalAliasKey].Value.ColumnHeader = u"a\"b";
  // Emptied so that the text found next stems from this call and not from the refused table name.
  reason.Empty();
  EXPECT_FALSE(BuildCreateTable(DBMS_POSTGRESQL, u"Log", aliases, true, u"\"", statements, reason));
  // The column header is checked like the table name, and the reason cites the header at fault.
  EXPECT_NE(reason.Find(u"a\"b"), -1);
  for (const E_DBMSKIND kind : {DBMS_EXCEL, DBMS_UNKNOWN}) {
    reason.Empty();
    auto defaults = NarrowDefaults();
    EXPECT_FALSE(BuildCreateTable(kind, u"Log", defaults, true, u"\"", statements, reason));
    // A kind without table generation also returns false but gives no reason, which sets it apart
    // from a refused name.
    EXPECT_TRUE(reason.IsEmpty());
  }
}

TEST(SqlTypeNames, LongShortAndParsedNames) {
  // The lookup ignores case but needs the SQL_ prefix: "sql_varchar" gives 12, a bare "VARCHAR"
  // gives 0.
  EXPECT_EQ(SqlTypeFromName(u"sql_varchar"), 12);
  EXPECT_EQ(SqlTypeFromName(u"VARCHAR"), 0);
  EXPECT_EQ(std::u16string(SqlTypeShortName(-8)), u"SQL_WCHAR");
  EXPECT_EQ(std::u16string(SqlTypeShortName(93)), u"<<Unknown Type>>");
  EXPECT_EQ(std::u16string(SqlTypeName(9)), u"SQL_DATE");
  // PostgreSQL has no TINYINT, so the next larger integer type stands in for it. MySQL keeps its
  // own.
  EXPECT_EQ(ColumnTypeName(DBMS_POSTGRESQL, kSqlTinyInt), u"SMALLINT");
  EXPECT_EQ(ColumnTypeName(DBMS_MYSQL, kSqlTinyInt), u"TINYINT");
}

}  // namespace
}  // namespace nx::tablogger
