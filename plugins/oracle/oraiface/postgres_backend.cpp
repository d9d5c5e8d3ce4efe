/*
 * Runs the layer's statements on PostgreSQL, with one ODBC connection per session. Execute has the
 * statement matcher translate text and binds, takes a prepared statement from the session's cache,
 * and turns the outcome into rows, output values or a count of changed rows. The constructor opens
 * a transaction, and End closes one and begins the next, so callers just commit or roll back.
 * Failed ODBC calls go through Raise, which maps the SQLSTATE to an Oracle code.
 */
#include "plugins/oracle/oraiface/postgres_backend.h"

#include <map>

#include "common/odbc/connection.h"
#include "common/odbc/statement.h"
#include "platform/text/utf.h"
#include "plugins/oracle/oraiface/occi.h"
#include "plugins/oracle/oraiface/statement_matcher.h"

namespace nx::oraiface {
namespace {

using oracle::occi::SQLException;

[[noreturn]] void Raise(const std::u16string& state, const std::u16string& message, bool connecting) {
  throw SQLException(OracleCodeOfState(state, message, connecting), text::Utf16ToUtf8(message));
}

class PostgresSession : public DatabaseSession {
 public:
  PostgresSession(const std::string& user, const std::string& password, const std::string& dataSource,
                  PostgresTimeouts timeouts) {
    if (!m_connection.Open(odbc::Login{text::Utf8ToUtf16(dataSource), text::Utf8ToUtf16(user),
                                       text::Utf8ToUtf16(password), timeouts.loginSeconds}))
      Raise(m_connection.LastState(), m_connection.LastError(), true);
    m_connection.SetQueryTimeout(timeouts.querySeconds);
    Begin();
  }

  ExecuteResult Execute(const std::string& sql, const std::vector<BindValue>& binds, bool autoCommit) override {
    Translation translation = TranslateStatement(sql, binds);
    // DDL branches off before the cache is touched, because RunOnItsOwn has to end the caller's
    // transaction first.
    if (translation.statement == KnownStatement::CreateSequence) return RunOnItsOwn(translation.sql);
    odbc::Statement& statement = Prepared(translation.sql);
    if (!statement.Execute(translation.parameters)) Fail(statement);
    ExecuteResult result;
    const int columns = statement.ColumnCount();
    if (columns > 0) {
      while (statement.Fetch()) {
        std::vector<std::string> row;
        for (int c = 1; c <= columns; ++c) {
          std::u16string text;
          bool isNull = false;
          if (!statement.GetText(c, text, isNull)) Fail(statement);
          row.push_back(text::Utf16ToUtf8(text));
        }
        result.rows.push_back(std::move(row));
      }
      // Fetch returns false both after the last row and on an error; a state left behind tells
      // them apart. Without this check a broken read would pass for a short result.
      if (!statement.LastState().empty()) Fail(statement);
      statement.CloseCursor();
    } else {
      result.rowsChanged = static_cast<unsigned>(std::max<long long>(statement.RowsAffected(), 0));
    }
    if (!translation.outputColumns.empty()) {
      // Output parameters count from 1, so slot 0 stays unused. For DeviceData, eight binds give
      // nine slots, and result columns 0, 1 and 2 fill slots 6, 7 and 8.
      result.outputs.resize(binds.size() + 1);
      if (!result.rows.empty()) {
        for (size_t c = 0; c < translation.outputColumns.size() && c < result.rows[0].size(); ++c)
          result.outputs[translation.outputColumns[c]] = result.rows[0][c];
      }
      result.rows.clear();
    }
    if (autoCommit || translation.commitsItself) Commit();
    return result;
  }

  void Commit() override { End(true); }
  void Rollback() override { End(false); }

 private:
  void Begin() {
    if (!m_connection.BeginTransaction()) Raise(m_connection.LastState(), m_connection.LastError(), false);
  }
  void End(bool commit) {
    if (!m_connection.EndTransaction(commit)) Raise(m_connection.LastState(), m_connection.LastError(), false);
    Begin();
  }
  // DDL commits what is pending and itself, as Oracle runs it: a refused one leaves no
  // failed transaction behind.
  ExecuteResult RunOnItsOwn(const std::u16string& sql) {
    End(true);
    const bool ran = m_connection.Execute(sql);
    // State and message are copied now because End makes further calls on the same connection.
    // They are raised after End, when a new transaction is already open.
    const std::u16string state = m_connection.LastState();
    const std::u16string message = m_connection.LastError();
    End(ran);
    if (!ran) Raise(state, message, false);
    return {};
  }
  // The key is the translated text, so repeated runs reuse one prepared statement. It enters the
  // map after Prepare succeeds, which keeps a refused text out of the cache.
  odbc::Statement& Prepared(const std::u16string& sql) {
    auto found = m_prepared.find(sql);
    if (found != m_prepared.end()) return *found->second;
    auto statement = std::make_unique<odbc::Statement>(m_connection);
    if (!statement->Prepare(sql)) Fail(*statement);
    return *m_prepared.emplace(sql, std::move(statement)).first->second;
  }
  // Copies the state and message before clearing the cache, since the statement passed in may live
  // there and be destroyed with it. The transaction is left for the caller to roll back.
  [[noreturn]] void Fail(odbc::Statement& statement) {
    const std::u16string state = statement.LastState();
    const std::u16string message = statement.LastError();
    m_prepared.clear();
    Raise(state, message, false);
  }

  // Declared before the cache so that the prepared statements are destroyed before the connection
  // they were made on.
  odbc::Connection m_connection;
  std::map<std::u16string, std::unique_ptr<odbc::Statement>> m_prepared;
};

class PostgresBackend : public DatabaseBackend {
 public:
  explicit PostgresBackend(PostgresTimeouts timeouts) : m_timeouts(timeouts) {}
  std::unique_ptr<DatabaseSession> Connect(const std::string& user, const std::string& password,
                                           const std::string& connectString) override {
    return std::make_unique<PostgresSession>(user, password, connectString, m_timeouts);
  }

 private:
  PostgresTimeouts m_timeouts;
};

}  // namespace

int OracleCodeOfState(const std::u16string& state, const std::u16string& message, bool connecting) {
  const std::u16string cls = state.substr(0, 2);
  if (connecting) {
    // psqlODBC reports every failed connect as 08001; a server that answered with a fatal
    // error refused the log-in (an unknown role, a wrong password, no such database), unless
    // it is starting up or shutting down. A refusal (also 08004, or a data source the driver
    // manager does not know) is reported; only a database out of reach is retried.
    if (cls != u"08" || state == u"08004") return kOtherFailure;
    // With 08001, "FATAL: password authentication failed" gives kOtherFailure, while "FATAL: the
    // database system is starting up" or a message without "FATAL:" gives kConnectFailed.
    const bool answered = message.find(u"FATAL:") != std::u16string::npos;
    const bool notReady = message.find(u"the database system is") != std::u16string::npos;
    return answered && !notReady ? kOtherFailure : kConnectFailed;
  }
  if (cls == u"08" || state == u"57P01" || state == u"57P02" || state == u"57P03" || state == u"HYT00" ||
      state == u"HYT01")
    return kConnectionLost;
  if (state == u"42P07" || state == u"42710") return kNameInUse;
  return kOtherFailure;
}

std::shared_ptr<DatabaseBackend> MakePostgresBackend(PostgresTimeouts timeouts) {
  return std::make_shared<PostgresBackend>(timeouts);
}

}  // namespace nx::oraiface
