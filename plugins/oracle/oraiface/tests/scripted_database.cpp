/*
 * Plays the database for tests that need no server: it records each call, fails on cue and answers
 * the layer's known statements by comparing their text. Constructing a ScriptedDatabase installs a
 * backend, whose sessions all work on one shared State guarded by a single mutex. A statement is
 * recorded first, then possibly held, then checked against the failure cues, and only then takes
 * effect. Inserted readings stay with their session until a commit moves them to the shared list.
 * Tests set up the script and read back copies of the record through the same lock.
 */
#include "plugins/oracle/oraiface/tests/scripted_database.h"

#include <condition_variable>
#include <mutex>

#include "plugins/oracle/oraiface/db_connection.h"
#include "plugins/oracle/oraiface/occi.h"

namespace nx::oraiface::test {

using oracle::occi::SQLException;

// Owned jointly by the ScriptedDatabase, its backend and every session, so a session that closes
// late can still record its disconnect.
struct ScriptedDatabase::State {
  mutable sync::OrderedMutex mutex{sync::LockLevel::kOracleLeaf};
  // The _any variant is needed because the mutex is not a std::mutex.
  std::condition_variable_any released;
  std::vector<ScriptedEvent> events;
  // A planned failure for statements starting with prefix. Skip is used up before times: with skip
  // 1 and times 2 the first match passes, the next two fail, and later ones pass again.
  struct Cue {
    std::string prefix;
    int code;
    int times;
    int skip;
    std::string message;
  };
  std::vector<Cue> executeCues;
  int connectFailures = 0;
  int connectCode = 0;
  std::string connectMessage;
  bool sequenceExists = false;
  int64_t nextGroup = 0;
  std::string status = "S";
  std::string message;
  bool hold = false;
  std::string holdPrefix;
  std::vector<ReadingRow> committed;
  std::vector<std::vector<BindValue>> deviceData;

  // The caller must hold the mutex.
  void Record(ScriptedEvent event) { events.push_back(std::move(event)); }
};

namespace {

class ScriptedSession : public DatabaseSession {
 public:
  explicit ScriptedSession(std::shared_ptr<ScriptedDatabase::State> state) : m_state(std::move(state)) {}
  ~ScriptedSession() override {
    std::lock_guard lock(m_state->mutex);
    m_state->Record({ScriptedEvent::Kind::Disconnect, {}, {}});
  }

  ExecuteResult Execute(const std::string& sql, const std::vector<BindValue>& binds, bool autoCommit) override {
    std::unique_lock lock(m_state->mutex);
    m_state->Record({ScriptedEvent::Kind::Execute, sql, binds});
    // Waiting gives up the mutex, so the test and other sessions can carry on. The statement is
    // already in the record, which lets a test see that it has arrived.
    m_state->released.wait(lock, [&] { return !m_state->hold || sql.rfind(m_state->holdPrefix, 0) != 0; });
    for (auto& cue : m_state->executeCues) {
      if (cue.times == 0 || sql.rfind(cue.prefix, 0) != 0) continue;
      // A skipped match moves on to the following cues, so two cues with the same prefix both
      // count the same statement.
      if (cue.skip > 0) {
        --cue.skip;
        continue;
      }
      --cue.times;
      // Thrown before the statement is carried out, so a cued failure leaves the sequence and the
      // pending rows untouched.
      throw SQLException(cue.code, cue.message);
    }
    ExecuteResult result;
    if (sql == kCreateSequence) {
      if (m_state->sequenceExists) throw SQLException(955, "ORA-00955: name is already used by an existing object");
      m_state->sequenceExists = true;
    } else if (sql == kNextGroupNumber) {
      // Numbers start at 0, and a rollback does not give them back, as with a real sequence.
      result.rows.push_back({std::to_string(m_state->nextGroup++)});
    } else if (sql == kInsertReading) {
      m_pending.push_back(
          {binds.at(0).integer, binds.at(1).date, binds.at(2).text, binds.at(3).text, binds.at(4).integer});
      result.rowsChanged = 1;
    } else if (sql == kDeviceDataBlock || sql == kDefineItemBlock || sql == kDeleteItemBlock) {
      // Message and status take the last two outputs: with 5 binds there are 6 outputs, the
      // message at index 4 and the status at index 5. At least one bind is required.
      result.outputs.resize(binds.size() + 1);
      result.outputs[binds.size() - 1] = m_state->message;
      result.outputs[binds.size()] = m_state->status;
      // Kept at once, whatever the status and regardless of a later rollback, unlike readings.
      if (sql == kDeviceDataBlock) m_state->deviceData.push_back(binds);
    } else {
      throw SQLException(kUnknownStatement, "ORA-00900: invalid SQL statement");
    }
    // Commits without recording a Commit event, so counting those events finds explicit commits
    // only.
    if (autoCommit) CommitLocked();
    return result;
  }
  void Commit() override {
    std::lock_guard lock(m_state->mutex);
    m_state->Record({ScriptedEvent::Kind::Commit, {}, {}});
    CommitLocked();
  }
  void Rollback() override {
    std::lock_guard lock(m_state->mutex);
    m_state->Record({ScriptedEvent::Kind::Rollback, {}, {}});
    m_pending.clear();
  }

