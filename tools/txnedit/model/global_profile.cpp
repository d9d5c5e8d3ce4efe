#include "tools/txnedit/model/global_profile.h"

#include "tools/txnedit/model/model_texts.h"
#include "tools/txnedit/model/record_io.h"
#include "tools/txnedit/model/tag.h"

namespace nx::txn {
namespace {

constexpr unsigned kFunctionBlockVersion = 0;
constexpr unsigned kGlobalVersion = 3;

}  // namespace

CTxnFunctionBlock::CTxnFunctionBlock() : CTxnRecord(kTypeFunctionBlock) {
  m_transactions.SetOwner(this);
  SetModified(false);
}

void CTxnFunctionBlock::TransferRecord(CFile* file, bool reading) {
  RecordIo io = OpenRecord(file, reading, kFunctionBlockVersion, kFunctionBlockVersion);
  io.Text(m_description);
  TransferTable(m_transactions, file, reading);
}

CTxnFunctionBlockTable::CTxnFunctionBlockTable() : CTable(kTypeFunctionBlock, true, 64) {}

CTxnGlobalProfile::CTxnGlobalProfile() : CTxnRecord(kTypeGlobalProfile) {
  m_blocks.SetOwner(this);
  m_formats.SetOwner(this);
  SetName(GetDefaultName(DefaultName::kGlobal));
  SetModified(false);
}

bool CTxnGlobalProfile::AddFunctionBlock(CTxnFunctionBlock* block) { return AddWithUniqueName(m_blocks, block); }

void CTxnGlobalProfile::TransferRecord(CFile* file, bool reading) {
  RecordIo io = OpenRecord(file, reading, kGlobalVersion, kAnyRecordVersion);
  CString name = GetName();
  io.Text(name);
  if (reading) SetName(name);
  TransferTable(m_blocks, file, reading);
  if (io.Since(1)) m_formats.Transfer(file, reading);
}

bool LoadGlobalFile(CFile* file, CTxnGlobalProfile& profile, SlotBuffers& globalBuffers) {
  try {
    file->SeekToBegin();
    if (file->GetLength() == 0) return true;
    globalBuffers.Transfer(file, true, SlotBuffers::Unflagged::kKeep);
    profile.RemoveAllFunctionBlocks();
    // Function blocks carry no file version of their own: they are read as current ones.
    ProfileFileVersionScope scope(kProfileFileVersion);
    profile.Load(file, false);
    return true;
  } catch (...) {
    profile.RemoveAllFunctionBlocks();
    return false;
  }
}

bool SaveGlobalFile(CFile* file, CTxnGlobalProfile& profile, SlotBuffers& globalBuffers) {
  try {
    file->SeekToBegin();
    globalBuffers.Transfer(file, false, SlotBuffers::Unflagged::kKeep);
    return profile.Save(file, false) != 0;
  } catch (...) {
    return false;
  }
}

}  // namespace nx::txn
