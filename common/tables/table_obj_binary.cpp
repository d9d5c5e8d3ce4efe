// The binary record head: reserved word, type, version, selected byte, name.
#include <cstdint>

#include "common/tables/file_string.h"
#include "common/tables/record_fields.h"
#include "common/tables/table_obj.h"
#include "platform/files/file.h"

namespace {

// A file on disk has a system handle; memory files (clipboard, undo, backups) have none.
bool IsFileOnDisk(const CFile* file) { return file->m_hFile != CFile::hFileNull; }

}  // namespace

int CTableObj::Load(CFile* file, bool /*settingsOnly*/) {
  using nx::tables::records::Read;
  Read<std::uint16_t>(file);  // reserved
  // The kind is the class's: the model casts records by it, so a head that names another kind
  // of record is damage, not a record to take on.
  if (Read<std::int16_t>(file) != m_type) throw -1;
  m_version = Read<std::uint16_t>(file);
  SetSelected((Read<std::uint8_t>(file) & 1) != 0);
  if (IsFileOnDisk(file)) {
    ReadArchiveString(file, m_name);
    SetModified(false);
  } else {
    // Pasted or restored records are renamed in place, so that their table stays sorted.
    CString name;
    ReadArchiveString(file, name);
    SetName(name);
  }
  return 1;
}

int CTableObj::Save(CFile* file, bool /*settingsOnly*/) {
  using nx::tables::records::Write;
  Write<std::uint16_t>(file, 0);
  Write<std::int16_t>(file, m_type);
  Write<std::uint16_t>(file, m_version);
  Write<std::uint8_t>(file, IsSelected() ? 1 : 0);
  WriteArchiveString(file, m_name);
  if (IsFileOnDisk(file)) SetModified(false);
  return 1;
}
