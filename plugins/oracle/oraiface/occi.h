// The database calls of the interface layer in the shape of Oracle's C++ call interface:
// environments, connections, statements with their binds, result sets, dates and errors.
// No Oracle client exists here, so the calls go to a back end behind DatabaseBackend
// (database_backend.h): PostgreSQL through ODBC for users and integration tests, a scripted
// one for unit tests. Only the calls the layer makes exist, with the arguments it passes.
//
// Errors raise SQLException with an Oracle error code and the database's message. An
// environment, its connections and their statements are used by one thread at a time; the
// layer serialises what it shares.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "plugins/oracle/oraiface/database_backend.h"

namespace oracle::occi {

using ub2 = uint16_t;
using sb2 = int16_t;
using ub4 = uint32_t;
using sb4 = int32_t;

enum Type {
  OCCI_SQLT_CHR = 1,
  OCCINUMBER = 2,
  OCCIINT = 3,
  OCCI_SQLT_DAT = 12,
  OCCISTRING = 9,
};

class SQLException : public std::exception {
 public:
  // A default exception: code 0, no message.
  SQLException() = default;
  SQLException(int code, std::string message) : m_code(code), m_message(std::move(message)) {}
  int getErrorCode() const { return m_code; }
  const char* what() const noexcept override { return m_message.c_str(); }

 private:
  int m_code = 0;
  std::string m_message;
};

class Bytes {
 public:
  Bytes() = default;
  explicit Bytes(std::vector<unsigned char> bytes) : m_bytes(std::move(bytes)) {}
  unsigned int length() const { return static_cast<unsigned int>(m_bytes.size()); }
  // Copies `count` bytes from `offset` into `destination` (fewer at the end).
  void getBytes(unsigned char* destination, unsigned int count, unsigned int offset = 0) const;

 private:
  std::vector<unsigned char> m_bytes;
};

class Environment;

// A date to the second.
class Date {
 public:
  Date() = default;
  Date(const Environment* environment, int year, unsigned int month, unsigned int day, unsigned int hour,
       unsigned int minute, unsigned int second);
  // The seven bytes of Oracle's date format: century and year of the century (each plus 100),
  // month, day, and hour, minute and second (each plus 1).
  Bytes toBytes() const;
  const nx::oraiface::DateTime& Parts() const { return m_parts; }
  static nx::oraiface::DateTime FromBytes(const unsigned char* bytes);

 private:
  nx::oraiface::DateTime m_parts;
};

class ResultSet {
 public:
  enum Status { END_OF_FETCH = 0, DATA_AVAILABLE = 1 };
  Status next();
  int getInt(unsigned int column);
  unsigned int getUInt(unsigned int column);
  std::string getString(unsigned int column);

 private:
  friend class Statement;
  explicit ResultSet(std::vector<std::vector<std::string>> rows) : m_rows(std::move(rows)) {}
  const std::string& Column(unsigned int column) const;
  std::vector<std::vector<std::string>> m_rows;
  size_t m_next = 0;
};

class Connection;

class Statement {
 public:
  // Sets the text and drops the binds of the previous one.
  void setSQL(const std::string& sql);
  std::string getSQL() const { return m_sql; }
  void setAutoCommit(bool autoCommit) { m_autoCommit = autoCommit; }
  void setString(unsigned int parameter, const std::string& value);
  void setInt(unsigned int parameter, int value);
  // Group numbers run to 4294967295: the back ends bind them as 64-bit integers.
  void setUInt(unsigned int parameter, unsigned int value);
  void setDate(unsigned int parameter, const Date& value);
  // An array bind read when the statement runs: `arraySize` elements of `elementSize` bytes
  // from `buffer`, *arrayLength of them used, each with its length in `elementLengths`.
  // Indicators and return codes are not supported (both must be null).
  void setDataBufferArray(unsigned int parameter, void* buffer, Type type, ub4 arraySize, ub4* arrayLength,
                          sb4 elementSize, ub2* elementLengths, sb2* indicators = nullptr, ub2* returnCodes = nullptr);
  void registerOutParam(unsigned int parameter, Type type, unsigned int maxSize = 0,
                        const std::string& sqlTypeName = "");
  // Runs the statement (`sql` when not empty, else the one set); the rows changed.
  unsigned int executeUpdate(const std::string& sql = "");
  ResultSet* executeQuery(const std::string& sql = "");
  void closeResultSet(ResultSet* resultSet);
  // An output parameter of the last run.
  std::string getString(unsigned int parameter);

 private:
  friend class Connection;
  explicit Statement(Connection& connection, std::string sql) : m_connection(connection), m_sql(std::move(sql)) {}
  nx::oraiface::BindValue& Bind(unsigned int parameter);
  nx::oraiface::ExecuteResult Run(const std::string& sql);

  struct ArrayBind {
    unsigned int parameter = 0;
    const unsigned char* buffer = nullptr;
    Type type = OCCI_SQLT_CHR;
    ub4 arraySize = 0;
    const ub4* arrayLength = nullptr;
    sb4 elementSize = 0;
    const ub2* elementLengths = nullptr;
  };

  Connection& m_connection;
  std::string m_sql;
  bool m_autoCommit = false;
  std::vector<nx::oraiface::BindValue> m_binds;
  std::vector<ArrayBind> m_arrays;
  std::vector<std::string> m_outputs;
  std::vector<std::unique_ptr<ResultSet>> m_results;
};

class Connection {
 public:
  ~Connection();
  Statement* createStatement(const std::string& sql = "");
  void terminateStatement(Statement* statement);
  void commit();
  void rollback();
  nx::oraiface::DatabaseSession& Session() { return *m_session; }

 private:
  friend class Environment;
  explicit Connection(std::unique_ptr<nx::oraiface::DatabaseSession> session) : m_session(std::move(session)) {}
  std::unique_ptr<nx::oraiface::DatabaseSession> m_session;
  std::vector<std::unique_ptr<Statement>> m_statements;
};

class Environment {
 public:
  enum Mode { DEFAULT = 0, THREADED_MUTEXED = 1, OBJECT = 2 };
  // An environment on the back end installed at the time (nx::oraiface::SetDatabaseBackend).
  static Environment* createEnvironment(Mode mode = DEFAULT, void* context = nullptr,
                                        void* (*malloc)(void*, size_t) = nullptr,
                                        void* (*realloc)(void*, void*, size_t) = nullptr,
                                        void (*free)(void*, void*) = nullptr);
  static void terminateEnvironment(Environment* environment);
  Connection* createConnection(const std::string& userName, const std::string& password,
                               const std::string& connectString);
  void terminateConnection(Connection* connection);
  Mode getMode() const { return m_mode; }

 private:
  Environment(Mode mode, std::shared_ptr<nx::oraiface::DatabaseBackend> backend)
      : m_mode(mode), m_backend(std::move(backend)) {}
  ~Environment();
  Mode m_mode;
  std::shared_ptr<nx::oraiface::DatabaseBackend> m_backend;
  std::vector<std::unique_ptr<Connection>> m_connections;
};

}  // namespace oracle::occi
