#include "plugins/oracle/oraiface/db_connection.h"

#include <algorithm>
#include <cstring>

#include "plugins/oracle/oraiface/readings.h"

using oracle::occi::Environment;
using oracle::occi::SQLException;

namespace {

constexpr int kOutOfReachCodes[] = {6105, 6108, 6113};
constexpr int kLostCodes[] = {3114, 1089};
constexpr unsigned kTagCodeSize = 256;
constexpr unsigned kDescriptionSize = 2000;
constexpr unsigned kStatusSize = 256;

// Fixed-size elements of an array bind with their lengths; longer texts are cut.
struct TextArray {
  TextArray(const std::vector<std::string>& texts, unsigned elementSize)
      : size(elementSize), count(static_cast<oracle::occi::ub4>(texts.size())), buffer(texts.size() * elementSize, 0) {
    for (size_t i = 0; i < texts.size(); ++i) {
      const size_t n = std::min<size_t>(texts[i].size(), elementSize);
      std::memcpy(buffer.data() + i * elementSize, texts[i].data(), n);
      lengths.push_back(static_cast<oracle::occi::ub2>(n));
    }
    if (buffer.empty()) buffer.resize(elementSize);
    if (lengths.empty()) lengths.push_back(0);
  }
  void Bind(oracle::occi::Statement& statement, unsigned parameter) {
    statement.setDataBufferArray(parameter, buffer.data(), oracle::occi::OCCI_SQLT_CHR, count, &count,
                                 static_cast<oracle::occi::sb4>(size), lengths.data());
  }
  unsigned size;
  oracle::occi::ub4 count;
  std::vector<unsigned char> buffer;
  std::vector<oracle::occi::ub2> lengths;
};

struct FixedArray {
  FixedArray(size_t elements, unsigned elementSize)
      : size(elementSize),
        count(static_cast<oracle::occi::ub4>(elements)),
        buffer(std::max<size_t>(elements, 1) * elementSize, 0),
        lengths(std::max<size_t>(elements, 1), static_cast<oracle::occi::ub2>(elementSize)) {}
  unsigned char* Element(size_t i) { return buffer.data() + i * size; }
  void Bind(oracle::occi::Statement& statement, unsigned parameter, oracle::occi::Type type) {
    statement.setDataBufferArray(parameter, buffer.data(), type, count, &count, static_cast<oracle::occi::sb4>(size),
                                 lengths.data());
  }
  unsigned size;
  oracle::occi::ub4 count;
  std::vector<unsigned char> buffer;
  std::vector<oracle::occi::ub2> lengths;
};

void RegisterStatusOutputs(oracle::occi::Statement& statement, unsigned first) {
  statement.registerOutParam(first, oracle::occi::OCCINUMBER, 32, "");
  statement.registerOutParam(first + 1, oracle::occi::OCCISTRING, kStatusSize, "");
  statement.registerOutParam(first + 2, oracle::occi::OCCISTRING, kStatusSize, "");
}

}  // namespace

__internal_vextDbConnection::__internal_vextDbConnection(const vextdbconfig& database, const vextconfig& layer)
    : m_layer(layer),
      m_settingsLock(nx::sync::LockLevel::kOracleSettings),
      m_settings(std::make_shared<const vextdbconfig>(database)),
      m_databaseLock(nx::sync::LockLevel::kOracleDatabase) {}

__internal_vextDbConnection::~__internal_vextDbConnection() = default;

std::shared_ptr<const vextdbconfig> __internal_vextDbConnection::Settings() const {
  std::lock_guard lock(m_settingsLock);
  return m_settings;
}

void __internal_vextDbConnection::ReplaceSettings(const vextdbconfig& settings) {
  auto replacement = std::make_shared<const vextdbconfig>(settings);
  std::lock_guard lock(m_settingsLock);
  m_settings = std::move(replacement);
}

bool __internal_vextDbConnection::OutOfReach(int errorCode) {
  return std::find(std::begin(kOutOfReachCodes), std::end(kOutOfReachCodes), errorCode) != std::end(kOutOfReachCodes);
}

void __internal_vextDbConnection::disconnect() {
  if (DatabaseDisabled() || m_environment == nullptr) return;
  if (m_connection != nullptr) {
    for (auto** statement : {&m_statementA, &m_statementB}) {
      if (*statement == nullptr) continue;
      auto* ended = *statement;
      *statement = nullptr;
      try {
        m_connection->terminateStatement(ended);
      } catch (...) {
      }
    }
    auto* ended = m_connection;
    m_connection = nullptr;
    try {
      m_environment->terminateConnection(ended);
    } catch (...) {
    }
  }
  auto* ended = m_environment;
  m_environment = nullptr;
  try {
    Environment::terminateEnvironment(ended);
  } catch (...) {
  }
}

