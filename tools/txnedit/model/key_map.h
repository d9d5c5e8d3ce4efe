// The map from unsolicited keys to the transactions that handle their frames, kept in
// ascending key order. Entries hold no length: a lookup compares the first n bytes, n being
// the length of the key looked up, so a key also finds an entry that begins with it.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "platform/win/types.h"
#include "tools/txnedit/model/model_types.h"

class CTableObj;

namespace nx::txn {

class CTxnTransaction;

class CTxnUnsolicitedKeyMap {
 public:
  CTxnUnsolicitedKeyMap();
  // The transactions still in the map forget it.
  ~CTxnUnsolicitedKeyMap();
  CTxnUnsolicitedKeyMap(const CTxnUnsolicitedKeyMap&) = delete;
  CTxnUnsolicitedKeyMap& operator=(const CTxnUnsolicitedKeyMap&) = delete;

  // False when the key is found already (or is longer than 32 bytes).
  bool Add(const BYTE* key, std::size_t length, CTxnTransaction* transaction);
  void Remove(const BYTE* key, std::size_t length);
  CTxnTransaction* Find(const BYTE* key, std::size_t length) const;
  // Binary search over the first length (modulo 256) bytes; -1 when none matches.
  int FindIndex(const BYTE* key, std::size_t length) const;
  void RemoveAll();
  int GetCount() const { return static_cast<int>(m_entries.size()); }
  // Adds the key of every unsolicited transaction under the object (a device profile, tag
  // group, tag block, tag or transaction); keys already present are passed by.
  void AddTransactionsOf(CTableObj* object);
  // Removes the transaction's entries (a transaction that ends or changes its key).
  void Withdraw(CTxnTransaction* transaction);

 private:
  struct Entry {
    std::array<BYTE, kMaxKeyBytes> key{};
    CTxnTransaction* transaction = nullptr;
  };
  // The array grows by this many entries.
  static constexpr std::size_t kGrowth = 32;

  // <0, 0 or >0 over the first `length` bytes.
  static int Compare(const Entry& entry, const BYTE* key, std::size_t length);

  // Tells every transaction of the map that it is no longer in it.
  void ForgetAll();

  std::vector<Entry> m_entries;
};

}  // namespace nx::txn
