// The XML form of a table: a list element holding one element per record, in table order.
#include "common/tables/table.h"
#include "common/tables/table_lock.h"
#include "common/tables/table_obj.h"
#include "common/xml/xml_file.h"

int CTable::Load(CXmlFile* xml, void* parent, const WCHAR* prefix, const WCHAR* listName, const WCHAR* recordName) {
  nx::tables::TableLock lock(*this);
  DestroyRecords();
  void* list = xml->GetElement(parent, prefix, listName, false);
  if (list == nullptr) {
    DeleteAll();  // an absent list is an empty table
    return 1;
  }
  int result = 1;
  const int count = xml->CountElements(list, prefix, recordName);
  try {
    if (count > 0) {
      if (!AllocateExactly(count)) throw -1;
      m_flags |= kLoading;
      LoadRecords(xml, list, prefix, recordName);
      m_flags &= static_cast<BYTE>(~kLoading);
    }
  } catch (...) {
    DeleteAll();
    result = 0;
  }
  xml->ReleaseElement(list);
  if (result == 1) SetModified(false);
  return result;
}

void CTable::LoadRecords(CXmlFile* xml, void* list, const WCHAR* prefix, const WCHAR* recordName) {
  void* element = xml->GetElement(list, prefix, recordName, false);
  while (element != nullptr) {
    int index = -1;
    if (!LoadRecord(xml, element, prefix, index)) {
      xml->ReleaseElement(element);
      throw -1;
    }
    void* next = xml->GetNextElement(element, false);
    xml->ReleaseElement(element);
    element = next;
  }
}

int CTable::LoadRecord(CXmlFile* xml, void* element, const WCHAR* prefix, int& index) {
  CTableObj* record = CreateRecord();
  if (record == nullptr) return 0;
  auto discard = [record] {
    record->SetTable(nullptr);
    delete record;
    return 0;
  };
  try {
    record->SetTable(this);  // the record's load may reach its owner through the table
    if (!record->Load(xml, element, prefix)) return discard();
    if (Find(record->GetName()) != nullptr) {
      CString message;
      message.Format(
          u"An element with the same 'Name' attribute '%s' already exists at the same level in the XML "
          u"document.",
          record->GetName());
      xml->SetErrorText(message);
      return discard();
    }
    const int at = Add(record);
    if (at < 0) return discard();
    index = at;
    return 1;
  } catch (...) {
    return discard();
  }
}

int CTable::SaveRecord(CXmlFile* xml, void* element, const WCHAR* prefix, int index) {
  CTableObj* record = GetAt(index);
  return record ? record->Save(xml, element, prefix) : 0;
}

int CTable::Save(CXmlFile* xml, void* parent, const WCHAR* prefix, const WCHAR* listName, const WCHAR* recordName) {
  void* list = xml->WriteElement(parent, prefix, listName, false, CString());
  if (list == nullptr) return 0;
  int result = 1;
  for (int i = 0; i < GetCount() && result == 1; ++i) {
    void* element = xml->WriteElement(list, prefix, recordName, false, CString());
    result = element != nullptr && SaveRecord(xml, element, prefix, i) ? 1 : 0;
    xml->ReleaseElement(element);
  }
  xml->ReleaseElement(list);
  if (result == 1) SetModified(false);
  return result;
}