bool __internal_vextDbConnection::connect() { return ConnectBase(); }

bool __internal_vextDbConnection::ConnectBase() {
  if (DatabaseDisabled()) return true;
  const auto settings = Settings();
  try {
    m_environment = Environment::createEnvironment(
        static_cast<Environment::Mode>(Environment::THREADED_MUTEXED | Environment::OBJECT), nullptr, nullptr, nullptr,
        nullptr);
    const auto text = [](const char* s) { return std::string(s != nullptr ? s : ""); };
    m_connection = m_environment->createConnection(text(settings->getDbUserName()), text(settings->getDbPassword()),
                                                   text(settings->getDbConnectString()));
    m_statementA = m_connection->createStatement("");
    m_statementB = m_connection->createStatement("");
    return true;
  } catch (const SQLException& e) {
    disconnect();
    if (OutOfReach(e.getErrorCode())) return false;
    throw vextexception(e.what());
  }
}

template <typename SetUp>
bool __internal_vextDbConnection::ConnectWith(SetUp setUp) {
  if (!ConnectBase()) return false;
  if (DatabaseDisabled()) return true;
  try {
    setUp();
    return true;
  } catch (const SQLException& e) {
    disconnect();
    if (OutOfReach(e.getErrorCode())) return false;
    throw vextexception(e.what());
  }
}

oracle::occi::Date __internal_vextDbConnection::OracleDate(const FILETIME& timestamp,
                                                           const vextdbconfig& settings) const {
  SYSTEMTIME time{};
  FileTimeToSystemTime(&timestamp, &time);
  if (settings.getDoConvTZ()) {
    SYSTEMTIME local{};
    if (SystemTimeToTzSpecificLocalTime(settings.getConvTZI(), &time, &local)) time = local;
  }
  return oracle::occi::Date(m_environment, time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond);
}

int __internal_vextDbConnection::FailedSend(int errorCode) {
  try {
    if (m_connection != nullptr) m_connection->rollback();
  } catch (...) {
  }
  return std::find(std::begin(kLostCodes), std::end(kLostCodes), errorCode) != std::end(kLostCodes)
             ? kGroupConnectionLost
             : kGroupRefused;
}

bool __internal_vextDbConnectionMTH::connect() {
  return ConnectWith([this] {
    m_statementA->setAutoCommit(false);
    try {
      m_statementA->executeUpdate(kCreateSequence);
    } catch (const SQLException& e) {
      if (e.getErrorCode() != 955) throw;
    }
    m_statementB->setAutoCommit(false);
    m_statementB->setSQL(kInsertReading);
  });
}

unsigned int __internal_vextDbConnectionMTH::NextGroupNumber() {
  auto* result = m_statementA->executeQuery(kNextGroupNumber);
  if (result->next() != oracle::occi::ResultSet::DATA_AVAILABLE) {
    m_statementA->closeResultSet(result);
    throw SQLException();
  }
  const unsigned int number = result->getUInt(1);
  m_statementA->closeResultSet(result);
  return number;
}

void __internal_vextDbConnectionMTH::InsertReadings(unsigned int groupNumber, const __internal_vextValueEntry& entry,
                                                    const vextdbconfig& settings) {
  const ReadingSet readings = BuildReadings(entry, Layer().getItemPrependIdentifier());
  const auto date = OracleDate(readings.timestamp, settings);
  for (size_t i = 0; i < readings.tagCodes.size(); ++i) {
    m_statementB->setUInt(1, groupNumber);
    m_statementB->setDate(2, date);
    m_statementB->setString(3, readings.tagCodes[i]);
    m_statementB->setString(4, readings.valueTexts[i]);
    m_statementB->setInt(5, readings.quality);
    m_statementB->executeUpdate("");
  }
}

int __internal_vextDbConnectionMTH::sendGroup(const __internal_vextValueGroup& group) {
  if (m_connection == nullptr) return kGroupConnectionLost;
  const auto settings = Settings();
  try {
    if (group.oneValue) {
      for (const auto& entry : group.entries) {
        if (entry.empty) continue;
        InsertReadings(NextGroupNumber(), entry, *settings);
      }
    } else {
      const unsigned int number = NextGroupNumber();
      for (const auto& entry : group.entries)
        if (!entry.empty) InsertReadings(number, entry, *settings);
    }
    m_connection->commit();
    return kGroupDelivered;
  } catch (const SQLException& e) {
    return FailedSend(e.getErrorCode());
  } catch (const vextexception&) {
    return FailedSend(0);
  }
}

bool __internal_vextDbConnectionMES::connect() {
  return ConnectWith([this] { m_statementB->setSQL(kDeviceDataBlock); });
}

