// The alias list as a CSV file: a header of the three column titles (name, mapped path, scan
// rate), then one line per alias. The import takes the columns in the order its header gives,
// any of them left out; it stops at the first bad line, keeping the aliases read before it.
#pragma once

#include <optional>

#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

class CAliasTable;
class CStdioFile;

namespace nx::computed {

enum : UINT {
  kMsgAliasCsvMappingInvalid = 1886,  // line number, mapped path
  kMsgAliasCsvUnderscore = 1887,      // line number, name
  kTitleAliasName = 5203,
  kTitleAliasMappedTo = 5204,
  kTitleAliasScanRate = 5195,
};

// Every alias whose mapping is valid, internal ones only `withInternal`. Throws what the file
// throws when it cannot be written.
void ExportAliasesCsv(CAliasTable& table, CStdioFile& file, WCHAR delimiter, bool withInternal);

// Why an import stopped: the message (1821 to 1827, 1886, 1887) and what it names.
struct AliasCsvFault {
  UINT messageId = 0;
  int line = 0;
  CString text;
};

// Reads the file's aliases into the table, replacing an alias of the same name. Nothing when
// the whole file was read (a file without a header reads nothing and says nothing).
std::optional<AliasCsvFault> ImportAliasesCsv(CAliasTable& table, CStdioFile& file, WCHAR delimiter);

// The message box of a fault, its arguments in the order of its message.
void ShowAliasCsvFault(const AliasCsvFault& fault);

}  // namespace nx::computed
