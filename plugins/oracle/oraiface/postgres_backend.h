// The PostgreSQL back end of the layer's call interface: the connect string names an ODBC
// data source (psqlODBC), the user name and password log in to it, and the layer's fixed
// statements run as their PostgreSQL translations (statement_matcher.h) in a transaction
// that the layer commits or rolls back. Every call is bounded by the ODBC login and query
// time-outs. SQLSTATEs become the Oracle codes the layer acts on:
//   connect failures (class 08 before a session exists, unless the server answered and
//   refused the log-in) -> kConnectFailed;
//   a connection that breaks (class 08, 57P01-57P03, time-outs HYT00/HYT01) -> kConnectionLost;
//   an object that exists (42P07, 42710) -> kNameInUse; anything else -> kOtherFailure.
#pragma once

#include <memory>
#include <string>

#include "plugins/oracle/oraiface/database_backend.h"

namespace nx::oraiface {

struct PostgresTimeouts {
  uint32_t loginSeconds = 10;
  uint32_t querySeconds = 30;
};

std::shared_ptr<DatabaseBackend> MakePostgresBackend(PostgresTimeouts timeouts = {});

// The Oracle code of a failed ODBC call's SQLSTATE and message; `connecting` when no session
// exists yet.
int OracleCodeOfState(const std::u16string& state, const std::u16string& message, bool connecting);

}  // namespace nx::oraiface
