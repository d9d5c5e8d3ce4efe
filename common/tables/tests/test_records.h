// A small record with one field of its own and a table of child records, and the table
// that holds such records: enough to build a hierarchy several levels deep.
#pragma once

#include <cstdint>
#include <memory>

#include "common/tables/record_fields.h"
#include "common/tables/table.h"
#include "common/tables/table_obj.h"

class TestTable : public CTable {
 public:
  explicit TestTable(bool tracked = true) : CTable(kRecordTag, tracked, 2) {}
  CTableObj* CreateRecord() override;
  CTableObj* CopyRecord(int index) const override;
};

class TestRecord : public CTableObj {
 public:
  static constexpr unsigned short kVersion = 7;

  explicit TestRecord(const WCHAR* name = u"", bool tracked = true)
      : CTableObj(kRecordTag, tracked, kVersion), m_children(std::make_unique<TestTable>(tracked)) {
    SetName(name);
    SetModified(false);
    m_children->SetOwner(this);
  }
  TestRecord(const TestRecord& other)
      : CTableObj(other), m_value(other.m_value), m_children(std::make_unique<TestTable>()) {
    m_children->SetOwner(this);
  }

  // The head, then the value, as derived records append their fields.
  int Load(CFile* file, bool settingsOnly) override {
    if (!CTableObj::Load(file, settingsOnly)) return 0;
    m_value = nx::tables::records::Read<std::uint32_t>(file);
    return 1;
  }
  int Save(CFile* file, bool settingsOnly) override {
    if (!CTableObj::Save(file, settingsOnly)) return 0;
    nx::tables::records::Write<std::uint32_t>(file, m_value);
    return 1;
  }
  using CTableObj::Load;
  using CTableObj::Save;

  TestTable& Children() { return *m_children; }
  // Adds a new child record of that name and returns it.
  TestRecord* AddChild(const WCHAR* name) {
    auto* child = new TestRecord(name);
    m_children->Add(child);
    return child;
  }

  std::uint32_t m_value = 0;

 private:
  std::unique_ptr<TestTable> m_children;
};

inline CTableObj* TestTable::CreateRecord() { return new TestRecord(); }

inline CTableObj* TestTable::CopyRecord(int index) const {
  auto* record = static_cast<TestRecord*>(GetAt(index));
  return record ? new TestRecord(*record) : nullptr;
}
