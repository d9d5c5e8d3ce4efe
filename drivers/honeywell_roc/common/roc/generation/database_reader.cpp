#include "drivers/honeywell_roc/common/roc/generation/database_reader.h"

#include <filesystem>
#include <new>
#include <system_error>

#include "common/odbc/connect_string.h"
#include "common/odbc/connection.h"
#include "common/odbc/statement.h"
#include "drivers/honeywell_roc/common/roc/strings.h"
#include "drivers/vallib_3/services.h"
#include "platform/paths/paths.h"
#include "platform/text/compare.h"

namespace nx::roc {
namespace {

constexpr std::size_t kTextLimit = 255;  // characters of a value read as text
constexpr std::size_t kConfigurationFrom = 6;
constexpr std::size_t kConfigurationBytes = 80;
constexpr std::size_t kIoMapBytes = 140;
constexpr int kConfigurationColumn = 3;
constexpr int kIoMapColumn = 4;
constexpr std::int16_t kSqlBinary = -2;
constexpr std::int16_t kSqlVarBinary = -3;
constexpr std::int16_t kSqlLongVarBinary = -4;
constexpr std::uint32_t kLoginTimeoutSeconds = 0;
constexpr int kHighestPointType = 255;

constexpr const WCHAR* kDriverValue = u"DatabaseDriver";
constexpr const WCHAR* kUserValue = u"DatabaseUser";
constexpr const WCHAR* kDefaultDriver = u"Microsoft Access Driver (*.mdb)";
constexpr const WCHAR* kDefaultUser = u"Admin";

std::u16string Text(UINT id) {
  CString text;
  text.LoadString(id);
  return static_cast<const WCHAR*>(text);
}

bool IsFile(const std::u16string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(paths::ToOs(path), error);
}

bool Open(odbc::Connection& connection, const std::u16string& file, const DatabaseFiles& files,
          const DatabaseLogin& login) {
  if (!IsFile(file)) return false;
  const auto connect = DatabaseConnectString(file, files.permissions, login);
  return connect && connection.Open(*connect, kLoginTimeoutSeconds);
}

int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

std::optional<std::vector<std::uint8_t>> ColumnBytes(odbc::Statement& statement, int column) {
  odbc::ColumnDescription description;
  std::u16string text;
  bool isNull = false;
  if (!statement.DescribeColumn(column, description) || !statement.GetText(column, text, isNull)) return std::nullopt;
  const bool binary = description.sqlType == kSqlBinary || description.sqlType == kSqlVarBinary ||
                      description.sqlType == kSqlLongVarBinary;
  return BytesOfConfigValue(text, binary);
}

// The project file's configuration: kReadDone, kRecordsetFailed or kImportFileInvalid.
int ReadConfiguration(odbc::Connection& connection, DevicePoints& points) {
  odbc::Statement statement(connection);
  if (!statement.ExecuteDirect(u"SELECT * from tConfig") || statement.ColumnCount() < kIoMapColumn) {
    return kRecordsetFailed;
  }
  if (!statement.Fetch()) return statement.LastError().empty() ? kImportFileInvalid : kRecordsetFailed;
  const auto third = ColumnBytes(statement, kConfigurationColumn);
  const auto fourth = ColumnBytes(statement, kIoMapColumn);
  if (!third || !fourth) return kImportFileInvalid;
  const auto read = PointsOfConfigValues(*third, *fourth);
  if (!read) return kImportFileInvalid;
  points = *read;
  return kReadDone;
}

// The columns of tParameters a row is read from, 1-based.
struct ParameterColumns {
  int pointType = 0;
  int name = 0;
  int parameter = 0;
  int description = 0;
  int access = 0;
  int dataType = 0;
};

// The columns the rules read: Access and DataType only where the row's type counts.
std::optional<ParameterColumns> ColumnsOf(odbc::Statement& statement, const GenerationRules& rules) {
  ParameterColumns c;
  const std::pair<std::u16string_view, int*> wanted[] = {
      {u"PointType", &c.pointType},     {u"Name", &c.name},     {u"Parameter", &c.parameter},
      {u"Description", &c.description}, {u"Access", &c.access}, {u"DataType", &c.dataType},
  };
  const int count = statement.ColumnCount();
  for (int column = 1; column <= count; ++column) {
    odbc::ColumnDescription description;
    if (!statement.DescribeColumn(column, description)) return std::nullopt;
    for (const auto& [name, at] : wanted) {
      if (*at == 0 && text::CompareNoCase(description.name, name) == 0) *at = column;
    }
  }
  for (const auto& [name, at] : wanted) {
    const bool needed = rules.typeFromRow || (at != &c.access && at != &c.dataType);
    if (*at == 0 && needed) return std::nullopt;
  }
  return c;
}

// A column the table lacks (0) reads as empty.
bool Field(odbc::Statement& statement, int column, std::u16string& text) {
  if (column == 0) {
    text.clear();
    return true;
  }
  bool isNull = false;
  return statement.GetText(column, text, isNull, kTextLimit);
}

// One row's fields: false when a field could not be read (the walk fails), `problem` set for a
// row whose numbers are none.
bool ReadRow(odbc::Statement& statement, const ParameterColumns& c, ParameterRow& row, std::string& problem) {
  std::u16string pointType;
  std::u16string parameter;
  if (!Field(statement, c.pointType, pointType) || !Field(statement, c.name, row.name) ||
      !Field(statement, c.parameter, parameter) || !Field(statement, c.description, row.description) ||
      !Field(statement, c.access, row.access) || !Field(statement, c.dataType, row.dataType)) {
    return false;
  }
  const auto type = ParseParameterNumber(pointType);
  const auto number = ParseParameterNumber(parameter);
  if (!type || type->tenth != 0 || type->parameter > kHighestPointType) {
    problem = "the point type is no whole number of 0-255";
  } else if (!number) {
    problem = "the parameter is no number of 0-255";
  } else {
    row.pointType = type->parameter;
    row.parameter = number->parameter;
    row.tenth = number->tenth;
  }
  return true;
}

// The firmware version, the first value of the version query's first row: kReadDone,
// kRecordsetFailed or kImportFileInvalid (no row, or no number).
int ReadFirmware(odbc::Connection& connection, std::u16string_view query, float& firmware) {
  odbc::Statement statement(connection);
  if (!statement.ExecuteDirect(std::u16string(query)) || statement.ColumnCount() < 1) return kRecordsetFailed;
  if (!statement.Fetch()) return statement.LastError().empty() ? kImportFileInvalid : kRecordsetFailed;
  std::u16string text;
  if (!Field(statement, 1, text)) return kRecordsetFailed;
  const auto version = ParseDecimalText(text);
  if (!version) return kImportFileInvalid;
  firmware = static_cast<float>(*version);
  return kReadDone;
}

int ReadParameters(odbc::Connection& connection, const DatabaseFiles& files, const GenerationRules& rules,
                   RocTagMaker& maker, const kit::ImportLog& log) {
  odbc::Statement statement(connection);
  if (!statement.ExecuteDirect(std::u16string(rules.parameterQuery))) return kRecordsetFailed;
  const auto columns = ColumnsOf(statement, rules);
  if (!columns) return kRecordsetFailed;
  log(Text(strings::kImportingTags), kit::kImportInformation);
  for (int number = 1; statement.Fetch(); ++number) {
    ParameterRow row;
    std::string problem;
    if (!ReadRow(statement, *columns, row, problem)) return kRecordsetFailed;
    if (!problem.empty()) {
      const std::u16string reason(problem.begin(), problem.end());
      FwLogMessage(strings::kParameterRowRefused, files.master.c_str(), number, reason.c_str());
      continue;
    }
    maker.Take(row);
  }
  if (!statement.LastError().empty()) return kRecordsetFailed;
  log(Text(strings::kBuildingProject), kit::kImportInformation);
  return kReadDone;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> BytesOfConfigValue(std::u16string text, bool binary) {
  std::vector<std::uint8_t> bytes;
  if (binary) {
    if (text.size() >= 3 && (text[0] == u'X' || text[0] == u'x') && text[1] == u'\'' && text.back() == u'\'') {
      text = text.substr(2, text.size() - 3);
    }
    if (text.size() % 2 != 0) return std::nullopt;
    for (std::size_t i = 0; i < text.size(); i += 2) {
      const int high = HexDigit(text[i]);
      const int low = HexDigit(text[i + 1]);
      if (high < 0 || low < 0) return std::nullopt;
      bytes.push_back(static_cast<std::uint8_t>(high << 4 | low));
    }
    return bytes;
  }
  for (const char16_t c : text) {
    if (c > 0xFF) return std::nullopt;
    bytes.push_back(static_cast<std::uint8_t>(c));
  }
  return bytes;
}

DatabaseLogin DatabaseLoginSetting() {
  CString driver;
  CString user;
  FwReadRegistryString(kDriverValue, kDefaultDriver, driver);
  FwReadRegistryString(kUserValue, kDefaultUser, user);
  return {static_cast<const WCHAR*>(driver), static_cast<const WCHAR*>(user)};
}

std::optional<std::u16string> DatabaseConnectString(const std::u16string& file, const std::u16string& permissions,
                                                    const DatabaseLogin& login) {
  return odbc::BuildPlainConnectString({
      {u"DBQ", file},
      {u"Database", file},
      {u"Driver", login.driver},
      {u"DriverId", u"25"},
      {u"FIL", u"MS Access"},
      {u"MaxBufferSize", u"2048"},
      {u"MaxScanRows", u"8"},
      {u"PageTimeout", u"5"},
      {u"SafeTransactions", u"0"},
      {u"Threads", u"3"},
      {u"UID", login.user},
      {u"UserCommitSync", u"Yes"},
      {u"SystemDB", permissions},
  });
}

std::optional<DevicePoints> PointsOfConfigValues(const std::vector<std::uint8_t>& third,
                                                 const std::vector<std::uint8_t>& fourth) {
  if (third.size() < kConfigurationFrom + kConfigurationBytes || fourth.size() < kIoMapBytes) return std::nullopt;
  const auto from = third.begin() + static_cast<std::ptrdiff_t>(kConfigurationFrom);
  return DevicePoints{.configuration = {from, from + static_cast<std::ptrdiff_t>(kConfigurationBytes)},
                      .ioMap = {fourth.begin(), fourth.begin() + static_cast<std::ptrdiff_t>(kIoMapBytes)}};
}

int ReadOffline(const DatabaseFiles& files, const DatabaseLogin& login, const GenerationRules& rules,
                RocTagMaker& maker, const kit::ImportLog& log) {
  try {
    DevicePoints points;
    {
      odbc::Connection project;
      if (!Open(project, files.project, files, login)) return kDatabaseNotOpened;
      if (const int read = ReadConfiguration(project, points); read != kReadDone) return read;
      if (!rules.versionQuery.empty()) {
        if (const int read = ReadFirmware(project, rules.versionQuery, points.firmware); read != kReadDone) return read;
      }
    }
    maker.SetPoints(std::move(points));
    odbc::Connection master;
    if (!Open(master, files.master, files, login)) return kDatabaseNotOpened;
    return ReadParameters(master, files, rules, maker, log);
  } catch (const std::bad_alloc&) {
    return kDatabaseNotOpened;
  } catch (...) {
    return kReadFailed;
  }
}

}  // namespace nx::roc
