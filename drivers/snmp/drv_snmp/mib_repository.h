// The MIB module repository of the configuration side: the module files of one folder, found
// by their headers (a name followed by DEFINITIONS, whatever the file is called), with each
// module's file, description and date, and the display form of a module date.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace nx::snmp {

inline constexpr const char* kNoModuleDescription = "No Description Available";

// What the header of one module file tells.
struct MibModuleHeader {
  std::string name;
  std::string description = kNoModuleDescription;
  // The LAST-UPDATED text as written; empty when the module has none.
  std::string date;
  // Modules imported FROM that `known` did not know, in the order met.
  std::vector<std::string> missingImports;
};

// Reads the header of a module's text; false when its first two tokens are not a name and
// DEFINITIONS. Tokens are those of the MIB grammar: "--" comments, quoted strings, words.
// The module identity's DESCRIPTION becomes one line with single blanks. `known` tells
// whether an imported module has a file.
bool ReadMibModuleHeader(std::string_view text, const std::function<bool(const std::string&)>& known,
                         MibModuleHeader& header);

// The display form of a date text: 13 characters YYYYMMDDHHMMZ or 11 YYMMDDHHMMZ (19YY), in
// the C library's ctime form without its line feed, as local time; false for another length
// (and for characters that make no time the C library can write).
bool FormatModuleDate(std::string_view date, std::string& display);

// The modules of a folder: every regular file whose text begins with a module header, taken
// in the order of their names, so that of two files with one module name the later wins.
class CMibRepository {
 public:
  // Indexes the module files of `folder` (nothing when it is missing or holds none).
  void AddFolder(const std::u16string& folder);

  const std::map<std::string, std::u16string>& Files() const { return m_files; }
  const std::map<std::string, std::string>& Descriptions() const { return m_descriptions; }
  // The module's date text: its LAST-UPDATED text, or else its file's modification time in
  // local time as "%Y%m%d%H%MZ"; empty when the module is not indexed.
  std::string DateOf(const std::string& module) const;
  const std::vector<std::u16string>& Folders() const { return m_folders; }

 private:
  std::vector<std::u16string> m_folders;
  std::map<std::string, std::u16string> m_files;
  std::map<std::string, std::string> m_descriptions;
  std::map<std::string, std::string> m_dates;
};

}  // namespace nx::snmp
