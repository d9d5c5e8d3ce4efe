/*
 * Reads and writes data source entries through the installer functions of unixODBC, never opening
 * the files itself. The public functions convert between the program's UTF-16 and the installer's
 * UTF-8, and check names before they become section names. Which files a call reaches depends on a
 * mode kept by the driver manager, so a ConfigMode object has to live around the calls that read
 * or write entries. Only writing reports a reason for failure; the readers answer with false or an
 * empty text.
 */
#include "common/odbc/user_data_sources.h"

#include <odbcinst.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "platform/text/utf.h"

namespace nx::odbc {
namespace {

// Not a path: the installer knows this name and picks the actual file by the configuration mode.
constexpr char kUserFile[] = "odbc.ini";
// Brackets and the equals sign are syntax of the ini file itself. DataSourceSetting holds keys to
// the same set.
constexpr std::u16string_view kForbidden = u"[]{}(),;?*=!@\\";
// The keys of a data source's fields besides its driver.
constexpr char kDatabaseKey[] = "Database";
// Reading and writing share these constants. With a changed text, values stored under the old key
// would be neither found nor removed.
constexpr char kServerKey[] = "Server";
constexpr char kUserKey[] = "UID";
constexpr char kPasswordKey[] = "Password";

// Works on the data source files of the mode (the user's, or both) for its life, then on what
// the driver manager chose.
class ConfigMode {
 public:
  // Without a known previous mode the new one is not set, so the destructor restores only a mode
  // that was really replaced.
  explicit ConfigMode(UWORD mode = ODBC_USER_DSN) { m_set = SQLGetConfigMode(&m_previous) && SQLSetConfigMode(mode); }
  ~ConfigMode() {
    if (m_set) SQLSetConfigMode(m_previous);
  }
  // A copy would restore the previous mode a second time, possibly while another object still
  // needs its own.
  ConfigMode(const ConfigMode&) = delete;
  ConfigMode& operator=(const ConfigMode&) = delete;
  bool Set() const { return m_set; }

 private:
  UWORD m_previous = ODBC_BOTH_DSN;
  bool m_set = false;
};

std::string Narrow(const std::u16string& text) { return nx::text::Utf16ToUtf8(text); }

// A missing key and an empty value both come back as an empty text. The buffer bounds the value at
// 4095 bytes and its terminator.
std::u16string ReadKey(const std::string& section, const char* key) {
  std::array<char, 4096> value{};
  const int length =
      SQLGetPrivateProfileString(section.c_str(), key, "", value.data(), static_cast<int>(value.size()), kUserFile);
  return length > 0 ? nx::text::Utf8ToUtf16(std::string(value.data())) : std::u16string();
}

// The driver manager's last installer error.
std::u16string InstallerError() {
  DWORD code = 0;
  std::array<char, SQL_MAX_MESSAGE_LENGTH> message{};
  WORD length = 0;
  // Any result but plain success gives the fixed text, so a failed write still has a reason to
  // show.
  if (SQLInstallerError(1, &code, message.data(), static_cast<WORD>(message.size()), &length) != SQL_SUCCESS)
    return u"the data source file could not be written";
  return nx::text::Utf8ToUtf16(std::string(message.data()));
}

}  // namespace

std::vector<std::u16string> InstalledDrivers() {
  std::array<char, 16384> list{};
  WORD length = 0;
  std::vector<std::u16string> drivers;
  // On failure the list stays empty, and WriteUserDataSource then refuses every driver. The size
  // passed is one short, which keeps the last byte zero.
  if (!SQLGetInstalledDrivers(list.data(), static_cast<WORD>(list.size() - 1), &length)) return drivers;
  // Names one after the other, each ended by a zero, the list by a second one.
  for (const char* name = list.data(); *name != '\0' && name < list.data() + list.size();
       name += std::string_view(name).size() + 1) {
    drivers.push_back(nx::text::Utf8ToUtf16(name));
  }
  return drivers;
}

bool IsDataSourceName(const std::u16string& name) {
  return !name.empty() && name.find_first_of(kForbidden) == std::u16string::npos;
}

bool ReadUserDataSource(const std::u16string& name, UserDataSource& source) {
  if (!IsDataSourceName(name)) return false;
  const ConfigMode mode;
  if (!mode.Set()) return false;
  const std::string section = Narrow(name);
  // An entry without a driver counts as absent, since ReadKey cannot tell a missing section from a
  // missing key. The caller's struct is untouched in that case.
  const std::u16string driver = ReadKey(section, "Driver");
  if (driver.empty()) return false;
  source = UserDataSource{name,
                          driver,
                          ReadKey(section, kDatabaseKey),
                          ReadKey(section, kServerKey),
                          ReadKey(section, kUserKey),
                          ReadKey(section, kPasswordKey)};
  return true;
}

std::u16string DataSourceSetting(const std::u16string& name, const std::u16string& key) {
  if (!IsDataSourceName(name) || !IsDataSourceName(key)) return {};
  const ConfigMode mode(ODBC_BOTH_DSN);
  if (!mode.Set()) return {};
  return ReadKey(Narrow(name), Narrow(key).c_str());
}

bool WriteUserDataSource(const UserDataSource& source, std::u16string& error) {
  if (!IsDataSourceName(source.name)) {
    error = u"the name is empty or holds one of the characters " + std::u16string(kForbidden);
    return false;
  }
  // Both checks come before the first write, so a refused request leaves the file as it was. The
  // driver name must match exactly, including case.
  const std::vector<std::u16string> drivers = InstalledDrivers();
  if (std::find(drivers.begin(), drivers.end(), source.driver) == drivers.end()) {
    error = u"the driver '" + source.driver + u"' is not installed";
    return false;
  }
  const ConfigMode mode;
  if (!mode.Set()) {
    error = InstallerError();
    return false;
  }
  const std::string section = Narrow(source.name);
  // Comes before the fields because it makes the entry with its driver, without which
  // ReadUserDataSource would not find it.
  if (!SQLWriteDSNToIni(section.c_str(), Narrow(source.driver).c_str())) {
    error = InstallerError();
    return false;
  }
  const std::pair<const char*, const std::u16string*> fields[] = {{kDatabaseKey, &source.database},
                                                                  {kServerKey, &source.server},
                                                                  {kUserKey, &source.user},
                                                                  {kPasswordKey, &source.password}};
  for (const auto& [key, value] : fields) {
    // An empty value removes the key.
    const std::string text = Narrow(*value);
    if (!SQLWritePrivateProfileString(section.c_str(), key, value->empty() ? nullptr : text.c_str(), kUserFile)) {
      error = InstallerError();
      return false;
    }
  }
  return true;
}

}  // namespace nx::odbc
