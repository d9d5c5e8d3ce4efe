// A database back end for the layer's tests: it records every connect, statement text,
// bind, commit and rollback, keeps the rows the readings insert commits, and fails on cue
// with a chosen Oracle code. Installed for the whole process while the object lives.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/sync/ordered_mutex.h"
#include "plugins/oracle/oraiface/database_backend.h"

namespace nx::oraiface::test {

struct ScriptedEvent {
  enum class Kind { Connect, Execute, Commit, Rollback, Disconnect };
  Kind kind;
  std::string sql;  // Execute: the text; Connect: "user/password@connect"
  std::vector<BindValue> binds;
};

struct ReadingRow {
  int64_t groupId;
  DateTime readingTime;
  std::string tagCode;
  std::string tagData;
  int64_t quality;
};

class ScriptedDatabase {
 public:
  ScriptedDatabase();
  ~ScriptedDatabase();

  // The next `times` connects fail with `code`.
  void FailConnects(int code, int times, std::string message = "ORA-06108: cannot connect");
  // The next `times` runs of statements whose text starts with `prefix` fail with `code`,
  // after `skip` runs of them succeeded.
  void FailExecutes(const std::string& prefix, int code, int times, int skip = 0, std::string message = "ORA-error");
  // Whether the sequence exists already (CREATE SEQUENCE then fails with 955).
  void SetSequenceExists(bool exists);
  // The status and message the MES blocks return.
  void SetProcedureResult(std::string status, std::string message);
  // Statements whose text starts with `prefix` (every one for an empty prefix) are recorded
  // and then wait until released (a slow database).
  void HoldExecutes(bool hold, std::string prefix = "");

  std::vector<ScriptedEvent> Events() const;
  std::vector<std::string> ExecutedTexts() const;
  std::vector<ReadingRow> CommittedRows() const;
  // The binds of every committed device-data call, in order.
  std::vector<std::vector<BindValue>> DeviceDataCalls() const;
  int Count(ScriptedEvent::Kind kind) const;

  struct State;

 private:
  class Backend;
  std::shared_ptr<State> m_state;
};

}  // namespace nx::oraiface::test
