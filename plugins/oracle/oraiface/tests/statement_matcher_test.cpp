// The fixed statements and their PostgreSQL forms, the binds each takes, and the Oracle
// codes of SQLSTATEs.
#include "plugins/oracle/oraiface/statement_matcher.h"

#include <gtest/gtest.h>

#include "plugins/oracle/oraiface/db_connection.h"
#include "plugins/oracle/oraiface/occi.h"
#include "plugins/oracle/oraiface/postgres_backend.h"

namespace nx::oraiface {
namespace {

BindValue Text(std::string text) {
  BindValue b;
  b.kind = BindValue::Kind::Text;
  b.text = std::move(text);
  return b;
}
// Leaves the value at its default, which is enough where only the kind of a bind decides the
// outcome; the array binds get their elements afterwards.
BindValue Of(BindValue::Kind kind) {
  BindValue b;
  b.kind = kind;
  return b;
}

// Turns the outcome into a number, so that success and failure compare alike: 0 when the
// translation succeeds, otherwise the code of the SQLException. Another type of exception passes
// through and fails the test.
int CodeOf(const std::string& sql, const std::vector<BindValue>& binds) {
  try {
    TranslateStatement(sql, binds);
  } catch (const oracle::occi::SQLException& e) {
    return e.getErrorCode();
  }
  return 0;
}

TEST(StatementMatcher, KnowsExactlyTheLayersStatements) {
  using K = KnownStatement;
  EXPECT_EQ(MatchStatement(kCreateSequence), K::CreateSequence);
  EXPECT_EQ(MatchStatement(kNextGroupNumber), K::NextGroupNumber);
  EXPECT_EQ(MatchStatement(kInsertReading), K::InsertReading);
  EXPECT_EQ(MatchStatement(kDeviceDataBlock), K::DeviceData);
  EXPECT_EQ(MatchStatement(kDefineItemBlock), K::DefineItem);
  EXPECT_EQ(MatchStatement(kDeleteItemBlock), K::DeleteItem);
  // Matching is by exact text: one trailing space is enough to miss, so a caller has to pass the
  // constant itself and not an edited copy.
  EXPECT_FALSE(MatchStatement(std::string(kNextGroupNumber) + " "));
  EXPECT_FALSE(MatchStatement("select valdora_ora_connector_seq.nextval from dual"));
  EXPECT_FALSE(MatchStatement("DROP TABLE MTH_TAG_READINGS_RAW"));
  EXPECT_EQ(CodeOf("DROP TABLE MTH_TAG_READINGS_RAW", {}), kUnknownStatement);
}

TEST(StatementMatcher, BindsMustFitTheStatement) {
  using K = BindValue::Kind;
  BindValue tags = Of(K::TextArray);
  // A quote and a backslash need escaping inside a quoted array element; the third element shows
  // that plain text is quoted too.
  tags.texts = {"a\"b", "c\\d", "plain"};
  BindValue dates = Of(K::DateArray);
  dates.dates = {{2026, 1, 2, 3, 4, 5}};
  BindValue numbers = Of(K::IntegerArray);
  numbers.integers = {-1, 2147483647};
  // Eight binds go in. The five inputs become parameters in their order, and the three outputs
  // become the column numbers 6, 7 and 8, which are their positions among the binds counted from
  // 1.
  const auto t = TranslateStatement(
      kDeviceDataBlock, {Text("u"), tags, tags, dates, numbers, Of(K::Output), Of(K::Output), Of(K::Output)});
  ASSERT_EQ(t.parameters.size(), 5u);
  EXPECT_EQ(t.parameters[1].text, u"{\"a\\\"b\",\"c\\\\d\",\"plain\"}");
  EXPECT_EQ(t.parameters[3].text, u"{\"2026-01-02 03:04:05\"}");
  EXPECT_EQ(t.parameters[4].text, u"{-1,2147483647}");
  EXPECT_EQ(t.outputColumns, (std::vector<unsigned>{6, 7, 8}));
  EXPECT_TRUE(t.commitsItself);
  EXPECT_EQ(TextArrayLiteral({}), u"{}");

  // One bind is too few. The next call has the right five but an Integer in the fourth place; the
  // call after it has Text there and gets through with 0.
  EXPECT_EQ(CodeOf(kInsertReading, {Of(K::Integer)}), kOtherFailure);
  EXPECT_EQ(CodeOf(kInsertReading, {Of(K::Integer), Of(K::Date), Of(K::Text), Of(K::Integer), Of(K::Integer)}),
            kOtherFailure);
  EXPECT_EQ(CodeOf(kInsertReading, {Of(K::Integer), Of(K::Date), Of(K::Text), Of(K::Text), Of(K::Integer)}), 0);
  EXPECT_EQ(CodeOf(kNextGroupNumber, {}), 0);
}

TEST(StatementMatcher, SqlStatesBecomeTheCodesTheLayerActsOn) {
  struct Case {
    const char* name;
    const char16_t* state;
    const char16_t* message;
    bool connecting;
    int code;
  };
  // SQLSTATE 08001 alone doesn't settle the code, so the message does: a refused connection or a
  // server still starting gives kConnectFailed, while a missing role gives kOtherFailure.
  const Case kCases[] = {
      {"server out of reach", u"08001", u"connection to server at \"127.0.0.1\", port 1 failed: Connection refused",
       true, kConnectFailed},
      {"unknown role", u"08001", u"connection to server failed: FATAL:  role \"x\" does not exist", true,
       kOtherFailure},
      {"server starting", u"08001", u"failed: FATAL:  the database system is starting up", true, kConnectFailed},
      {"log-in rejected", u"08004", u"", true, kOtherFailure},
      {"no such data source", u"IM002", u"Data source name not found", true, kOtherFailure},
      {"wrong password", u"28P01", u"", true, kOtherFailure},
      {"link broke", u"08S01", u"", false, kConnectionLost},
      {"server shut down", u"57P01", u"", false, kConnectionLost},
      {"time-out", u"HYT00", u"", false, kConnectionLost},
      {"table exists", u"42P07", u"", false, kNameInUse},
      {"object exists", u"42710", u"", false, kNameInUse},
      {"check refused", u"23514", u"", false, kOtherFailure},
      {"no state", u"", u"", false, kOtherFailure},
  };
  for (const auto& c : kCases) EXPECT_EQ(OracleCodeOfState(c.state, c.message, c.connecting), c.code) << c.name;
}

}  // namespace
}  // namespace nx::oraiface
