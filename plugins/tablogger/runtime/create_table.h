// The statements that create a log group's table, written for each kind of database: the
// key column, the columns of every alias with their types, the ending, and for Oracle the
// sequence and trigger that number the rows. The table and column names are quoted with
// the driver's identifier quote.
#pragma once

#include <map>
#include <string>

#include "plugins/tablogger/config/config_records.h"
#include "plugins/tablogger/config/data_source_kinds.h"

namespace nx::tablogger {

// Asks whether an Oracle sequence exists; its one parameter is the sequence's name.
inline constexpr const char16_t* kOracleSequenceQuery =
    u"SELECT SEQUENCE_NAME FROM USER_SEQUENCES WHERE SEQUENCE_NAME=?";

struct CreateTableStatements {
  std::u16string sequenceName;    // Oracle with the key column: the sequence, as the catalogue names it
  std::u16string createSequence;  // empty when there is none
  std::u16string createTable;
  std::u16string createTrigger;    // empty when there is none
  bool timestampAdjusted = false;  // SQL Server: a TIMESTAMP timestamp column became DATETIME
};

// The type of a generated column: the short name of its SQL type, except on PostgreSQL,
// which knows no DOUBLE, BIT or TINYINT and takes DOUBLE PRECISION, BOOLEAN and SMALLINT.
std::u16string ColumnTypeName(E_DBMSKIND kind, int16_t sqlType);

// Builds the statements. SQL Server's TIMESTAMP timestamp columns are changed to DATETIME
// in `aliases` too. False with the reason when the kind generates no tables (Excel and
// unknown kinds: the reason is left to the caller) or a name cannot be quoted.
bool BuildCreateTable(E_DBMSKIND kind, const CString& table, std::map<CString, CConfigTableAlias>& aliases,
                      bool withKey, const std::u16string& quote, CreateTableStatements& statements, CString& reason);

}  // namespace nx::tablogger
