#include "tools/txnedit/model/transaction.h"

#include <algorithm>
#include <cstring>

#include "tools/txnedit/model/device_profile.h"
#include "tools/txnedit/model/key_map.h"
#include "tools/txnedit/model/model_texts.h"
#include "tools/txnedit/model/record_io.h"

namespace nx::txn {
namespace {

constexpr unsigned kTransactionVersion = 0;

CString NameOfKind(unsigned kind) {
  switch (kind) {
    case kTxnRead:
      return GetDefaultName(DefaultName::kRead);
    case kTxnWrite:
      return GetDefaultName(DefaultName::kWrite);
    case kTxnUnsolicited:
      return GetDefaultName(DefaultName::kUnsolicited);
    case kTxnFunctionBlock:
      return GetDefaultName(DefaultName::kFunctionBlockTxn);
    default:
      return CString();
  }
}

}  // namespace

CTxnTransaction::CTxnTransaction(unsigned kind) : CTxnRecord(kTypeTransaction), m_kind(kind) {
  m_steps.SetOwner(this);
  SetName(NameOfKind(kind));
  SetModified(false);
}

CTxnTransaction::~CTxnTransaction() {
  if (m_keyMap != nullptr) m_keyMap->Withdraw(this);
}

std::size_t CTxnTransaction::GetUnsolicitedKey(BYTE* buffer, std::size_t capacity) const {
  const std::size_t n = std::min<std::size_t>(m_keyLength, capacity);
  if (n != 0) std::memcpy(buffer, m_key.data(), n);
  return n;
}

CTxnDeviceProfile* CTxnTransaction::FindDeviceProfile() const {
  for (const CTableObj* object = this; object != nullptr;) {
    CTable* table = const_cast<CTableObj*>(object)->GetTable();
    object = table != nullptr ? table->GetOwner() : nullptr;
    if (object != nullptr && const_cast<CTableObj*>(object)->GetType() == kTypeDeviceProfile)
      return static_cast<CTxnDeviceProfile*>(const_cast<CTableObj*>(object));
  }
  return nullptr;
}

bool CTxnTransaction::SetUnsolicitedKey(const BYTE* key, std::size_t length) {
  if (m_kind != kTxnUnsolicited) return true;
  if (length > kMaxKeyBytes) return false;
  if (length == m_keyLength && (length == 0 || std::memcmp(key, m_key.data(), length) == 0)) return true;
  CTxnDeviceProfile* profile = FindDeviceProfile();
  UnregisterUnsolicitedKey();
  // An empty key routes nothing, so it is never in the map.
  if (profile != nullptr && length != 0 && !profile->AddUnsolicitedKey(key, length, this)) {
    if (m_keyLength != 0) profile->AddUnsolicitedKey(m_key.data(), m_keyLength, this);
    return false;
  }
  m_key.fill(0);
  if (length != 0) std::memcpy(m_key.data(), key, length);
  m_keyLength = static_cast<BYTE>(length);
  return true;
}

bool CTxnTransaction::RegisterUnsolicitedKey(const BYTE* key, std::size_t length) {
  if (m_kind != kTxnUnsolicited) return true;
  CTxnDeviceProfile* profile = FindDeviceProfile();
  return profile != nullptr && profile->AddUnsolicitedKey(key, length, this);
}

void CTxnTransaction::UnregisterUnsolicitedKey() {
  if (m_keyMap != nullptr) m_keyMap->Withdraw(this);
}

void CTxnTransaction::TransferRecord(CFile* file, bool reading) {
  RecordIo io = OpenRecord(file, reading, kTransactionVersion, kTransactionVersion);
  DWORD kind = m_kind;
  io.Field(kind);
  m_kind = kind;
  io.Field(m_keyLength);
  if (m_keyLength > kMaxKeyBytes) throw -1;
  if (reading) {
    m_key.fill(0);
    if (m_keyLength != 0 && file->Read(m_key.data(), m_keyLength) != m_keyLength) throw -1;
  } else if (m_keyLength != 0) {
    file->Write(m_key.data(), m_keyLength);
  }
  m_steps.Transfer(file, reading);
}

CTxnTransactionTable::CTxnTransactionTable() : CTable(kTypeTransaction, true, 64) {}

CTxnTransaction* CTxnTransactionTable::FindKind(unsigned kind) const {
  for (CTableObj* record : GetRecords()) {
    auto* transaction = static_cast<CTxnTransaction*>(record);
    if (transaction->GetKind() == kind) return transaction;
  }
  return nullptr;
}

}  // namespace nx::txn
