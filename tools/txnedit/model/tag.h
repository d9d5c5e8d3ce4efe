// Tags and tag blocks of a device profile. A tag owns its read, write and unsolicited
// transactions and the format of its value in frames; a tag block's read or unsolicited
// transaction serves all of its tags.
#pragma once

#include "common/tables/table.h"
#include "common/tables/table_obj.h"
#include "platform/com/variant.h"
#include "platform/mfc/cstring.h"
#include "platform/win/types.h"
#include "tools/txnedit/model/data_format.h"
#include "tools/txnedit/model/record.h"
#include "tools/txnedit/model/transaction.h"

namespace nx::txn {

class CTxnTag : public CTxnRecord {
 public:
  CTxnTag();
  ~CTxnTag() override;
  CTxnTag(const CTxnTag&) = delete;
  CTxnTag& operator=(const CTxnTag&) = delete;

  // Refuses a transaction of a kind the tag has already.
  bool AddTransaction(CTxnTransaction* transaction);
  CTxnTransactionTable& GetTransactions() { return m_transactions; }

  const CString& GetDescription() const { return m_description; }
  void SetDescription(const CString& description) { m_description = description; }
  // 0 read only, 1 read/write.
  BYTE GetClientAccess() const { return m_clientAccess; }
  void SetClientAccess(BYTE access) { m_clientAccess = access; }
  DWORD GetDataType() const { return m_dataType; }
  void SetDataType(DWORD type) { m_dataType = type; }
  CTxnDataFormat& GetDataFormat() { return m_format; }

  // Renames the tag and, in its own transactions and in those of the block it lies in, every
  // Update Tag step that names the old name (compared with case).
  void SetName(const WCHAR* name) override;

  // What the driver keeps while it runs; never stored.
  VARIANT& GetValue() { return m_value; }
  bool IsUpdated() const { return m_updated != 0; }
  void SetUpdated(bool updated) { m_updated = updated ? 1 : 0; }
  bool IsConversionErrorLogged() const { return m_conversionErrorLogged != 0; }
  void SetConversionErrorLogged(bool logged) { m_conversionErrorLogged = logged ? 1 : 0; }
  bool IsDeactivateMarked() const { return m_deactivate != 0; }
  void SetDeactivateMark(bool mark) { m_deactivate = mark ? 1 : 0; }

 private:
  // u16 version 0, description, client access, data type, the data format record, the
  // transactions' table block.
  void TransferRecord(CFile* file, bool reading) override;

  CTxnTransactionTable m_transactions;
  CString m_description;
  BYTE m_clientAccess = 1;
  DWORD m_dataType = 2;
  CTxnDataFormat m_format;
  VARIANT m_value;
  BYTE m_updated = 1;
  BYTE m_conversionErrorLogged = 0;
  BYTE m_deactivate = 0;
};

class CTxnTagTable : public CTable {
 public:
  CTxnTagTable();
  CTableObj* CreateRecord() override { return new CTxnTag; }
  CTxnTag* GetAt(int index) const { return static_cast<CTxnTag*>(CTable::GetAt(index)); }
};

class CTxnTagBlock : public CTxnRecord {
 public:
  CTxnTagBlock();
  CTxnTagBlock(const CTxnTagBlock&) = delete;
  CTxnTagBlock& operator=(const CTxnTagBlock&) = delete;

  bool AddTag(CTxnTag* tag);
  // Refuses a kind the block has already and kinds other than 0, 1 and 3.
  bool AddTransaction(CTxnTransaction* transaction);
  CTxnTransaction* FindTransaction(unsigned kind) const { return m_transactions.FindKind(kind); }
  CTxnTagTable& GetTags() { return m_tags; }
  CTxnTransactionTable& GetTransactions() { return m_transactions; }

  // Set by the driver's Deactivate Tag step; never stored.
  bool IsDeactivateMarked() const { return m_deactivate != 0; }
  void SetDeactivateMark(bool mark) { m_deactivate = mark ? 1 : 0; }

 private:
  // u16 version 0, the tags' and the transactions' table blocks.
  void TransferRecord(CFile* file, bool reading) override;

  CTxnTransactionTable m_transactions;
  CTxnTagTable m_tags;
  BYTE m_deactivate = 0;
};

class CTxnTagBlockTable : public CTable {
 public:
  CTxnTagBlockTable();
  CTableObj* CreateRecord() override { return new CTxnTagBlock; }
  CTxnTagBlock* GetAt(int index) const { return static_cast<CTxnTagBlock*>(CTable::GetAt(index)); }
};

// Adds the record under a name made unique in the table; false (the record stays the caller's)
// when no free name fits or the table refuses it.
bool AddWithUniqueName(CTable& table, CTableObj* record);
// A table block, both ways; raises -1 when it fails (the table is left empty).
void TransferTable(CTable& table, CFile* file, bool reading);

}  // namespace nx::txn
