/*
 * Keeps the users as records of a CTable, moves them to and from their file and answers logins.
 * The file is the magic word followed by what CTable's Save writes, and LoadFile reads it in the
 * same order. Both login checks end in the UTF-16 one, which holds the table's lock only while it
 * finds the user and copies the password.
 */
#include "server/runtime/users/user_table.h"

#include <cstdint>
#include <string>

#include "common/tables/record_fields.h"
#include "platform/paths/paths.h"
#include "platform/text/utf.h"
#include "server/model/persistence/buffered_file.h"
#include "server/runtime/users/user.h"

namespace nx::users {
namespace {

CString FilePath(const WCHAR* folder) {
  return CString(nx::paths::Join(folder != nullptr ? folder : u"", CUserTable::kFileName).c_str());
}

}  // namespace

CUserTable::CUserTable() : CTable(kRecordUser, true, kGrowBy) {}

CTableObj* CUserTable::CreateRecord() { return new CUser(); }

CTableObj* CUserTable::CopyRecord(int index) const {
  const auto* user = static_cast<const CUser*>(GetAt(index));
  // The caller owns the copy.
  return user != nullptr ? new CUser(*user) : nullptr;
}

bool CUserTable::LoadFile(const WCHAR* folder) {
  const CString path = FilePath(folder);
  {
    // The inner scope closes the file before SaveFile opens the same path for writing, which the
    // shareDenyWrite handle would otherwise block.
    CBufferedFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) return false;
    try {
      if (nx::tables::records::Read<std::uint32_t>(&file) != kMagic) return false;
    } catch (...) {
      // A read that throws, as on a file too short for the magic word, counts as a wrong file.
      return false;
    }
    if (!Load(&file)) return false;
  }
  // A failed rewrite does not fail the load; the users are in memory by then.
  if (IsModified()) SaveFile(folder);
  return true;
}

bool CUserTable::SaveFile(const WCHAR* folder) {
  CBufferedFile file;
  if (!file.Open(FilePath(folder), CFile::modeCreate | CFile::modeWrite)) return false;
  try {
    nx::tables::records::Write<std::uint32_t>(&file, kMagic);
    if (!Save(&file)) {
      file.Abort();
      return false;
    }
    // Closed inside the try, so that an error thrown while closing also leads to Abort and false.
    file.Close();
  } catch (...) {
    file.Abort();
    return false;
  }
  return true;
}

CUser* CUserTable::GetTemplateUser() const {
  for (int index = 0; index < GetCount(); ++index) {
    auto* user = static_cast<CUser*>(GetAt(index));
    if (user->IsTemplate()) return user;
  }
  return nullptr;
}

CUser* CUserTable::FindUser(const WCHAR* name) const { return static_cast<CUser*>(Find(name)); }

bool CUserTable::CheckLogin(const WCHAR* name, const CString& password) const {
  // The slow comparison runs on a copy, outside the table's lock.
  CPassword stored;
  Lock();
  const CUser* user = FindUser(name);
  const bool mayLogIn = user != nullptr && !user->IsTemplate();
  if (mayLogIn) stored = user->GetPassword();
  // From here on only the copied password and the flag are used, since another thread may now
  // change or delete the user.
  Unlock();
  return mayLogIn && !stored.IsEmpty() && stored.IsEqual(password);
}

bool CUserTable::CheckLogin(std::string_view user, std::string_view password) {
  const std::u16string name = nx::text::Utf8ToUtf16(user);
  // The length is passed explicitly below, so a null character inside the typed password does not
  // cut it short.
  const std::u16string typed = nx::text::Utf8ToUtf16(password);
  return CheckLogin(name.c_str(), CString(typed.c_str(), static_cast<int>(typed.size())));
}

}  // namespace nx::users
