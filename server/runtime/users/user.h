// One user of the configuration interface: a name (the record's), a description, a
// password and six rights bits. Changes through the setters mark the record modified only
// when the value changes.
//
// Stored form after the record head: the description (record string), the password, then
// one byte per rights bit. Version 0 held five bits (bit 5 is then set) and version 1 six,
// both with the scrambled password of older files; every record is written as version 2,
// with the hashed password.
#pragma once

#include "common/tables/table_obj.h"
#include "platform/mfc/cstring.h"
#include "platform/win/types.h"
#include "server/runtime/users/password.h"

namespace nx::users {

// Rights bits.
inline constexpr int kRightFixed = 0;     // rights not editable, the user not deletable
inline constexpr int kRightTemplate = 1;  // the template user: cannot log in or be deleted
inline constexpr int kRightProject = 2;   // project changes and system-tag writes
inline constexpr int kRightSecond = 3;
inline constexpr int kRightStatusBar = 4;  // status bar and tray handling
inline constexpr int kRightEventLog = 5;   // the "Event Log" settings
inline constexpr int kRightCount = 6;

class CUser final : public CTableObj {
 public:
  static constexpr unsigned short kVersion = 2;
  static constexpr unsigned short kLegacyVersion = 1;

  CUser();
  CUser(const CUser& other);

  int Load(CFile* file, bool settingsOnly) override;
  int Save(CFile* file, bool settingsOnly) override;
  using CTableObj::Load;
  using CTableObj::Save;

  const CString& GetDescription() const { return m_description; }
  void SetDescription(const CString& description);
  const CPassword& GetPassword() const { return m_password; }
  void SetPassword(const CPassword& password);
  DWORD GetRights() const { return m_rights; }
  bool HasRight(int bit) const { return (m_rights & (1u << bit)) != 0; }
  // Bits 2 to 5 only; the others come from the file.
  void SetRight(int bit, bool on);
  // For building tables in code (tests, a first deployment): any bit.
  void SetRightsWord(DWORD rights) { m_rights = rights; }

  bool IsTemplate() const { return HasRight(kRightTemplate); }
  bool IsDeletable() const { return !HasRight(kRightFixed) && !HasRight(kRightTemplate); }

 private:
  CString m_description;
  CPassword m_password;
  DWORD m_rights = 0;
};

}  // namespace nx::users
