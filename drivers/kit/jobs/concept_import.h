// The import of a device's Concept variable export file into generated tag definitions
// (automatic tag generation of the Modbus and Virel drivers). Every usable record becomes one
// tag; a refused record is reported and skipped, and never stops the import.
#pragma once

#include <array>

#include "platform/mfc/cstring.h"
#include "platform/resources/string_table.h"
#include "platform/win/types.h"

class CTagDatabaseContainer;

namespace nx::kit {

// The driver's message IDs for what the import reports; the serial drivers' by default.
struct ImportMessages {
  UINT importing = 3513;             // "Importing tag database from file: '%s'." (path)
  UINT lowMemory = 2504;             // "Tag import failed due to low memory resources."
  UINT fileException = 2505;         // "File exception encountered during tag import."
  UINT badField = 2506;              // record number, field number
  UINT descriptionTruncated = 2507;  // record number
  UINT nameChanged = 2508;           // old name, new name
  UINT unsupportedType = 2509;       // name, type
};

// The import's texts under a driver's message IDs, for the driver's string table.
constexpr std::array<nx::resources::StringEntry, 7> ImportMessageTexts(const ImportMessages& ids) {
  return {{{ids.importing, u"Importing tag database from file: '%s'."},
           {ids.lowMemory, u"Tag import failed due to low memory resources."},
           {ids.fileException, u"File exception encountered during tag import."},
           {ids.badField, u"Error parsing import file record number %d, field %d."},
           {ids.descriptionTruncated, u"Description truncated for import file record number %d."},
           {ids.nameChanged, u"Imported tag name '%s' is invalid.  Name changed to '%s'."},
           {ids.unsupportedType, u"Tag '%s' could not be imported because data type '%s' is not supported."}}};
}

// Lines are read this many characters at a time; the rest of a longer line is dropped.
inline constexpr UINT kMaxRecordCharacters = 254;

// Reads the variable file at `path` into `tags` (descriptions kept when `displayDescriptions`);
// false when the file cannot be opened or read. A file that cannot be opened is reported to
// the event log with the file error's text, and in a message box that the platform answers by
// itself when no one is there to see it.
bool ImportConceptVariableFile(CTagDatabaseContainer& tags, const CString& path, bool displayDescriptions,
                               const ImportMessages& messages);

}  // namespace nx::kit
