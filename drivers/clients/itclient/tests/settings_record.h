// A device settings record as a project holds it, of any version.
#pragma once

#include <vector>

#include "common/tables/file_string.h"
#include "common/tables/record_fields.h"
#include "platform/files/memory_file.h"
#include "platform/win/types.h"

namespace nx::itclient::test {

struct RecordFields {
  DWORD method = 0;
  CString folder;
  CString csv = u"*.csv";
  DWORD options = 3;
  DWORD naming = 1;
  DWORD mode = 0;
  DWORD maxActive = 60000;
  DWORD remove = 1;
};

// The defaults with the update settings.
inline RecordFields UpdateFields(DWORD mode, DWORD maxActive = 60000, DWORD remove = 1) {
  RecordFields fields;
  fields.mode = mode;
  fields.maxActive = maxActive;
  fields.remove = remove;
  return fields;
}

// The fields that `version` holds, after the base words.
inline std::vector<BYTE> SettingsRecord(WORD version, const RecordFields& f) {
  using tables::records::Write;
  CMemFile file;
  Write<WORD>(&file, 0);
  Write<WORD>(&file, version);
  if (version >= 1) Write<DWORD>(&file, f.method);
  WriteFileString(&file, f.folder);
  if (version >= 1) WriteFileString(&file, f.csv);
  Write<DWORD>(&file, f.options);
  if (version >= 2) Write<DWORD>(&file, f.naming);
  Write<DWORD>(&file, f.mode);
  Write<DWORD>(&file, f.maxActive);
  Write<DWORD>(&file, f.remove);
  return file.Detach();
}

}  // namespace nx::itclient::test
