// The user's own data sources, as the driver manager keeps them in the user's data source
// file (unixODBC's ODBCINI, else ~/.odbc.ini): the drivers installed to choose from, and one
// data source read or written (added or changed) with its driver, database, server and user
// and a password as the caller gives it (sealed by the caller for storage). Besides, one
// setting of any data source, the user's or the system's.
#pragma once

#include <string>
#include <vector>

namespace nx::odbc {

struct UserDataSource {
  std::u16string name;
  std::u16string driver;    // an installed driver's name
  std::u16string database;  // a database or a database file
  std::u16string server;
  std::u16string user;
  std::u16string password;  // as stored
};

// The names of the installed drivers, in the driver manager's order.
std::vector<std::u16string> InstalledDrivers();

// Whether the text can name a data source: not empty, none of the characters []{}(),;?*=!@\.
bool IsDataSourceName(const std::u16string& name);

// The user data source of that name; false when the user has none of that name.
bool ReadUserDataSource(const std::u16string& name, UserDataSource& source);

// One setting of a data source as its driver reads it: the user's data source of that name
// first, else the system's; empty when neither has the key (or the name or key cannot be one).
std::u16string DataSourceSetting(const std::u16string& name, const std::u16string& key);

// Adds the user data source or changes it; its fields without a value are removed. False,
// with the reason in `error`, for a name that cannot be one, a driver that is not installed,
// or a file the driver manager cannot write.
bool WriteUserDataSource(const UserDataSource& source, std::u16string& error);

}  // namespace nx::odbc
