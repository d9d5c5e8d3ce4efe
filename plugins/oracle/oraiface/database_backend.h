// What the interface layer's call interface (occi.h) asks of a database: log in, run one
// statement text with its binds, commit and roll back. One back end serves the whole
// process; the PostgreSQL one (postgres_backend.h) is installed unless a test installs
// another. A session is used by one thread at a time.
//
// Failures raise oracle::occi::SQLException with the Oracle error code the layer acts on
// (kConnectFailed for a database out of reach, kConnectionLost for a connection that broke,
// kNameInUse for an object that exists) or another code, and the database's message.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace nx::oraiface {

inline constexpr int kConnectFailed = 6108;    // the database cannot be reached
inline constexpr int kConnectionLost = 3114;   // the connection broke
inline constexpr int kNameInUse = 955;         // an object of that name exists
inline constexpr int kUnknownStatement = 900;  // a text the back end does not know
inline constexpr int kOtherFailure = 20000;    // anything else the database refused

struct DateTime {
  int year = 0;
  unsigned month = 0;
  unsigned day = 0;
  unsigned hour = 0;
  unsigned minute = 0;
  unsigned second = 0;
  bool operator==(const DateTime&) const = default;
};

// One bind of a statement, by its position (from 1).
struct BindValue {
  enum class Kind { None, Text, Integer, Date, TextArray, IntegerArray, DateArray, Output };
  Kind kind = Kind::None;
  std::string text;
  int64_t integer = 0;
  DateTime date;
  std::vector<std::string> texts;
  std::vector<int64_t> integers;
  std::vector<DateTime> dates;
  // Output: the declared size.
  unsigned outputSize = 0;
};

struct ExecuteResult {
  std::vector<std::vector<std::string>> rows;
  // Output parameters by position (index 0 unused); empty texts where none was returned.
  std::vector<std::string> outputs;
  unsigned rowsChanged = 0;
};

class DatabaseSession {
 public:
  virtual ~DatabaseSession() = default;
  // Runs one statement; `binds[i]` is parameter i + 1. With autoCommit the work is committed
  // when it succeeds.
  virtual ExecuteResult Execute(const std::string& sql, const std::vector<BindValue>& binds, bool autoCommit) = 0;
  virtual void Commit() = 0;
  virtual void Rollback() = 0;
};

class DatabaseBackend {
 public:
  virtual ~DatabaseBackend() = default;
  virtual std::unique_ptr<DatabaseSession> Connect(const std::string& userName, const std::string& password,
                                                   const std::string& connectString) = 0;
};

// The back end of environments created from now on; null restores the PostgreSQL one.
void SetDatabaseBackend(std::shared_ptr<DatabaseBackend> backend);
std::shared_ptr<DatabaseBackend> CurrentDatabaseBackend();

}  // namespace nx::oraiface