 private:
  // Both callers already hold the mutex. Rows from several sessions end up in the order of their
  // commits.
  void CommitLocked() {
    for (auto& row : m_pending) m_state->committed.push_back(std::move(row));
    m_pending.clear();
  }
  std::shared_ptr<ScriptedDatabase::State> m_state;
  // Belongs to one session, so rows never committed vanish with it.
  std::vector<ReadingRow> m_pending;
};

}  // namespace

class ScriptedDatabase::Backend : public DatabaseBackend {
 public:
  explicit Backend(std::shared_ptr<State> state) : m_state(std::move(state)) {}
  std::unique_ptr<DatabaseSession> Connect(const std::string& user, const std::string& password,
                                           const std::string& connectString) override {
    std::lock_guard lock(m_state->mutex);
    // Recorded before the failure check, so refused attempts count as Connect events too.
    m_state->Record({ScriptedEvent::Kind::Connect, user + "/" + password + "@" + connectString, {}});
    if (m_state->connectFailures > 0) {
      --m_state->connectFailures;
      throw SQLException(m_state->connectCode, m_state->connectMessage);
    }
    return std::make_unique<ScriptedSession>(m_state);
  }

 private:
  std::shared_ptr<State> m_state;
};

ScriptedDatabase::ScriptedDatabase() : m_state(std::make_shared<State>()) {
  SetDatabaseBackend(std::make_shared<Backend>(m_state));
}

ScriptedDatabase::~ScriptedDatabase() {
  // Must come first: a thread still held in Execute would otherwise wait for a release that nobody
  // is left to give.
  HoldExecutes(false);
  SetDatabaseBackend(nullptr);
}

// Replaces any earlier plan for connects, whereas FailExecutes adds a cue to those already there.
void ScriptedDatabase::FailConnects(int code, int times, std::string message) {
  std::lock_guard lock(m_state->mutex);
  m_state->connectFailures = times;
  m_state->connectCode = code;
  m_state->connectMessage = std::move(message);
}

void ScriptedDatabase::FailExecutes(const std::string& prefix, int code, int times, int skip, std::string message) {
  std::lock_guard lock(m_state->mutex);
  m_state->executeCues.push_back({prefix, code, times, skip, std::move(message)});
}

void ScriptedDatabase::SetSequenceExists(bool exists) {
  std::lock_guard lock(m_state->mutex);
  m_state->sequenceExists = exists;
}

void ScriptedDatabase::SetProcedureResult(std::string status, std::string message) {
  std::lock_guard lock(m_state->mutex);
  m_state->status = std::move(status);
  m_state->message = std::move(message);
}

void ScriptedDatabase::HoldExecutes(bool hold, std::string prefix) {
  std::lock_guard lock(m_state->mutex);
  m_state->hold = hold;
  m_state->holdPrefix = std::move(prefix);
  // Waiters test the condition again, so a changed prefix also frees statements that no longer
  // match it.
  m_state->released.notify_all();
}

// Returns a copy, so ExecutedTexts and Count can walk it without the lock while sessions keep
// recording.
std::vector<ScriptedEvent> ScriptedDatabase::Events() const {
  std::lock_guard lock(m_state->mutex);
  return m_state->events;
}

std::vector<std::string> ScriptedDatabase::ExecutedTexts() const {
  std::vector<std::string> texts;
  for (const auto& event : Events())
    if (event.kind == ScriptedEvent::Kind::Execute) texts.push_back(event.sql);
  return texts;
}

std::vector<ReadingRow> ScriptedDatabase::CommittedRows() const {
  std::lock_guard lock(m_state->mutex);
  return m_state->committed;
}

std::vector<std::vector<BindValue>> ScriptedDatabase::DeviceDataCalls() const {
  std::lock_guard lock(m_state->mutex);
  return m_state->deviceData;
}

int ScriptedDatabase::Count(ScriptedEvent::Kind kind) const {
  int count = 0;
  for (const auto& event : Events()) count += event.kind == kind ? 1 : 0;
  return count;
}

}  // namespace nx::oraiface::test
