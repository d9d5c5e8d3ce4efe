#include "tools/txnedit/model/format_table.h"

#include "tools/txnedit/model/model_types.h"
#include "tools/txnedit/model/record_io.h"

namespace nx::txn {
namespace {

constexpr unsigned kItemVersion = 0;
constexpr unsigned kTableVersion = 0;

CString ItemName(BYTE character) {
  CString name;
  name.Format(u"FMTITEM_%03d", static_cast<int>(character));
  return name;
}

}  // namespace

CTxnFormatItem::CTxnFormatItem() : CTxnRecord(kTypeFormatItem) {}

CTxnFormatItem::CTxnFormatItem(const CTxnFormatItem& other)
    : CTxnRecord(other), m_character(other.m_character), m_sign(other.m_sign), m_exponent(other.m_exponent) {}

void CTxnFormatItem::TransferRecord(CFile* file, bool reading) {
  RecordIo io = OpenRecord(file, reading, kItemVersion, kItemVersion);
  io.Field(m_character);
  io.Field(m_sign);
  io.Field(m_exponent);
}

CTxnFormatTable::CTxnFormatTable() : CTable(kTypeFormatTable, true, 64) {}

CTxnFormatTable::CTxnFormatTable(const CTxnFormatTable& other) : CTxnFormatTable() { *this = other; }

CTxnFormatTable& CTxnFormatTable::operator=(const CTxnFormatTable& other) {
  if (this == &other) return *this;
  DeleteAll();
  for (int i = 0; i < other.GetCount(); ++i)
    if (CTableObj* copy = other.CopyRecord(i)) Add(copy);
  m_dataCharacters = other.m_dataCharacters;
  m_characterPosition = other.m_characterPosition;
  return *this;
}

CTableObj* CTxnFormatTable::CreateRecord() { return new CTxnFormatItem; }

CTableObj* CTxnFormatTable::CopyRecord(int index) const {
  auto* item = dynamic_cast<CTxnFormatItem*>(GetAt(index));
  return item != nullptr ? new CTxnFormatItem(*item) : nullptr;
}

bool CTxnFormatTable::AddItem(CTxnFormatItem* item) {
  if (item == nullptr) return false;
  item->SetName(ItemName(item->GetFormatCharacter()));
  if (!IsItemUnique(item, item->GetFormatCharacter(), item->GetMultiplierSign(), item->GetMultiplierExponent()))
    return false;
  return Add(item) >= 0;
}

bool CTxnFormatTable::IsItemUnique(const CTxnFormatItem* item, BYTE character, LONG sign, LONG exponent) const {
  const bool negative = sign != 0;
  for (CTableObj* record : GetRecords()) {
    auto* other = static_cast<CTxnFormatItem*>(record);
    if (other == item) continue;
    if (other->GetFormatCharacter() == character) return false;
    if ((other->GetMultiplierSign() != 0) == negative && other->GetMultiplierExponent() == exponent) return false;
  }
  return true;
}

void CTxnFormatTable::Transfer(CFile* file, bool reading) {
  if (!(reading ? Load(file) : Save(file))) throw -1;
  try {
    RecordIo io = OpenRecord(file, reading, kTableVersion, kTableVersion);
    io.Field(m_dataCharacters);
    io.Field(m_characterPosition);
  } catch (...) {
    if (reading) DeleteAll();
    throw;
  }
}

}  // namespace nx::txn