std::string __internal_vextDbConnectionMES::UserName(const vextdbconfig& settings) const {
  const char* name = settings.getMESUserName() != nullptr ? settings.getMESUserName() : settings.getDbUserName();
  return name != nullptr ? name : "";
}

std::string __internal_vextDbConnectionMES::ItemTagCode(const WCHAR* name) const {
  const WCHAR* prefix = Layer().getItemPrependIdentifier();
  std::u16string code = prefix != nullptr ? prefix : u"";
  if (name != nullptr) code += name;
  std::string utf8;
  return ToUtf8(code, utf8) ? utf8 : kConversionError;
}

int __internal_vextDbConnectionMES::sendGroup(const __internal_vextValueGroup& group) {
  if (m_connection == nullptr) return kGroupConnectionLost;
  const auto settings = Settings();
  std::vector<std::string> codes;
  std::vector<std::string> texts;
  std::vector<oracle::occi::Date> dates;
  std::vector<int32_t> qualities;
  try {
    for (const auto& entry : group.entries) {
      if (entry.empty) continue;
      ReadingSet readings = BuildReadings(entry, Layer().getItemPrependIdentifier());
      if (readings.isArray) return kGroupRefused;
      for (size_t i = 0; i < readings.tagCodes.size(); ++i) {
        codes.push_back(readings.tagCodes[i]);
        texts.push_back(readings.valueTexts[i]);
        dates.push_back(OracleDate(readings.timestamp, *settings));
        qualities.push_back(readings.quality);
      }
    }
  } catch (const vextexception&) {
    return kGroupRefused;
  }
  if (codes.empty()) return kGroupDelivered;
  try {
    TextArray codeArray(codes, kTagCodeSize);
    TextArray textArray(texts, kTagCodeSize);
    FixedArray dateArray(dates.size(), 7);
    FixedArray qualityArray(qualities.size(), 4);
    for (size_t i = 0; i < dates.size(); ++i) {
      dates[i].toBytes().getBytes(dateArray.Element(i), 7);
      std::memcpy(qualityArray.Element(i), &qualities[i], 4);
    }
    m_statementB->setString(1, UserName(*settings));
    codeArray.Bind(*m_statementB, 2);
    textArray.Bind(*m_statementB, 3);
    dateArray.Bind(*m_statementB, 4, oracle::occi::OCCI_SQLT_DAT);
    qualityArray.Bind(*m_statementB, 5, oracle::occi::OCCIINT);
    RegisterStatusOutputs(*m_statementB, 6);
    m_statementB->executeUpdate("");
    return kGroupDelivered;
  } catch (const SQLException& e) {
    return FailedSend(e.getErrorCode());
  }
}

void __internal_vextDbConnectionMES::DefineItem(const WCHAR* name, const WCHAR* description, uint32_t expiryMs) {
  if (DatabaseDisabled()) return;
  if (m_connection == nullptr) throw vextexception("connection to the database is not open.");
  const auto settings = Settings();
  std::string descriptionText;
  if (description == nullptr || !ToUtf8(description, descriptionText)) descriptionText = kConversionError;
  const int32_t expiry = static_cast<int32_t>(std::min<uint32_t>(expiryMs, 2147483647u));
  try {
    TextArray codeArray({ItemTagCode(name)}, kTagCodeSize);
    TextArray descriptionArray({descriptionText}, kDescriptionSize);
    FixedArray expiryArray(1, 4);
    std::memcpy(expiryArray.Element(0), &expiry, 4);
    m_statementA->setSQL(kDefineItemBlock);
    m_statementA->setString(1, UserName(*settings));
    codeArray.Bind(*m_statementA, 2);
    descriptionArray.Bind(*m_statementA, 3);
    expiryArray.Bind(*m_statementA, 4, oracle::occi::OCCIINT);
    RegisterStatusOutputs(*m_statementA, 5);
    m_statementA->executeUpdate("");
    if (m_statementA->getString(7) != "S") throw vextexception(m_statementA->getString(6).c_str());
  } catch (const SQLException& e) {
    throw vextexception(e.what());
  }
}

void __internal_vextDbConnectionMES::DeleteItem(const WCHAR* name) {
  if (DatabaseDisabled()) return;
  if (m_connection == nullptr) throw vextexception("connection to the database is not open.");
  const auto settings = Settings();
  try {
    TextArray codeArray({ItemTagCode(name)}, kTagCodeSize);
    m_statementA->setSQL(kDeleteItemBlock);
    m_statementA->setString(1, UserName(*settings));
    codeArray.Bind(*m_statementA, 2);
    RegisterStatusOutputs(*m_statementA, 3);
    m_statementA->executeUpdate("");
    if (m_statementA->getString(5) != "S") throw vextexception(m_statementA->getString(4).c_str());
  } catch (const SQLException& e) {
    throw vextexception(e.what());
  }
}
