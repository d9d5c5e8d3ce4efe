// Data handles.
#include "platform/dde/ddeml.h"
#include "platform/dde/state.h"

using nx::dde::DataTable;
using nx::dde::Fail;
using nx::dde::NumberOf;
using nx::dde::State;

// The item and format of a block are the transaction's business here, not the block's.
HDDEDATA DdeCreateDataHandle(DWORD instanceId, const BYTE* source, DWORD size, DWORD offset, HSZ, UINT, UINT commands) {
  auto& state = State::Get();
  auto lock = state.Lock();
  auto instance = state.FindInstance(instanceId);
  if (!instance) return nullptr;
  // Any bit other than HDATA_APPOWNED is refused: commands 0x3 leaves 0x2 and fails.
  if (commands & ~HDATA_APPOWNED) return Fail(*instance, DMLERR_INVALIDPARAMETER, nullptr);
  // The offset applies to the source only, not to the new block; without a source it has no effect
  // and the block is zeros.
  const BYTE* from = source ? source + offset : nullptr;
  const std::uintptr_t number = DataTable::Instance().Create(instanceId, from, size, (commands & HDATA_APPOWNED) != 0);
  // Too large a size and a full table both end here, with the same error.
  if (number == 0) return Fail(*instance, DMLERR_MEMORY_ERROR, nullptr);
  return nx::dde::AsData(number);
}

// The table has its own mutex, so this call and the ones below that record no error do without the
// state lock.
BYTE* DdeAccessData(HDDEDATA data, DWORD* size) { return DataTable::Instance().Access(NumberOf(data), size); }

BOOL DdeUnaccessData(HDDEDATA data) { return DataTable::Instance().Unaccess(NumberOf(data)) ? TRUE : FALSE; }

DWORD DdeGetData(HDDEDATA data, BYTE* destination, DWORD capacity, DWORD offset) {
  // An unknown handle, an offset past the end and an empty block all give 0.
  return DataTable::Instance().Read(NumberOf(data), destination, capacity, offset).value_or(0);
}

BOOL DdeFreeDataHandle(HDDEDATA data) { return DataTable::Instance().Free(NumberOf(data)) ? TRUE : FALSE; }

HDDEDATA DdeAddData(HDDEDATA data, const BYTE* source, DWORD size, DWORD offset) {
  auto& state = State::Get();
  auto lock = state.Lock();
  // Stays 0 when the handle names no live block, as there is then no owner to record the error
  // with.
  DWORD owner = 0;
  const auto written = DataTable::Instance().Write(NumberOf(data), source, size, offset, owner);
  if (written == DataTable::WriteResult::Written) return data;
  if (auto instance = state.FindInstance(owner)) {
    Fail(*instance, written == DataTable::WriteResult::TooLarge ? DMLERR_MEMORY_ERROR : DMLERR_INVALIDPARAMETER, 0);
  }
  return nullptr;
}
