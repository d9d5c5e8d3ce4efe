/*
 * Checks a log group against its database kind, creates its table under a free name and matches
 * the table's columns to the group's aliases. Results travel through the group itself, whose table
 * name and alias fields are rewritten, and through the caller's report flags, which keep a
 * repeated failure from being logged again. Both catalog reads, of table names and of column
 * details, take the login and run under the watchdog's connect lock, while the generated
 * statements run on the open connection of the database object.
 */
#include "plugins/tablogger/runtime/table_setup.h"

#include <mutex>

#include "common/odbc/statement.h"
#include "plugins/tablogger/config/apply_check.h"
#include "plugins/tablogger/config/wide_text.h"
#include "plugins/tablogger/runtime/connection_watchdog.h"
#include "plugins/tablogger/runtime/create_table.h"
#include "plugins/tablogger/runtime/messages.h"
#include "plugins/tablogger/runtime/report_flags.h"

namespace nx::tablogger {
namespace {

constexpr UINT kMsgCreateStatementFailed = 50010;
constexpr UINT kMsgCreateFailed = 50256;
constexpr UINT kMsgMySqlWideLimit = 50262;
constexpr UINT kMsgTimestampAdjusted = 50263;
constexpr UINT kMsgOracleHeaderTooLong = 50266;

const WCHAR* Chars(const CString& text) { return static_cast<const WCHAR*>(text); }
// Ignores case, so "LOG" counts as taken when the catalog lists "log".
bool NameTaken(const std::vector<CString>& tables, const CString& candidate) {
  for (const CString& table : tables) {
    if (table.CompareNoCase(candidate) == 0) return true;
  }
  return false;
}

// Runs the statements in order on the group's connection; false with the driver's message.
bool Execute(CLogDatabase& database, const CreateTableStatements& statements, std::u16string& error) {
  nx::odbc::Connection& connection = database.GetConnection();
  // An existing sequence is kept, since creating it again under the same name would fail. An empty
  // text means the database kind needs no sequence.
  if (!statements.createSequence.empty()) {
    nx::odbc::Statement query(connection);
    if (!query.Prepare(kOracleSequenceQuery) ||
        !query.Execute({nx::odbc::Parameter::OfText(statements.sequenceName)})) {
      error = query.LastError();
      return false;
    }
    const bool exists = query.Fetch();
    // The cursor is closed before the same connection runs its next statement.
    query.CloseCursor();
    if (!exists && !connection.Execute(statements.createSequence)) {
      error = connection.LastError();
      return false;
    }
  }
  // The table comes before the trigger, which can be created only on a table that exists. Empty
  // texts are skipped, and a failure stops the run without undoing the statements before it.
  for (const std::u16string* text : {&statements.createTable, &statements.createTrigger}) {
    if (!text->empty() && !connection.Execute(*text)) {
      error = connection.LastError();
      return false;
    }
  }
  return true;
}

}  // namespace

bool CheckConfiguration(const CConfigLogGroup& group, E_DBMSKIND kind) {
  if (ExceedsMySqlWideLimit(group, kind)) {
    LogMsg(kMsgMySqlWideLimit, Chars(group.Name), kMySqlWideItemLimit);
    return false;
  }
  if (kind != DBMS_ORACLE) return true;
  bool accepted = true;
  // The loop goes on after a refusal, so one run reports an overlong header for each alias that
  // has one.
  for (const auto& [key, alias] : group.TableAliases) {
    if (const CConfigColumnAlias* column = FirstOverlongOracleHeader(alias)) {
      LogMsg(kMsgOracleHeaderTooLong, Chars(column->ColumnHeader));
      accepted = false;
    }
  }
  return accepted;
}

bool AutoCreateTable(CConfigLogGroup& group, CLogDatabase& database, uint32_t& reportFlags) {
  std::vector<CString> tables;
  CString ignored;
  {
    std::lock_guard connect(ConnectionWatchdog::ConnectLock());
    GetTableNames(database.GetLogin(), tables, ignored);
  }
  const CString base = group.TableName;
  CString candidate = base;
  // With "Log" and "Log0" taken, the candidates are "Log", "Log0" and then "Log1", which is used.
  // In the create-once mode the first hit ends the search with success and leaves the group's
  // table name as it was.
  for (int n = 0; NameTaken(tables, candidate); ++n) {
    if (group.AutoGenerateTable == kCreateTableOnce) return true;
    candidate.Format(u"%s%d", Chars(base), n);
  }
  group.TableName = candidate;
  CString reason;
  CreateTableStatements statements;
  const E_DBMSKIND kind = database.GetKind();
  bool created = false;
  if (BuildCreateTable(kind, candidate, group.TableAliases, group.AutoGenPrimaryKey, database.GetIdentifierQuote(),
                       statements, reason)) {
    if (statements.timestampAdjusted) LogMsg(kMsgTimestampAdjusted, Chars(group.Name), Chars(candidate));
    std::u16string error;
    created = Execute(database, statements, error);
    if (!created) {
      // Either flag silences the driver's message. Setting the create flag here also silences the
      // general message further down, whose reason is empty in this case.
      if ((reportFlags & kReportedOpenFailure) == 0 && (reportFlags & kReportedCreateFailure) == 0)
        LogMsg(kMsgCreateStatementFailed, Chars(group.Name), error.c_str());
      reportFlags |= kReportedCreateFailure;
    }
  } else if (reason.IsEmpty()) {
    // A build that fails without a reason is reported as a driver for which tables cannot be
    // generated.
    CString driver;
    GetDsnDriverDescription(database.GetLogin().DataSource, driver);
    reason.Format(u"Table generation is not supported for ODBC driver [%s], used by DSN [%s]", Chars(driver),
                  Chars(database.GetLogin().DataSource));
  }
  if (created) {
    // Success clears the flag, so a later failure is logged again.
    reportFlags &= ~kReportedCreateFailure;
    return true;
  }
  if ((reportFlags & kReportedCreateFailure) == 0)
    LogMsg(kMsgCreateFailed, Chars(candidate), Chars(group.Name), Chars(database.GetLogin().DataSource), Chars(reason));
  reportFlags |= kReportedCreateFailure;
  return false;
}

bool ValidateTable(CConfigLogGroup& group, CLogDatabase& database, std::vector<std::u16string>& columns,
                   CString& reason) {
  // Cleared first and filled only at the end, so a failed validation leaves the list empty.
  columns.clear();
  if (!database.IsOpen()) {
    reason.Format(u"Unable to validate table '%s' (Reason: Unknown).", Chars(group.TableName));
    return false;
  }
  std::vector<CString> names;
  std::vector<int16_t> types;
  std::vector<int16_t> lengths;
  {
    std::lock_guard connect(ConnectionWatchdog::ConnectLock());
    if (!GetColumnInfo(database.GetLogin(), group.TableName, names, types, lengths, reason)) return false;
  }
  for (auto& [key, alias] : group.TableAliases) {
    for (CConfigColumnAlias* column : {&alias.Name, &alias.Value, &alias.Quality, &alias.Timestamp}) {
      if (column->ColumnHeader.IsEmpty()) continue;
      // The first name equal without regard to case wins. With columns "Id" and "Val", the header
      // "VAL" gets ordinal 1, counted from zero. Aliases matched before a missing column keep
      // their new values although the call fails.
      size_t found = 0;
      while (found < names.size() && names[found].CompareNoCase(column->ColumnHeader) != 0) ++found;
      if (found == names.size()) {
        reason.Format(u"The configured column name [%s] could not be found", Chars(column->ColumnHeader));
        return false;
      }
      column->Ordinal = static_cast<int32_t>(found);
      column->SqlDataType = types[found];
      column->Length = lengths[found];
    }
  }
  for (const CString& name : names) columns.push_back(ToU16(name));
  return true;
}

}  // namespace nx::tablogger
