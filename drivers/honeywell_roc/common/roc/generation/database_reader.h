// Offline generation's reading of the configuration tool's databases through ODBC: the device
// project file's "tConfig" (the general configuration and I/O map of the device) and, where the
// rules ask, its firmware version, and the master database's "tParameters" (every parameter of
// every point type), both guarded by the workgroup file. Every column is read as text of at
// most 255 characters; the two "tConfig" values, binary columns, arrive as hexadecimal text
// (plain or as the literal X'...'; or, in text columns, as characters that are the bytes) and
// are read whole.
//
// The connect string names the ODBC driver and user of the driver's settings ("Microsoft
// Access Driver (*.mdb)" and "Admin" unless the registry says otherwise), so that any ODBC
// driver that reads the files may stand in; the file goes under both DBQ and Database, the
// keys the drivers look for. The values go as they are, which every driver reads (SQLite's
// reads no braces), and a value holding ';', '{' or '}' is refused: no path can end its value
// early or add a key. A file that does not exist is not opened (a stand-in would make it).
#pragma once

#include <optional>
#include <string>

#include "drivers/honeywell_roc/common/roc/generation/generation_rules.h"
#include "drivers/honeywell_roc/common/roc/generation/tag_maker.h"
#include "drivers/kit/jobs/tag_names.h"

namespace nx::roc {

// The result codes of a generation's reading.
enum ReadResult : int {
  kReadDone = 1,
  kReadAborted = 2,
  kImportFileNotFound = 3,
  kImportFileInvalid = 4,
  kReadFailed = 5,
  kDatabaseNotOpened = 6,
  kDatabaseFailed = 7,
  kRecordsetFailed = 8,
};

struct DatabaseFiles {
  std::u16string project;      // the device project file
  std::u16string permissions;  // the workgroup file
  std::u16string master;       // the master database
};

struct DatabaseLogin {
  std::u16string driver;
  std::u16string user;
};

// The driver's registry values "DatabaseDriver" and "DatabaseUser", with their defaults.
DatabaseLogin DatabaseLoginSetting();

// The connect string of one database; nothing when a value could change it.
std::optional<std::u16string> DatabaseConnectString(const std::u16string& file, const std::u16string& permissions,
                                                    const DatabaseLogin& login);

// The bytes of a "tConfig" value: a binary column's from its hexadecimal text (which some
// drivers write as the literal X'...'), another's from its characters; nothing for text that
// holds no bytes.
std::optional<std::vector<std::uint8_t>> BytesOfConfigValue(std::u16string text, bool binary);

// The general configuration (80 bytes from the value's seventh) and the I/O map (140 bytes)
// of a "tConfig" row's third and fourth values, as their bytes; nothing when either is short.
std::optional<DevicePoints> PointsOfConfigValues(const std::vector<std::uint8_t>& third,
                                                 const std::vector<std::uint8_t>& fourth);

// Reads the project file's configuration into the maker, then hands it every row of the master
// database's parameters; logs the import's start and end through `log`.
int ReadOffline(const DatabaseFiles& files, const DatabaseLogin& login, const GenerationRules& rules,
                RocTagMaker& maker, const kit::ImportLog& log);

}  // namespace nx::roc
