// The interface layer's fixed statements, known by their exact text, and what each becomes
// on PostgreSQL: the statement text with '?' markers and the ODBC parameters made from the
// layer's binds. The three PL/SQL blocks call the functions of the schema qa_device_pub
// (oraiface_postgres.sql beside this file), whose output columns come back as the blocks'
// output parameters. Any other text is refused.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/odbc/statement.h"
#include "plugins/oracle/oraiface/database_backend.h"

namespace nx::oraiface {

enum class KnownStatement { CreateSequence, NextGroupNumber, InsertReading, DeviceData, DefineItem, DeleteItem };

struct Translation {
  KnownStatement statement;
  std::u16string sql;
  std::vector<odbc::Parameter> parameters;
  // For each column of the result, the output parameter (from 1) it fills; empty when the
  // result is rows.
  std::vector<unsigned> outputColumns;
  // DDL runs on its own and commits, as Oracle runs it; the blocks commit their own work.
  bool commitsItself = false;
};

std::optional<KnownStatement> MatchStatement(const std::string& sql);

// The statement for PostgreSQL; raises SQLException (kUnknownStatement) for a text that is
// not one of the layer's, and (kOtherFailure) for binds that do not fit it.
Translation TranslateStatement(const std::string& sql, const std::vector<BindValue>& binds);

// A PostgreSQL array literal of texts: each element in double quotes, '"' and '\' escaped.
std::u16string TextArrayLiteral(const std::vector<std::string>& texts);

}  // namespace nx::oraiface
