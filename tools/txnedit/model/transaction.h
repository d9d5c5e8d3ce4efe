// A transaction: the steps that read, write or receive a tag or a tag block, or a function
// block's steps. An unsolicited transaction carries the key that routes frames to it.
#pragma once

#include <array>
#include <cstddef>

#include "common/tables/table.h"
#include "common/tables/table_obj.h"
#include "platform/win/types.h"
#include "tools/txnedit/model/command.h"
#include "tools/txnedit/model/model_types.h"
#include "tools/txnedit/model/record.h"

namespace nx::txn {

class CTxnDeviceProfile;
class CTxnUnsolicitedKeyMap;

class CTxnTransaction : public CTxnRecord {
 public:
  // Named by kind: "Read", "Write", "Unsolicited", "FBTransaction", none for kind 0.
  explicit CTxnTransaction(unsigned kind);
  // An unsolicited transaction withdraws its key from the map that holds it.
  ~CTxnTransaction() override;
  CTxnTransaction(const CTxnTransaction&) = delete;
  CTxnTransaction& operator=(const CTxnTransaction&) = delete;

  unsigned GetKind() const { return m_kind; }
  CTxnCommandTable& GetCommands() { return m_steps; }
  int GetCommandCount() const { return m_steps.GetCount(); }
  CTxnCommand* GetAt(int index) const { return m_steps.GetAt(index); }
  bool InsertCommand(CTxnCommand* step, int index) { return m_steps.InsertCommand(step, index); }

  // Copies at most the key length and at most `capacity` bytes; the number copied.
  std::size_t GetUnsolicitedKey(BYTE* buffer, std::size_t capacity) const;
  // An unsolicited transaction takes a new key only when its device profile's map takes it
  // (false: the key is another transaction's, and the old key stays, in the map too). Other
  // kinds succeed and keep no key.
  bool SetUnsolicitedKey(const BYTE* key, std::size_t length);
  bool RegisterUnsolicitedKey(const BYTE* key, std::size_t length);
  void UnregisterUnsolicitedKey();
  // The device profile among the transaction's owners, or null.
  CTxnDeviceProfile* FindDeviceProfile() const;

  // Raised each time the driver starts the transaction; wraps at 65536; never stored.
  WORD GetEventCounter() const { return m_eventCounter; }
  bool SetEventCounter(WORD value) {
    m_eventCounter = value;
    return true;
  }
  void IncrementEventCounter() { ++m_eventCounter; }

 private:
  friend class CTxnUnsolicitedKeyMap;

  // u16 version 0, kind, key length (0..32), the key bytes, the step table block.
  void TransferRecord(CFile* file, bool reading) override;

  unsigned m_kind;
  CTxnCommandTable m_steps;
  std::array<BYTE, kMaxKeyBytes> m_key{};
  BYTE m_keyLength = 0;
  WORD m_eventCounter = 0;
  // The map that holds this transaction's key, told by the map itself.
  CTxnUnsolicitedKeyMap* m_keyMap = nullptr;
};

class CTxnTransactionTable : public CTable {
 public:
  CTxnTransactionTable();
  CTableObj* CreateRecord() override { return new CTxnTransaction(kTxnPlain); }
  CTxnTransaction* GetAt(int index) const { return static_cast<CTxnTransaction*>(CTable::GetAt(index)); }
  // The transaction of that kind, or null.
  CTxnTransaction* FindKind(unsigned kind) const;
};

}  // namespace nx::txn
