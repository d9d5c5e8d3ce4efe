// The tag import from element documentation: each documented element of an imported memory
// type becomes one tag, its nickname the name, its element the address (TA and CTA as their V
// words), its memory type the group and its description kept when the device shows them. An
// element file is read from its first line (a title line is skipped as no element); a program
// export only between its "#BEGIN ELEMENT_DOC" and "#END" lines. Tags already added stay when
// the import fails later; the options and the count of renamed names belong to one import.
#pragma once

#include <istream>
#include <string>

#include "drivers/kit/jobs/tag_names.h"

namespace nx::kit {
class TagBuilder;
}

namespace nx::adkoyo {

enum class ImportResult : int { Imported = 1, NotOpened = 3, NoBeginMarker = 4, Failed = 5, OutOfMemory = 6 };

struct ImportOptions {
  bool programFile = false;  // a program export with its begin and end markers
};

class ElementDocImport {
 public:
  // `log`: where the import's status and renaming messages go (kit::FrameworkImportLog()).
  ElementDocImport(const ImportOptions& options, kit::TagBuilder& builder, kit::ImportLog log)
      : m_options(options), m_builder(builder), m_log(std::move(log)) {}

  // Imports the file at `path`; a file that does not open is logged with the system's reason.
  ImportResult RunFile(const std::u16string& path);
  ImportResult Run(std::istream& file);

 private:
  void ReadRecords(class ElementLineReader& lines);
  void BuildTag(const std::u16string& line);

  const ImportOptions m_options;
  kit::TagBuilder& m_builder;
  const kit::ImportLog m_log;
  int m_renamed = 0;
};

// The text the server reports for a failed import.
std::u16string ImportFailureText(ImportResult result);

}  // namespace nx::adkoyo
