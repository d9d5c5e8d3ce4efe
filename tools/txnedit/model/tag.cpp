#include "tools/txnedit/model/tag.h"

#include "tools/txnedit/model/model_texts.h"
#include "tools/txnedit/model/record_io.h"
#include "tools/txnedit/model/steps.h"

namespace nx::txn {
namespace {

constexpr unsigned kTagVersion = 0;
constexpr unsigned kBlockVersion = 0;

bool HasKind(const CTxnTransactionTable& table, unsigned kind) { return table.FindKind(kind) != nullptr; }

void RenameUpdateTagSteps(CTxnTransactionTable& transactions, const CString& from, const CString& to) {
  for (CTableObj* record : transactions.GetRecords()) {
    CTxnCommandTable& steps = static_cast<CTxnTransaction*>(record)->GetCommands();
    for (int i = 0; i < steps.GetCount(); ++i) {
      CTxnCommand* step = steps.GetAt(i);
      if (step->GetKind() != kStepUpdateTag) continue;
      auto* update = static_cast<CTxnUpdateTagCmd*>(step);
      if (update->tagName == from) update->tagName = to;
    }
  }
}

}  // namespace

bool AddWithUniqueName(CTable& table, CTableObj* record) {
  if (record == nullptr) return false;
  CString name = record->GetName();
  if (!table.MakeUniqueName(name)) return false;
  record->SetName(name);
  return table.Add(record) >= 0;
}

void TransferTable(CTable& table, CFile* file, bool reading) {
  if (!(reading ? table.Load(file) : table.Save(file))) throw -1;
}

CTxnTag::CTxnTag() : CTxnRecord(kTypeTag) {
  m_transactions.SetOwner(this);
  VariantInit(&m_value);
  SetName(GetDefaultName(DefaultName::kTag));
  SetModified(false);
}

CTxnTag::~CTxnTag() { VariantClear(&m_value); }

bool CTxnTag::AddTransaction(CTxnTransaction* transaction) {
  if (transaction == nullptr || HasKind(m_transactions, transaction->GetKind())) return false;
  return AddWithUniqueName(m_transactions, transaction);
}

void CTxnTag::SetName(const WCHAR* name) {
  const CString from = GetName();
  CTableObj::SetName(name);
  const CString to = GetName();
  if (from == to) return;
  RenameUpdateTagSteps(m_transactions, from, to);
  CTable* table = GetTable();
  CTableObj* owner = table != nullptr ? table->GetOwner() : nullptr;
  if (owner != nullptr && owner->GetType() == kTypeTagBlock)
    RenameUpdateTagSteps(static_cast<CTxnTagBlock*>(owner)->GetTransactions(), from, to);
}

void CTxnTag::TransferRecord(CFile* file, bool reading) {
  RecordIo io = OpenRecord(file, reading, kTagVersion, kTagVersion);
  io.Text(m_description);
  io.Field(m_clientAccess);
  io.Field(m_dataType);
  m_format.Transfer(file, reading);
  TransferTable(m_transactions, file, reading);
}

CTxnTagTable::CTxnTagTable() : CTable(kTypeTag, true, 64) {}

CTxnTagBlock::CTxnTagBlock() : CTxnRecord(kTypeTagBlock) {
  m_transactions.SetOwner(this);
  m_tags.SetOwner(this);
  SetName(GetDefaultName(DefaultName::kBlock));
  SetModified(false);
}

bool CTxnTagBlock::AddTag(CTxnTag* tag) { return AddWithUniqueName(m_tags, tag); }

bool CTxnTagBlock::AddTransaction(CTxnTransaction* transaction) {
  if (transaction == nullptr) return false;
  const unsigned kind = transaction->GetKind();
  if (kind != kTxnPlain && kind != kTxnRead && kind != kTxnUnsolicited) return false;
  if (HasKind(m_transactions, kind)) return false;
  return AddWithUniqueName(m_transactions, transaction);
}

void CTxnTagBlock::TransferRecord(CFile* file, bool reading) {
  OpenRecord(file, reading, kBlockVersion, kBlockVersion);
  TransferTable(m_tags, file, reading);
  TransferTable(m_transactions, file, reading);
}

CTxnTagBlockTable::CTxnTagBlockTable() : CTable(kTypeTagBlock, true, 64) {}

}  // namespace nx::txn
