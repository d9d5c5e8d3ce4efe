/*
 * Reads, writes and changes one user record. Load branches on the record's version for the
 * password and the rights, while Save knows only the current layout and must keep the field order
 * Load expects.
 */
#include "server/runtime/users/user.h"

#include <cstdint>

#include "common/tables/file_string.h"
#include "common/tables/record_fields.h"

namespace nx::users {

CUser::CUser() : CTableObj(kRecordUser, true, kVersion) {}

CUser::CUser(const CUser& other)
    : CTableObj(other), m_description(other.m_description), m_password(other.m_password), m_rights(other.m_rights) {}

void CUser::SetDescription(const CString& description) {
  if (description == m_description) return;
  m_description = description;
  SetModified(true);
}

void CUser::SetPassword(const CPassword& password) {
  if (password == m_password) return;
  m_password = password;
  SetModified(true);
}

void CUser::SetRight(int bit, bool on) {
  // Bits 0 and 1 are turned away here, so the fixed and template marks cannot change this way.
  if (bit < kRightProject || bit >= kRightCount || HasRight(bit) == on) return;
  // The bit is known to differ from `on`, so flipping it gives the wanted value.
  m_rights ^= 1u << bit;
  SetModified(true);
}

int CUser::Load(CFile* file, bool settingsOnly) {
  CTableObj::Load(file, settingsOnly);
  const int version = GetVersion();
  if (version > kVersion) throw -1;
  ReadArchiveString(file, m_description);
  if (version == kVersion) {
    m_password.Load(file);
  } else {
    m_password.LoadLegacy(file);
  }
  // Version 0 stored bits 0 to 4 in five bytes; reading a sixth would take a byte that belongs to
  // what follows the record.
  const int storedBits = version == 0 ? kRightCount - 1 : kRightCount;
  m_rights = 0;
  for (int bit = 0; bit < storedBits; ++bit) {
    if (nx::tables::records::Read<std::uint8_t>(file) != 0) m_rights |= 1u << bit;
  }
  if (version == 0) m_rights |= 1u << kRightEventLog;
  // Kept in the current form from now on: the next save writes the hashed password.
  if (version != kVersion) {
    SetVersion(kVersion);
    SetModified(true);
  }
  return 1;
}

int CUser::Save(CFile* file, bool settingsOnly) {
  CTableObj::Save(file, settingsOnly);
  WriteArchiveString(file, m_description);
  m_password.Save(file);
  for (int bit = 0; bit < kRightCount; ++bit) nx::tables::records::Write<std::uint8_t>(file, HasRight(bit) ? 1 : 0);
  return 1;
}

}  // namespace nx::users
