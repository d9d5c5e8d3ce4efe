#include "drivers/usercfg/txndrv/device_settings.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "common/tables/record_fields.h"
#include "drivers/usercfg/txndrv/strings.h"
#include "drivers/vallib_3/services.h"
#include "platform/text/ansi.h"

namespace nx::txndrv {
namespace {

using kit::Member;
using kit::RecordKind;
using D = TxnDeviceSettings;

// The profile with its header, read into a profile object of its own for the same device and
// written from the record's profile. The device's profile is replaced, never emptied and
// refilled in place: a transaction the channel is running on the one before keeps it whole
// until the transaction ends.
void ReadProfile(CFile* file, WORD /*version*/, D& s) {
  if (s.profile == nullptr) throw -1;
  auto read = std::make_shared<txn::CTxnDeviceProfile>(s.profile->GetDevice());
  if (!read->LoadWithHeader(file, txn::ProfileVersions::kAny, txn::ProfilePlace::kAtPosition)) throw -1;
  s.profile = std::move(read);
}
void WriteProfile(CFile* file, const D& s) {
  if (s.profile == nullptr || !s.profile->SaveWithHeader(file, txn::ProfilePlace::kAtPosition)) throw -1;
}
bool SameProfile(const D& a, const D& b) { return a.profile == b.profile; }
void CopyProfile(const D& from, D& to) { to.profile = from.profile; }
constexpr kit::RecordPart<D> kProfilePart{ReadProfile, WriteProfile, SameProfile, CopyProfile};

void ReadScrambledPassword(CFile* file, WORD /*version*/, D& s) {
  const auto length = tables::records::Read<std::uint32_t>(file);
  if (length > kLongestPassword) throw -1;
  std::string text(length, '\0');
  if (length != 0 && file->Read(text.data(), length) != length) throw -1;
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(text[i] ^ kPasswordScrambleKey[i]);
  s.password = CString(text::AnsiToUtf16(text).c_str());
}
// Never written: the record holds the sealed form since version 4.
void WriteNothing(CFile* /*file*/, const D& /*s*/) {}
bool SamePassword(const D& a, const D& b) { return a.password == b.password; }
void CopyPassword(const D& from, D& to) { to.password = from.password; }
constexpr kit::RecordPart<D> kScrambledPasswordPart{ReadScrambledPassword, WriteNothing, SamePassword, CopyPassword};

constexpr std::array<kit::Field<D>, 5> kFields{
    kit::Part<D>().InPart(&kProfilePart, 0),
    Member(&D::tagGenerationPending).InRecord(RecordKind::Dword, 1, 1),
    kit::Part<D>().InPart(&kScrambledPasswordPart, 2, 2, 4),
    Member(&D::password).InRecord(RecordKind::Sealed, 2, 4).SealedFrom(4),
    Member(&D::waitTimeMs).InRecord(RecordKind::Dword, 3, 3),
};

// What older records lack gets a new record's value; a password that opens to more than 15
// characters is damage, as is a longer scrambled one.
void FixUp(D& s, WORD version) {
  const D fresh;
  if (version < 1) s.tagGenerationPending = fresh.tagGenerationPending;
  if (version < 2) s.password.Empty();
  if (version < 3) s.waitTimeMs = fresh.waitTimeMs;
  if (s.password.GetLength() > kLongestPassword) throw -1;
  s.password.MakeUpper();
}

constexpr kit::Schema<D> kSchema{kFields, CTxnDeviceProp::kVersion, nullptr, FixUp};
// Both loads start from the record as it is: the XML carries nothing of it.
constexpr kit::PropRules kRules{.recordStart = kit::LoadStart::Current, .xmlStart = kit::LoadStart::Current};

D NewSettings(CTableObj* device) {
  D s;
  s.profile = std::make_shared<txn::CTxnDeviceProfile>(device);
  return s;
}

}  // namespace

CTxnDeviceProp::CTxnDeviceProp(CTableObj* device, std::u16string keyPath)
    : SchemaProp(device, kSchema, kRules, NewSettings(device)), m_sealing(std::move(keyPath)) {}

bool CTxnDeviceProp::SetPassword(const CString& password) {
  if (password.GetLength() > kLongestPassword) return false;
  CString upper = password;
  upper.MakeUpper();
  ChangeMember(&D::password, upper);
  return true;
}

bool CTxnDeviceProp::LogIn(const CString& typed) {
  CString upper = typed;
  upper.MakeUpper();
  const bool matches = Inspect([&upper](const D& s) { return s.password == upper; });
  if (matches) NoteLogIn(true);
  return matches;
}

void CTxnDeviceProp::LogOut() { NoteLogIn(false); }

void CTxnDeviceProp::NoteLogIn(bool loggedIn) {
  if (m_loggedIn.exchange(loggedIn) == loggedIn) return;
  CString device;
  if (GetOwner() != nullptr) GetOwner()->GetQualifiedName(device);
  FwLogMessage(loggedIn ? strings::kUserLoggedIn : strings::kUserLoggedOut, static_cast<const WCHAR*>(device));
}

void CTxnDeviceProp::MarkPacketReceived(DWORD nowTick) {
  kit::PropLock lock(*this);
  m_lastPacketTick = nowTick;
}

bool CTxnDeviceProp::IsWaitTimeExpired(DWORD nowTick) {
  const std::uint32_t wait = GetWaitTime();
  kit::PropLock lock(*this);
  return nowTick - m_lastPacketTick >= wait;
}

}  // namespace nx::txndrv
