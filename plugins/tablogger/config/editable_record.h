// The configuration window's editable form of the logger's records: each is a record of the
// server's table-object base, named by its key and held in a table owned by its parent, so
// that every change marks it (and upwards its table and parent) modified.
#pragma once

#include <utility>

#include "common/tables/table.h"
#include "common/tables/table_obj.h"
#include "plugins/tablogger/config/config_records.h"

namespace nx::tablogger {

// Record types of the editable configuration.
enum : short {
  kRecordLogGroup = 2,
  kRecordLogItem = 3,
  kRecordTrigger = 4,
  kRecordExpression = 5,
  kRecordTableAlias = 6,
};

inline const CString& RecordKey(const CConfigLogItem& item) { return item.ItemID; }
inline const CString& RecordKey(const CConfigTableAlias& alias) { return alias.Key; }
// Expressions have no key: they keep the order they were added in.
inline CString RecordKey(const CConfigExpression&) { return CString(); }

// An editable record holding one plain record's fields.
template <class Record, short kType>
class CEditableRecord : public CTableObj {
 public:
  static constexpr short kRecordType = kType;

  explicit CEditableRecord(Record value = Record()) : CTableObj(kType, true, 1), m_value(std::move(value)) {
    CTableObj::SetName(RecordKey(m_value));
    SetModified(false);
  }
  CEditableRecord(const CEditableRecord&) = delete;
  CEditableRecord& operator=(const CEditableRecord&) = delete;

  const Record& Get() const { return m_value; }
  // Takes the fields of `value` when any of them differs (texts compared case-sensitively)
  // and marks the record modified; a changed key renames the record. True when it changed.
  bool Assign(const Record& value) {
    if (m_value == value) return false;
    m_value = value;
    if (RecordKey(m_value) != GetName()) CTableObj::SetName(RecordKey(m_value));
    SetModified(true);
    return true;
  }
  void ClearModified() { SetModified(false); }

 private:
  Record m_value;
};

using CLogItemObj = CEditableRecord<CConfigLogItem, kRecordLogItem>;
using CTableAliasObj = CEditableRecord<CConfigTableAlias, kRecordTableAlias>;
using CExpressionObj = CEditableRecord<CConfigExpression, kRecordExpression>;

// A table of one kind of editable record, owned by the parent record.
template <class Object>
class CEditableTable : public CTable {
 public:
  explicit CEditableTable(CTableObj* owner) : CTable(Object::kRecordType, true, 8) { SetOwner(owner); }

  CTableObj* CreateRecord() override { return new Object(); }
  Object* At(int index) const { return static_cast<Object*>(GetAt(index)); }

  // The record whose key is exactly `key` (case-sensitive), or null.
  Object* FindKey(const CString& key) const {
    for (int i = 0; i < GetCount(); ++i) {
      if (RecordKey(At(i)->Get()) == key) return At(i);
    }
    return nullptr;
  }
  template <class Container>
  void AddAll(const Container& values) {
    for (const auto& value : values) Add(new Object(value));
  }
  template <class Container>
  void CopyTo(Container& values) const {
    for (int i = 0; i < GetCount(); ++i) values.push_back(At(i)->Get());
  }
  void ClearModified() {
    for (int i = 0; i < GetCount(); ++i) At(i)->ClearModified();
    SetModified(false);
  }
};

}  // namespace nx::tablogger
