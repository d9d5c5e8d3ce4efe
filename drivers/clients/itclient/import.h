// The tag import of a device: from an InTouch CSV export, which the driver parses itself, or
// from the tag browser program, which sends one tag after another through a shared-memory file
// (browser_import.h). Both give each imported tag to an ImportTarget, which applies the
// device's options (descriptions, system tags, naming) and appends the generated tag entry.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "common/contract/tag_database_container.h"
#include "common/tables/unique_name.h"

namespace nx::itclient {

struct DeviceSettings;

struct ImportOptions {
  bool descriptions = true;
  bool systemTags = true;
  std::uint32_t naming = 1;
  bool readOnlyModel = false;
};

ImportOptions ImportOptionsOf(const DeviceSettings& settings, bool readOnlyModel);

struct TagKind {
  DATATYPE dataType = DATATYPE_DEFAULT;
  DWORD access = 1;  // 1 read/write, 0 read only
};

// The longest imported name (address) taken; names are cut to this many characters; the
// description is cut to this many.
inline constexpr std::size_t kMaxImportedAddress = 128;
inline constexpr std::size_t kMaxTagNameLength = 256;
inline constexpr std::size_t kMaxDescription = 63;
inline constexpr DWORD kImportedScanRateMs = 100;

// The tag name the naming gives an imported name (cut to 256 characters), and whether it
// differs; none for a naming that is neither Legacy nor Enhanced.
std::optional<std::u16string> ImportedTagName(std::u16string_view imported, std::uint32_t naming, bool& changed);

class ImportTarget {
 public:
  ImportTarget(const ImportOptions& options, CTagDatabaseContainer& container);

  // Adds the tag, or skips it with its message; `kind` none: a type the import cannot resolve.
  void Add(std::u16string_view imported, std::u16string_view description, std::optional<TagKind> kind);
  bool WantsDescriptions() const { return m_options.descriptions; }

 private:
  bool Taken(const CString& name) const;

  const ImportOptions m_options;
  CTagDatabaseContainer& m_container;
  std::unordered_set<std::u16string> m_names;  // lower case
  nx::tables::UniqueNamer m_namer;             // over m_names
};

// Imports the tags of a CSV export's text (8-bit, lines ended by "\n" or "\r\n").
void ImportCsvText(std::string_view text, ImportTarget& target);
// Imports the CSV file at the path; a file that cannot be opened is reported.
void ImportCsvFile(const std::u16string& path, ImportTarget& target);

}  // namespace nx::itclient
