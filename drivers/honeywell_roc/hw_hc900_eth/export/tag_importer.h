// The import of a device's export files into its generated tags, before the generated loop,
// variable, signal and programmer tags: every record of a known section becomes a holding
// register tag (scan rate 500 ms) in the group its section and block give it, named in the
// device's naming style and unique within that group. A bad record is logged once, by the first
// check it fails, and dropped; the file goes on. A file that cannot be read is logged and ends
// the import of the files after it. One importer serves one generation run: the block names it
// has given (beside the generated groups' names) stay taken for the rest of the run.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>

#include "drivers/honeywell_roc/hw_hc900_eth/device_settings.h"
#include "drivers/honeywell_roc/hw_hc900_eth/export/export_sections.h"
#include "drivers/kit/jobs/tag_builder.h"
#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

namespace nx::hc900 {

// Where the import's messages go: the message's ID in the driver's string table and its text.
using ExportLog = std::function<void(UINT id, const std::u16string& text)>;

struct ExportImportOptions {
  bool descriptions = true;
  std::int32_t namingStyle = kEnhancedNaming;
};

// The characters of a line that are read; the rest of a longer line is dropped.
inline constexpr std::size_t kMaxExportLineCharacters = 1023;

class CHc900TagImporter {
 public:
  CHc900TagImporter(kit::TagBuilder& tags, ExportImportOptions options, ExportLog log);

  // Every file in order; false when one could not be opened or read (the later ones are not).
  bool ImportFiles(std::span<const std::u16string> paths);
  // One file's contents: 8-bit text, lines ended by LF or CR LF.
  void ReadFile(std::string_view contents);

 private:
  struct Draft;
  class Fields;

  // The generated groups' names, taken before the first file; false (logged) when memory ran out.
  bool ReserveGeneratedGroups();
  void ParseRecord(std::u16string_view line, int record);
  void ParseSectionRecord(std::u16string_view line, int record);
  // Checks `field` as the record's `column`; false (logged) when the record is dropped.
  bool TakeField(ExportColumn column, int index, const std::u16string& field, Draft& draft, int record);
  void StartBlock(const std::u16string& text, int index, int record);
  void AddTag(Draft& draft, int record);
  std::optional<CString> ReserveGroupName(const std::u16string& name);

  template <typename... Args>
  void Log(UINT id, const Args&... args);

  kit::TagBuilder& m_tags;
  const ExportImportOptions m_options;
  const ExportLog m_log;
  std::unordered_set<std::u16string> m_groupNames;  // lower case

  // The file being read.
  std::optional<ExportSection> m_section;
  std::u16string m_block;
  bool m_headerSeen = false;
};

}  // namespace nx::hc900
