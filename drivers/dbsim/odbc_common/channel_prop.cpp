/*
 * Keeps a channel's data source and login in a field table, and beside it a count of devices
 * waiting for tag generation. The settings are read through Inspect and changed through
 * ChangeMember; the count lies outside the schema and takes the property's lock itself. The
 * password passes through the key file's protection on its way into and out of a stored record.
 */
#include "drivers/dbsim/odbc_common/channel_prop.h"

#include <array>
#include <optional>

#include "common/odbc/password_protection.h"
#include "drivers/dbsim/odbc_common/module_text.h"
#include "drivers/dbsim/odbc_common/strings.h"
#include "drivers/dbsim/odbc_common/wide_text.h"

namespace nx::odbc_common {
namespace {

using S = OdbcChannelSettings;
using kit::Member;
using kit::RecordKind;

// Stored records depend on these numbers. The timeout exists from version 1 on and the password is
// sealed from version 2 on, so a version 0 record has just the three texts, with the password in
// plain form.
constexpr std::array<kit::Field<S>, 4> kFields{{
    Member(&S::dataSource).InRecord(RecordKind::Text, 0),
    Member(&S::userName).InRecord(RecordKind::Text, 1),
    Member(&S::password).InRecord(RecordKind::Sealed, 2).SealedFrom(2),
    Member(&S::loginTimeout).InRecord(RecordKind::Dword, 3, 1),
}};
constexpr kit::Schema<S> kSchema{.fields = kFields, .version = COdbcChannelProp::kVersion};

// A record without the timeout (version 0) keeps the channel's; an XML load keeps everything.
constexpr kit::PropRules kRules{.recordStart = kit::LoadStart::Current, .xmlStart = kit::LoadStart::Current};

}  // namespace

std::optional<CString> COdbcChannelProp::KeyFileSealing::Seal(const CString& secret) {
  return nx::odbc::PasswordProtection(m_keyPath).Protect(secret);
}

CString COdbcChannelProp::KeyFileSealing::Open(const CString& stored) {
  return nx::odbc::PasswordProtection(m_keyPath).Unprotect(stored);
}

COdbcChannelProp::COdbcChannelProp(CTableObj* owner, std::u16string keyPath)
    : SchemaProp(owner, kSchema, kRules, S{}), m_sealing(std::move(keyPath)) {}

// The lambda returns a copy, so the caller's text stays valid when another thread changes the
// setting.
CString COdbcChannelProp::GetDataSource() {
  return Inspect([](const S& s) { return s.dataSource; });
}

CString COdbcChannelProp::GetUserName() {
  return Inspect([](const S& s) { return s.userName; });
}

CString COdbcChannelProp::GetPassword() {
  return Inspect([](const S& s) { return s.password; });
}

DWORD COdbcChannelProp::GetLoginTimeout() {
  return Inspect([](const S& s) { return s.loginTimeout; });
}

void COdbcChannelProp::SetDataSource(const CString& value) { ChangeMember(&S::dataSource, value); }
void COdbcChannelProp::SetUserName(const CString& value) { ChangeMember(&S::userName, value); }
void COdbcChannelProp::SetPassword(const CString& value) { ChangeMember(&S::password, value); }
void COdbcChannelProp::SetLoginTimeout(DWORD seconds) {
  ChangeMember(&S::loginTimeout, static_cast<std::uint32_t>(seconds));
}

nx::odbc::Login COdbcChannelProp::GetSettings() {
  // Read in one Inspect call, so that a change in between cannot pair the old user name with the
  // new password.
  return Inspect([](const S& s) {
    return nx::odbc::Login{WideText(s.dataSource), WideText(s.userName), WideText(s.password), s.loginTimeout};
  });
}

void COdbcChannelProp::BeginGeneration() {
  kit::PropLock lock(*this);
  ++m_pendingGenerations;
}

void COdbcChannelProp::EndGeneration() {
  kit::PropLock lock(*this);
  // Needs an earlier BeginGeneration, as nothing stops the count at zero. ChannelGenerations skips
  // the channel while it is zero or less.
  --m_pendingGenerations;
}

int COdbcChannelProp::GetPendingGenerations() {
  kit::PropLock lock(*this);
  return m_pendingGenerations;
}

void COdbcChannelProp::Copy(const CCustomProp& other) {
  // The const is cast away because reading the other property's count takes its lock, which a
  // const object does not allow.
  auto* typed = dynamic_cast<COdbcChannelProp*>(const_cast<CCustomProp*>(&other));
  if (typed == nullptr) {
    CCustomProp::Copy(other);
    return;
  }
  SchemaProp::Copy(other);
  // Read before this object's own lock is taken. Holding both locks could deadlock two threads
  // that copy two properties into each other.
  const int pending = typed->GetPendingGenerations();
  kit::PropLock lock(*this);
  m_pendingGenerations = pending;
}

void COdbcChannelProp::AppendSummaryPart(CString& text, const S& settings) {
  CString summary;
  // The summary's text must take two strings and an integer in this order. The password is left
  // out of it.
  summary.Format(ModuleText(strings::kChannelSummary), static_cast<const WCHAR*>(settings.dataSource),
                 static_cast<const WCHAR*>(settings.userName), static_cast<int>(settings.loginTimeout));
  text += summary;
}

}  // namespace nx::odbc_common
