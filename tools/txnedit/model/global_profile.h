// What all devices of the driver share: the function blocks (named step sequences that any
// device's transactions insert) and a second dynamic ASCII format table; and the global file
// that carries them with the start-up contents of the 256 global buffers.
#pragma once

#include "common/tables/table.h"
#include "common/tables/table_obj.h"
#include "platform/files/file.h"
#include "platform/mfc/cstring.h"
#include "tools/txnedit/model/format_table.h"
#include "tools/txnedit/model/record.h"
#include "tools/txnedit/model/slot_buffers.h"
#include "tools/txnedit/model/transaction.h"

namespace nx::txn {

class CTxnFunctionBlock : public CTxnRecord {
 public:
  CTxnFunctionBlock();
  CTxnFunctionBlock(const CTxnFunctionBlock&) = delete;
  CTxnFunctionBlock& operator=(const CTxnFunctionBlock&) = delete;

  const CString& GetDescription() const { return m_description; }
  void SetDescription(const CString& description) { m_description = description; }
  CTxnTransactionTable& GetTransactions() { return m_transactions; }

 private:
  // u16 version 0, description, the transactions' table block.
  void TransferRecord(CFile* file, bool reading) override;

  CTxnTransactionTable m_transactions;
  CString m_description;
};

class CTxnFunctionBlockTable : public CTable {
 public:
  CTxnFunctionBlockTable();
  CTableObj* CreateRecord() override { return new CTxnFunctionBlock; }
  CTxnFunctionBlock* GetAt(int index) const { return static_cast<CTxnFunctionBlock*>(CTable::GetAt(index)); }
};

class CTxnGlobalProfile : public CTxnRecord {
 public:
  CTxnGlobalProfile();
  CTxnGlobalProfile(const CTxnGlobalProfile&) = delete;
  CTxnGlobalProfile& operator=(const CTxnGlobalProfile&) = delete;

  bool AddFunctionBlock(CTxnFunctionBlock* block);
  CTxnFunctionBlockTable& GetFunctionBlocks() { return m_blocks; }
  void RemoveAllFunctionBlocks() { m_blocks.DeleteAll(); }
  CTxnFormatTable& GetFormatTable() { return m_formats; }

 private:
  // u16 version (3 written, any read), the name (the profile is renamed to it), the function
  // blocks' table block, from version 1 the format table record.
  void TransferRecord(CFile* file, bool reading) override;

  CTxnFunctionBlockTable m_blocks;
  CTxnFormatTable m_formats;
};

// The global file: the global buffers' section (slots stored without contents are left as
// they were), then the global profile record, whose function blocks are emptied first. An
// empty file (nothing saved yet) reads as nothing. False on damage.
bool LoadGlobalFile(CFile* file, CTxnGlobalProfile& profile, SlotBuffers& globalBuffers);
bool SaveGlobalFile(CFile* file, CTxnGlobalProfile& profile, SlotBuffers& globalBuffers);

}  // namespace nx::txn
