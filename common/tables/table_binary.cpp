// The binary table framing: reserved word, table version, record count, selected index,
// then the records in table order.
#include <cstdint>

#include "common/tables/record_fields.h"
#include "common/tables/table.h"
#include "common/tables/table_lock.h"
#include "common/tables/table_obj.h"
#include "platform/files/file.h"

namespace {

// The smallest record: the head of reserved word, type, version, selected byte and an empty
// name's count. A count that the rest of the file cannot hold at this size is damage.
constexpr DWORD kMinRecordBytes = 2 + 2 + 2 + 1 + 4;

DWORD BytesRemaining(CFile* file) {
  const DWORD position = file->GetPosition();
  const DWORD length = file->GetLength();
  return length > position ? length - position : 0;
}

}  // namespace

int CTable::Load(CFile* file) {
  nx::tables::TableLock lock(*this);
  try {
    LoadRecords(file);
  } catch (...) {
    DeleteAll();
    return 0;
  }
  SetModified(false);
  return 1;
}

void CTable::LoadRecords(CFile* file) {
  using nx::tables::records::Read;
  DestroyRecords();
  Read<std::uint16_t>(file);  // reserved
  m_version = Read<std::uint16_t>(file);
  const auto count = Read<std::int32_t>(file);
  m_selected = Read<std::int32_t>(file);
  if (count < 0 || static_cast<DWORD>(count) > BytesRemaining(file) / kMinRecordBytes) throw -1;
  if (count == 0) return;
  if (!AllocateExactly(count)) throw -1;
  m_records.resize(static_cast<std::size_t>(count), nullptr);
  m_flags |= kLoading;
  for (int i = 0; i < count; ++i)
    if (!LoadRecord(file, i)) throw -1;
  m_flags &= static_cast<BYTE>(~kLoading);
}

int CTable::LoadRecord(CFile* file, int index) {
  CTableObj* record = CreateRecord();
  if (record == nullptr) return 0;
  try {
    if (!record->Load(file, false)) {
      delete record;
      return 0;
    }
  } catch (...) {
    delete record;
    return 0;
  }
  SetAt(index, record);
  return 1;
}

int CTable::SaveRecord(CFile* file, int index) {
  CTableObj* record = GetAt(index);
  return record ? record->Save(file, false) : 0;
}

int CTable::Save(CFile* file) {
  using nx::tables::records::Write;
  Write<std::uint16_t>(file, 0);
  Write<std::uint16_t>(file, m_version);
  Write<std::int32_t>(file, GetCount());
  Write<std::int32_t>(file, m_selected);
  for (int i = 0; i < GetCount(); ++i)
    if (!SaveRecord(file, i)) return 0;
  SetModified(false);
  return 1;
}
