/*
 * Matches a key to its transaction by binary search over fixed-size, zero-padded entries, and can
 * fill itself by walking a tree of model objects. Entries and transactions point at each other: an
 * entry holds a plain pointer that it does not own, and the transaction's m_keyMap points back to
 * the map. Code that drops an entry has to clear that back pointer too, and a transaction has to
 * be withdrawn before it ends, or one side would keep pointing at freed memory.
 */
#include "tools/txnedit/model/key_map.h"

#include <algorithm>
#include <cstring>

#include "tools/txnedit/model/device_profile.h"
#include "tools/txnedit/model/tag.h"
#include "tools/txnedit/model/tag_group.h"
#include "tools/txnedit/model/transaction.h"

namespace nx::txn {

CTxnUnsolicitedKeyMap::CTxnUnsolicitedKeyMap() { m_entries.reserve(kGrowth); }

CTxnUnsolicitedKeyMap::~CTxnUnsolicitedKeyMap() { ForgetAll(); }

void CTxnUnsolicitedKeyMap::ForgetAll() {
  for (Entry& entry : m_entries) entry.transaction->m_keyMap = nullptr;
}

// Searches by pointer, not by key, so it still finds the entries after the transaction's key has
// changed.
void CTxnUnsolicitedKeyMap::Withdraw(CTxnTransaction* transaction) {
  std::erase_if(m_entries, [transaction](const Entry& entry) { return entry.transaction == transaction; });
  transaction->m_keyMap = nullptr;
}

int CTxnUnsolicitedKeyMap::Compare(const Entry& entry, const BYTE* key, std::size_t length) {
  // A zero length matches any entry, and bytes past the 32nd are not compared. An entry beginning
  // 01 02 gives 0 for the one-byte key 01, and a negative result for 01 03.
  return length == 0 ? 0 : std::memcmp(entry.key.data(), key, std::min(length, kMaxKeyBytes));
}

// Relies on ascending entries. When several begin with the key, the first one probed wins: among
// 01 01, 01 02 and 01 03, the one-byte key 01 stops at index 1.
int CTxnUnsolicitedKeyMap::FindIndex(const BYTE* key, std::size_t length) const {
  length %= 256;
  int low = 0;
  int high = GetCount() - 1;
  while (low <= high) {
    const int middle = (low + high) / 2;
    const int order = Compare(m_entries[static_cast<std::size_t>(middle)], key, length);
    if (order == 0) return middle;
    if (order < 0)
      low = middle + 1;
    else
      high = middle - 1;
  }
  return -1;
}

CTxnTransaction* CTxnUnsolicitedKeyMap::Find(const BYTE* key, std::size_t length) const {
  const int index = FindIndex(key, length);
  return index < 0 ? nullptr : m_entries[static_cast<std::size_t>(index)].transaction;
}

bool CTxnUnsolicitedKeyMap::Add(const BYTE* key, std::size_t length, CTxnTransaction* transaction) {
  // With 01 02 stored, the one-byte key 01 counts as found and is refused. With only 01 stored, 01
  // 02 passes, because the padding byte 00 differs from 02.
  if (transaction == nullptr || length > kMaxKeyBytes || FindIndex(key, length) >= 0) return false;
  Entry entry;
  if (length != 0) std::memcpy(entry.key.data(), key, length);
  entry.transaction = transaction;
  transaction->m_keyMap = this;
  const auto at = std::lower_bound(m_entries.begin(), m_entries.end(), entry,
                                   [](const Entry& a, const Entry& b) { return a.key < b.key; });
  if (m_entries.size() == m_entries.capacity()) m_entries.reserve(m_entries.size() + kGrowth);
  m_entries.insert(at, entry);
  return true;
}

void CTxnUnsolicitedKeyMap::Remove(const BYTE* key, std::size_t length) {
  const int index = FindIndex(key, length);
  if (index < 0) return;
  m_entries[static_cast<std::size_t>(index)].transaction->m_keyMap = nullptr;
  m_entries.erase(m_entries.begin() + index);
}

void CTxnUnsolicitedKeyMap::RemoveAll() {
  // Has to come before the clear, while the entries still lead to their transactions.
  ForgetAll();
  m_entries.clear();
  m_entries.shrink_to_fit();
  m_entries.reserve(kGrowth);
}

// Recurses down to single transactions. Since Add refuses a key it finds and its result is dropped
// here, the walk order decides who keeps a shared key: groups before blocks before loose tags, and
// a block's tags before its own transactions.
void CTxnUnsolicitedKeyMap::AddTransactionsOf(CTableObj* object) {
  if (object == nullptr) return;
  const auto addAll = [this](CTable& table) {
    for (CTableObj* record : table.GetRecords()) AddTransactionsOf(record);
  };
  switch (object->GetType()) {
    case kTypeDeviceProfile: {
      auto* profile = static_cast<CTxnDeviceProfile*>(object);
      addAll(profile->GetTagGroups());
      addAll(profile->GetTagBlocks());
      addAll(profile->GetTags());
      break;
    }
    case kTypeTagGroup: {
      auto* group = static_cast<CTxnTagGroup*>(object);
      addAll(group->GetSubGroups());
      addAll(group->GetTagBlocks());
      addAll(group->GetTags());
      break;
    }
    case kTypeTagBlock: {
      auto* block = static_cast<CTxnTagBlock*>(object);
      addAll(block->GetTags());
      addAll(block->GetTransactions());
      break;
    }
    case kTypeTag:
      addAll(static_cast<CTxnTag*>(object)->GetTransactions());
      break;
    case kTypeTransaction: {
      auto* transaction = static_cast<CTxnTransaction*>(object);
      if (transaction->GetKind() != kTxnUnsolicited) break;
      BYTE key[kMaxKeyBytes];
      const std::size_t length = transaction->GetUnsolicitedKey(key, sizeof key);
      Add(key, length, transaction);
      break;
    }
    default:
      break;
  }
}

}  // namespace nx::txn
