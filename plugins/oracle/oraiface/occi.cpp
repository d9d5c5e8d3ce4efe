#include "plugins/oracle/oraiface/occi.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "plugins/oracle/oraiface/postgres_backend.h"

namespace nx::oraiface {
namespace {

std::atomic<std::shared_ptr<DatabaseBackend>>& InstalledBackend() {
  static std::atomic<std::shared_ptr<DatabaseBackend>> backend;
  return backend;
}

}  // namespace

void SetDatabaseBackend(std::shared_ptr<DatabaseBackend> backend) { InstalledBackend().store(std::move(backend)); }

std::shared_ptr<DatabaseBackend> CurrentDatabaseBackend() {
  auto backend = InstalledBackend().load();
  if (backend) return backend;
  static const std::shared_ptr<DatabaseBackend> postgres = MakePostgresBackend();
  return postgres;
}

}  // namespace nx::oraiface

namespace oracle::occi {

using nx::oraiface::BindValue;

void Bytes::getBytes(unsigned char* destination, unsigned int count, unsigned int offset) const {
  if (offset >= m_bytes.size()) return;
  const size_t n = std::min<size_t>(count, m_bytes.size() - offset);
  std::memcpy(destination, m_bytes.data() + offset, n);
}

Date::Date(const Environment*, int year, unsigned int month, unsigned int day, unsigned int hour, unsigned int minute,
           unsigned int second)
    : m_parts{year, month, day, hour, minute, second} {}

Bytes Date::toBytes() const {
  return Bytes({static_cast<unsigned char>(m_parts.year / 100 + 100),
                static_cast<unsigned char>(m_parts.year % 100 + 100), static_cast<unsigned char>(m_parts.month),
                static_cast<unsigned char>(m_parts.day), static_cast<unsigned char>(m_parts.hour + 1),
                static_cast<unsigned char>(m_parts.minute + 1), static_cast<unsigned char>(m_parts.second + 1)});
}

nx::oraiface::DateTime Date::FromBytes(const unsigned char* b) {
  return {
      (b[0] - 100) * 100 + (b[1] - 100), b[2], b[3], static_cast<unsigned>(b[4] - 1), static_cast<unsigned>(b[5] - 1),
      static_cast<unsigned>(b[6] - 1)};
}

ResultSet::Status ResultSet::next() {
  if (m_next >= m_rows.size()) return END_OF_FETCH;
  ++m_next;
  return DATA_AVAILABLE;
}

const std::string& ResultSet::Column(unsigned int column) const {
  if (m_next == 0 || column == 0 || column > m_rows[m_next - 1].size())
    throw SQLException(nx::oraiface::kOtherFailure, "no such column");
  return m_rows[m_next - 1][column - 1];
}

int ResultSet::getInt(unsigned int column) { return static_cast<int>(std::stoll(Column(column))); }

unsigned int ResultSet::getUInt(unsigned int column) {
  const std::string& text = Column(column);
  try {
    return static_cast<unsigned int>(std::stoull(text));
  } catch (const std::exception&) {
    throw SQLException(nx::oraiface::kOtherFailure, "not a number: " + text);
  }
}

std::string ResultSet::getString(unsigned int column) { return Column(column); }

void Statement::setSQL(const std::string& sql) {
  // A new text starts without binds: the positions of the last one mean nothing to it.
  m_sql = sql;
  m_binds.clear();
  m_arrays.clear();
}

BindValue& Statement::Bind(unsigned int parameter) {
  if (parameter == 0) throw SQLException(nx::oraiface::kOtherFailure, "bind position 0");
  if (m_binds.size() < parameter) m_binds.resize(parameter);
  m_binds[parameter - 1] = BindValue();
  std::erase_if(m_arrays, [&](const ArrayBind& a) { return a.parameter == parameter; });
  return m_binds[parameter - 1];
}

void Statement::setString(unsigned int parameter, const std::string& value) {
  auto& bind = Bind(parameter);
  bind.kind = BindValue::Kind::Text;
  bind.text = value;
}

void Statement::setInt(unsigned int parameter, int value) {
  auto& bind = Bind(parameter);
  bind.kind = BindValue::Kind::Integer;
  bind.integer = value;
}

void Statement::setUInt(unsigned int parameter, unsigned int value) {
  auto& bind = Bind(parameter);
  bind.kind = BindValue::Kind::Integer;
  bind.integer = value;
}

void Statement::setDate(unsigned int parameter, const Date& value) {
  auto& bind = Bind(parameter);
  bind.kind = BindValue::Kind::Date;
  bind.date = value.Parts();
}

void Statement::setDataBufferArray(unsigned int parameter, void* buffer, Type type, ub4 arraySize, ub4* arrayLength,
                                   sb4 elementSize, ub2* elementLengths, sb2* indicators, ub2* returnCodes) {
  if (indicators != nullptr || returnCodes != nullptr || buffer == nullptr || arrayLength == nullptr ||
      elementSize <= 0 || elementLengths == nullptr)
    throw SQLException(nx::oraiface::kOtherFailure, "array bind not supported");
  Bind(parameter);
  m_arrays.push_back({parameter, static_cast<const unsigned char*>(buffer), type, arraySize, arrayLength, elementSize,
                      elementLengths});
}

void Statement::registerOutParam(unsigned int parameter, Type, unsigned int maxSize, const std::string&) {
  auto& bind = Bind(parameter);
  bind.kind = BindValue::Kind::Output;
  bind.outputSize = maxSize;
}

nx::oraiface::ExecuteResult Statement::Run(const std::string& sql) {
  const std::string& text = sql.empty() ? m_sql : sql;
  std::vector<BindValue> binds = m_binds;
  for (const auto& array : m_arrays) {
    auto& bind = binds[array.parameter - 1];
    const ub4 count = std::min(*array.arrayLength, array.arraySize);
    const size_t size = static_cast<size_t>(array.elementSize);
    for (ub4 i = 0; i < count; ++i) {
      const unsigned char* element = array.buffer + i * size;
      const size_t length = std::min<size_t>(array.elementLengths[i], size);
      switch (array.type) {
        case OCCI_SQLT_DAT:
          if (size < 7) throw SQLException(nx::oraiface::kOtherFailure, "date element too small");
          bind.kind = BindValue::Kind::DateArray;
          bind.dates.push_back(Date::FromBytes(element));
          break;
        case OCCIINT: {
          int32_t value = 0;
          std::memcpy(&value, element, std::min<size_t>(size, sizeof value));
          bind.kind = BindValue::Kind::IntegerArray;
          bind.integers.push_back(value);
          break;
        }
        default:
          bind.kind = BindValue::Kind::TextArray;
          bind.texts.emplace_back(reinterpret_cast<const char*>(element), length);
          break;
      }
    }
    if (count == 0) {
      bind.kind = array.type == OCCI_SQLT_DAT ? BindValue::Kind::DateArray
                  : array.type == OCCIINT     ? BindValue::Kind::IntegerArray
                                              : BindValue::Kind::TextArray;
    }
  }
  auto result = m_connection.Session().Execute(text, binds, m_autoCommit);
  m_outputs = result.outputs;
  return result;
}

unsigned int Statement::executeUpdate(const std::string& sql) { return Run(sql).rowsChanged; }

ResultSet* Statement::executeQuery(const std::string& sql) {
  auto result = Run(sql);
  m_results.push_back(std::unique_ptr<ResultSet>(new ResultSet(std::move(result.rows))));
  return m_results.back().get();
}

void Statement::closeResultSet(ResultSet* resultSet) {
  std::erase_if(m_results, [&](const auto& r) { return r.get() == resultSet; });
}

std::string Statement::getString(unsigned int parameter) {
  if (parameter >= m_outputs.size()) return {};
  return m_outputs[parameter];
}

Connection::~Connection() = default;

Statement* Connection::createStatement(const std::string& sql) {
  m_statements.push_back(std::unique_ptr<Statement>(new Statement(*this, sql)));
  return m_statements.back().get();
}

void Connection::terminateStatement(Statement* statement) {
  std::erase_if(m_statements, [&](const auto& s) { return s.get() == statement; });
}

void Connection::commit() { m_session->Commit(); }

void Connection::rollback() { m_session->Rollback(); }

Environment* Environment::createEnvironment(Mode mode, void*, void* (*)(void*, size_t), void* (*)(void*, void*, size_t),
                                            void (*)(void*, void*)) {
  return new Environment(mode, nx::oraiface::CurrentDatabaseBackend());
}

Environment::~Environment() = default;

void Environment::terminateEnvironment(Environment* environment) { delete environment; }

Connection* Environment::createConnection(const std::string& userName, const std::string& password,
                                          const std::string& connectString) {
  auto session = m_backend->Connect(userName, password, connectString);
  m_connections.push_back(std::unique_ptr<Connection>(new Connection(std::move(session))));
  return m_connections.back().get();
}

void Environment::terminateConnection(Connection* connection) {
  std::erase_if(m_connections, [&](const auto& c) { return c.get() == connection; });
}

}  // namespace oracle::occi
