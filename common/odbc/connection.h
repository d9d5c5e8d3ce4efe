// One connection to a data source through the driver manager, with the time-outs, the
// transactions and the driver information its users need. Every failed call leaves the
// driver's message in LastError. A connection is used by one thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "common/odbc/connect_string.h"
#include "common/odbc/diagnostics.h"

namespace nx::odbc {

// The ODBC version the connection's environment declares: under version 2 drivers report
// dates, times and timestamps with the codes 9 to 11.
enum class OdbcVersion : uintptr_t { V2 = 2, V3 = 3 };

class Connection {
 public:
  explicit Connection(OdbcVersion version = OdbcVersion::V3);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Connects without any driver dialog, waiting at most the login time-out (0: the
  // driver's own). An open connection is closed first.
  bool Open(const std::u16string& connectString, uint32_t loginTimeoutSeconds);
  // Connects to the login's data source, its name, user and password given as they are.
  bool Open(const Login& login);
  void Close();
  bool IsOpen() const;

  // The time-out of every statement made afterwards, in seconds (0: none).
  void SetQueryTimeout(uint32_t seconds) { m_queryTimeout = seconds; }
  uint32_t GetQueryTimeout() const { return m_queryTimeout; }

  // Runs one statement without parameters and without a result.
  bool Execute(const std::u16string& sql);
  // Makes the driver ask its server something that changes nothing (the table catalogue
  // for a name that no table has), for a caller that needs the connection to carry
  // traffic; false when the driver failed.
  bool AskServer();

  // Manual commit until EndTransaction, which commits or rolls back and returns to
  // automatic commit. EndTransaction is true only when the commit or rollback succeeded.
  bool BeginTransaction();
  bool EndTransaction(bool commit);
  // Commits or rolls back and stays in manual commit: the next statement begins the next
  // transaction. True only when the commit or rollback succeeded.
  bool FinishTransaction(bool commit);
  bool SupportsTransactions();

  // The driver's answers to SQLGetInfo; empty when it gives none.
  std::u16string DbmsName();
  std::u16string IdentifierQuote();
  bool IsReadOnly();
  // Whether the driver says it has stored procedures (SQL_PROCEDURES "Y").
  bool SupportsProcedures();

  // The driver's message of the last failure, without line feeds.
  const std::u16string& LastError() const { return m_lastError; }
  // The SQLSTATE of the last failure ("08001", "42P07"); empty when the driver gave none or
  // the driver manager could not be used.
  const std::u16string& LastState() const { return m_lastState; }
  // The connection handle (SQLHDBC), for the layer's statements.
  void* NativeHandle() const;

 private:
  struct Handles;
  // Closes, checks the handles and sets the time-outs of the next connect.
  bool Prepare(uint32_t loginTimeoutSeconds);
  bool Connected(bool connected);
  std::u16string InfoText(uint16_t infoType);
  bool Fail();
  bool FailWith(Diagnostic diagnostic);

  std::unique_ptr<Handles> m_handles;
  bool m_open = false;
  uint32_t m_queryTimeout = 0;
  std::u16string m_lastError;
  std::u16string m_lastState;
};

}  // namespace nx::odbc
