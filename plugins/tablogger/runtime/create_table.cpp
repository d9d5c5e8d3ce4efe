/*
 * Puts the CREATE TABLE text together from a per-kind row of key column and endings, with the
 * alias columns written between them. BuildCreateTable walks the aliases in map order and stops at
 * the first name that cannot be quoted. Oracle with a key also gets a sequence and a trigger. The
 * statements are only composed here, not run.
 */
#include "plugins/tablogger/runtime/create_table.h"

#include "common/odbc/connect_string.h"
#include "plugins/tablogger/config/wide_text.h"
#include "plugins/tablogger/runtime/sql_type_names.h"

namespace nx::tablogger {
namespace {

constexpr const char16_t* kLineEnd = u"\r\n";

// Digits and the minus sign are ASCII, so widening them char by char gives valid UTF-16.
std::u16string Decimal(int32_t value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

struct KindSyntax {
  E_DBMSKIND kind;
  const char16_t* keyColumn;
  const char16_t* endingWithKey;
  const char16_t* endingWithoutKey;
};

// Each keyColumn brings its own trailing comma. MySQL and Oracle declare the primary key in the
// ending instead: MySQL's ending starts with the comma it needs, Oracle's does not, so the builder
// adds it.
constexpr KindSyntax kSyntax[] = {
    {DBMS_ACCESS, u"id COUNTER PRIMARY KEY,", u" );", u" );"},
    {DBMS_POSTGRESQL, u"id SERIAL PRIMARY KEY,", u" );", u" );"},
    {DBMS_SQLSERVER, u"id INTEGER IDENTITY (1,1) PRIMARY KEY,", u" );", u" );"},
    {DBMS_MYSQL, u"id MEDIUMINT NOT NULL AUTO_INCREMENT,", u", PRIMARY KEY (id));", u");"},
    {DBMS_ORACLE, u"id NUMBER NOT NULL, ", u"PRIMARY KEY (id) VALIDATE);", u");"},
};

const KindSyntax* FindSyntax(E_DBMSKIND kind) {
  for (const KindSyntax& syntax : kSyntax) {
    if (syntax.kind == kind) return &syntax;
  }
  return nullptr;
}

// `result`: the name as quoted, nothing when it cannot be.
bool Quote(const std::optional<std::u16string>& result, const std::u16string& name, std::u16string& quoted,
           CString& reason) {
  if (!result.has_value()) {
    reason.Format(u"The name [%s] cannot be used as a table or column name", name.c_str());
    return false;
  }
  quoted = *result;
  return true;
}

}  // namespace

std::u16string ColumnTypeName(E_DBMSKIND kind, int16_t sqlType) {
  if (kind == DBMS_POSTGRESQL) {
    switch (sqlType) {
      case kSqlDouble:
        return u"DOUBLE PRECISION";
      case kSqlBit:
        return u"BOOLEAN";
      case kSqlTinyInt:
        return u"SMALLINT";
      default:
        break;
    }
  }
  return SqlTypeShortName(sqlType);
}

bool BuildCreateTable(E_DBMSKIND kind, const CString& table, std::map<CString, CConfigTableAlias>& aliases,
                      bool withKey, const std::u16string& quote, CreateTableStatements& statements, CString& reason) {
  const KindSyntax* syntax = FindSyntax(kind);
  if (syntax == nullptr) return false;
  std::u16string quotedTable;
  if (!Quote(nx::odbc::QuoteQualifiedName(ToU16(table), quote), ToU16(table), quotedTable, reason)) return false;
  std::u16string text = u"CREATE TABLE " + quotedTable + u" (" + (withKey ? syntax->keyColumn : u"") + u" ";
  bool first = true;
  for (auto& [key, alias] : aliases) {
    // Pointers, because a changed type must reach the caller's map.
    for (CConfigColumnAlias* column : {&alias.Name, &alias.Value, &alias.Timestamp, &alias.Quality}) {
      if (column->ColumnHeader.IsEmpty()) continue;
      std::u16string header;
      const std::u16string name = ToU16(column->ColumnHeader);
      if (!Quote(nx::odbc::QuoteIdentifier(name, quote), name, header, reason)) return false;
      // Done before the type name is written, so the text already says the new type. A second
      // build from the same aliases finds the type changed and leaves timestampAdjusted alone.
      if (kind == DBMS_SQLSERVER && column == &alias.Timestamp && column->SqlDataType == kSqlTimestamp) {
        column->SqlDataType = kSqlDateTime;
        statements.timestampAdjusted = true;
      }
      // The first column follows the key column's own comma or the opening bracket. PostgreSQL
      // with a key and columns V and Q gives: id SERIAL PRIMARY KEY, "V" DOUBLE PRECISION,"Q"
      // SMALLINT );
      if (!first) text += u",";
      first = false;
      text += header + u" " + ColumnTypeName(kind, column->SqlDataType);
      if (IsCharacterColumnType(column->SqlDataType)) text += u"(" + Decimal(column->Length) + u")";
    }
  }
  if (kind == DBMS_ORACLE && withKey) {
    text += first ? u"" : u", ";
    text += syntax->endingWithKey;
    // The suffix is added before quoting so that it falls inside the quotes: table LOG gives
    // LOGSEQ and LOGTRG. The stored name stays unquoted, as kOracleSequenceQuery compares it with
    // the catalogue.
    statements.sequenceName = ToU16(table) + u"SEQ";
    std::u16string sequence;
    std::u16string trigger;
    const std::u16string triggerName = ToU16(table) + u"TRG";
    if (!Quote(nx::odbc::QuoteQualifiedName(statements.sequenceName, quote), statements.sequenceName, sequence,
               reason) ||
        !Quote(nx::odbc::QuoteQualifiedName(triggerName, quote), triggerName, trigger, reason))
      return false;
    statements.createSequence = u"CREATE SEQUENCE " + sequence + u" START WITH 1 INCREMENT BY 1 NOMAXVALUE;";
    statements.createTrigger = u"CREATE OR REPLACE TRIGGER " + trigger + kLineEnd + u"BEFORE INSERT ON " + quotedTable +
                               kLineEnd + u"FOR EACH ROW" + kLineEnd + u"BEGIN" + kLineEnd + u"SELECT " + sequence +
                               u".NEXTVAL INTO :NEW.id FROM DUAL;" + kLineEnd + u"END;";
  } else {
    text += withKey ? syntax->endingWithKey : syntax->endingWithoutKey;
  }
  // Assigned last: a false return leaves createTable untouched, though column types in the aliases
  // may have changed by then.
  statements.createTable = text;
  return true;
}

}  // namespace nx::tablogger
