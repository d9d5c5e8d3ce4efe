#include "drivers/dbsim/odbc_common/channel_prop.h"

#include <optional>

#include "common/odbc/password_protection.h"
#include "common/tables/file_string.h"
#include "common/tables/record_fields.h"
#include "drivers/dbsim/odbc_common/module_text.h"
#include "drivers/dbsim/odbc_common/owner_in_use.h"
#include "drivers/dbsim/odbc_common/strings.h"
#include "drivers/dbsim/odbc_common/wide_text.h"
#include "platform/sync/scoped_lock.h"

namespace nx::odbc_common {
namespace {

using PropLock = nx::sync::ScopedLock<CCustomProp>;
using nx::tables::records::Read;
using nx::tables::records::Write;

}  // namespace

COdbcChannelProp::COdbcChannelProp(CTableObj* owner, std::u16string keyPath)
    : CCustomProp(owner, kVersion), m_keyPath(std::move(keyPath)) {}

CString COdbcChannelProp::GetDataSource() {
  PropLock lock(*this);
  return m_dataSource;
}

CString COdbcChannelProp::GetUserName() {
  PropLock lock(*this);
  return m_userName;
}

CString COdbcChannelProp::GetPassword() {
  PropLock lock(*this);
  return m_password;
}

DWORD COdbcChannelProp::GetLoginTimeout() {
  PropLock lock(*this);
  return m_loginTimeout;
}

void COdbcChannelProp::Change(CString& field, const CString& value) {
  PropLock lock(*this);
  if (field == value) return;
  field = value;
  SetModified(true);
}

void COdbcChannelProp::SetDataSource(const CString& value) { Change(m_dataSource, value); }
void COdbcChannelProp::SetUserName(const CString& value) { Change(m_userName, value); }
void COdbcChannelProp::SetPassword(const CString& value) { Change(m_password, value); }

void COdbcChannelProp::SetLoginTimeout(DWORD seconds) {
  PropLock lock(*this);
  if (m_loginTimeout == seconds) return;
  m_loginTimeout = seconds;
  SetModified(true);
}

nx::odbc::Login COdbcChannelProp::GetSettings() {
  PropLock lock(*this);
  return {WideText(m_dataSource), WideText(m_userName), WideText(m_password), m_loginTimeout};
}

void COdbcChannelProp::BeginGeneration() {
  PropLock lock(*this);
  ++m_pendingGenerations;
}

void COdbcChannelProp::EndGeneration() {
  PropLock lock(*this);
  --m_pendingGenerations;
}

int COdbcChannelProp::GetPendingGenerations() {
  PropLock lock(*this);
  return m_pendingGenerations;
}

void COdbcChannelProp::Copy(const CCustomProp& other) {
  const auto* typed = dynamic_cast<const COdbcChannelProp*>(&other);
  if (typed == nullptr) {
    CCustomProp::Copy(other);
    return;
  }
  auto& source = const_cast<COdbcChannelProp&>(*typed);
  const nx::odbc::Login login = source.GetSettings();
  const int pending = source.GetPendingGenerations();
  PropLock lock(*this);
  CCustomProp::Copy(other);
  m_dataSource = login.dataSource.c_str();
  m_userName = login.user.c_str();
  m_password = login.password.c_str();
  m_loginTimeout = login.timeoutSeconds;
  m_pendingGenerations = pending;
}

void COdbcChannelProp::GetSettingsText(CString& text) {
  PropLock lock(*this);
  CString summary;
  summary.Format(ModuleText(strings::kChannelSummary), static_cast<const WCHAR*>(m_dataSource),
                 static_cast<const WCHAR*>(m_userName), static_cast<int>(m_loginTimeout));
  text += summary;
}

int COdbcChannelProp::Load(CFile* file) {
  CCustomProp::Load(file);
  const WORD version = GetVersion();
  CString dataSource;
  CString userName;
  CString password;
  ReadFileString(file, dataSource);
  ReadFileString(file, userName);
  ReadFileString(file, password);
  std::optional<DWORD> timeout;
  if (version != 0) timeout = Read<DWORD>(file);
  SetVersion(kVersion);
  if (OwnerInUse(*this)) return 1;
  if (version >= kVersion) password = nx::odbc::PasswordProtection(m_keyPath).Unprotect(password);
  PropLock lock(*this);
  m_dataSource = dataSource;
  m_userName = userName;
  m_password = password;
  if (timeout) m_loginTimeout = *timeout;
  return 1;
}

int COdbcChannelProp::Save(CFile* file) {
  CString dataSource;
  CString userName;
  CString password;
  DWORD timeout = 0;
  {
    PropLock lock(*this);
    dataSource = m_dataSource;
    userName = m_userName;
    password = m_password;
    timeout = m_loginTimeout;
  }
  const std::optional<CString> sealed = nx::odbc::PasswordProtection(m_keyPath).Protect(password);
  if (!sealed) return 0;  // no key to seal with: the password is never written in the clear
  SetVersion(kVersion);
  CCustomProp::Save(file);
  WriteFileString(file, dataSource);
  WriteFileString(file, userName);
  WriteFileString(file, *sealed);
  Write<DWORD>(file, timeout);
  return 1;
}

}  // namespace nx::odbc_common
