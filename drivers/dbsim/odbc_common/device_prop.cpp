#include "drivers/dbsim/odbc_common/device_prop.h"

#include "common/tables/file_string.h"
#include "common/tables/record_fields.h"
#include "drivers/dbsim/odbc_common/module_text.h"
#include "drivers/dbsim/odbc_common/owner_in_use.h"
#include "drivers/dbsim/odbc_common/strings.h"
#include "platform/sync/scoped_lock.h"

namespace nx::odbc_common {
namespace {

using PropLock = nx::sync::ScopedLock<CCustomProp>;
using nx::tables::records::Read;
using nx::tables::records::Write;

constexpr WCHAR kColumnEnd = u'\t';

// The names of a column list, taken while a TAB follows; an empty name ends the list.
std::vector<CString> SplitColumns(const CString& list) {
  std::vector<CString> names;
  int start = 0;
  for (int end; (end = list.Find(kColumnEnd, start)) > start; start = end + 1)
    names.push_back(list.Mid(start, end - start));
  return names;
}

CString Line(UINT id) { return ModuleText(id); }

template <typename... Args>
CString Line(UINT id, Args... args) {
  CString text;
  text.Format(ModuleText(id), args...);
  return text;
}

}  // namespace

COdbcDeviceProp::COdbcDeviceProp(CTableObj* owner, OwnerGone ownerGone)
    : CCustomProp(owner, kVersion), m_ownerGone(ownerGone) {}

COdbcDeviceProp::~COdbcDeviceProp() {
  if (m_ownerGone != nullptr && GetOwner() != nullptr) m_ownerGone(GetOwner());
}

template <typename T>
T COdbcDeviceProp::Get(T Fields::*field) {
  PropLock lock(*this);
  return m_fields.*field;
}

template <typename T>
void COdbcDeviceProp::Set(T Fields::*field, const T& value) {
  PropLock lock(*this);
  if (m_fields.*field == value) return;
  m_fields.*field = value;
  SetModified(true);
}

int COdbcDeviceProp::GetAccessMethod() { return Get(&Fields::accessMethod); }
CString COdbcDeviceProp::GetTable() { return Get(&Fields::table); }
CString COdbcDeviceProp::GetColumns() { return Get(&Fields::columns); }
CString COdbcDeviceProp::GetQuery() { return Get(&Fields::query); }
CString COdbcDeviceProp::GetTriggerColumn() { return Get(&Fields::triggerColumn); }
CString COdbcDeviceProp::GetProcedure() { return Get(&Fields::procedure); }
int COdbcDeviceProp::GetMaxRecords() { return Get(&Fields::maxRecords); }
bool COdbcDeviceProp::GetWriteAccess() { return Get(&Fields::writeAccess); }
int COdbcDeviceProp::GetQueryInterval() { return Get(&Fields::queryInterval); }
bool COdbcDeviceProp::GetClearInputs() { return Get(&Fields::clearInputs); }
bool COdbcDeviceProp::GetReinitialize() { return Get(&Fields::reinitialize); }
void COdbcDeviceProp::SetAccessMethod(int method) { Set(&Fields::accessMethod, method); }
void COdbcDeviceProp::SetTable(const CString& value) { Set(&Fields::table, value); }
void COdbcDeviceProp::SetColumns(const CString& value) { Set(&Fields::columns, value); }
void COdbcDeviceProp::SetQuery(const CString& value) { Set(&Fields::query, value); }
void COdbcDeviceProp::SetTriggerColumn(const CString& value) { Set(&Fields::triggerColumn, value); }
void COdbcDeviceProp::SetProcedure(const CString& value) { Set(&Fields::procedure, value); }
void COdbcDeviceProp::SetMaxRecords(int value) { Set(&Fields::maxRecords, value); }
void COdbcDeviceProp::SetWriteAccess(bool value) { Set(&Fields::writeAccess, value); }
void COdbcDeviceProp::SetQueryInterval(int milliseconds) { Set(&Fields::queryInterval, milliseconds); }
void COdbcDeviceProp::SetClearInputs(bool value) { Set(&Fields::clearInputs, value); }
void COdbcDeviceProp::SetReinitialize(bool value) { Set(&Fields::reinitialize, value); }

void COdbcDeviceProp::GetFixedTableOptions(int* maxRecords, std::vector<CString>* columns, bool* writeAccess) {
  PropLock lock(*this);
  if (maxRecords != nullptr) *maxRecords = m_fields.maxRecords;
  if (writeAccess != nullptr) *writeAccess = m_fields.writeAccess;
  if (columns != nullptr) *columns = SplitColumns(m_fields.columns);
}

void COdbcDeviceProp::SetFixedTableOptions(const int* maxRecords, const std::vector<CString>* columns,
                                           bool writeAccess) {
  PropLock lock(*this);
  if (maxRecords != nullptr) m_fields.maxRecords = *maxRecords;
  if (columns != nullptr) {
    m_fields.columns.Empty();
    for (const CString& name : *columns) m_fields.columns += name + CString(kColumnEnd);
  }
  m_fields.writeAccess = writeAccess;
  SetModified(true);
}

bool COdbcDeviceProp::IsGenerationPending() {
  PropLock lock(*this);
  return m_generationPending;
}

void COdbcDeviceProp::SetGenerationPending(bool pending) {
  PropLock lock(*this);
  m_generationPending = pending;
}

void COdbcDeviceProp::Copy(const CCustomProp& other) {
  const auto* typed = dynamic_cast<const COdbcDeviceProp*>(&other);
  if (typed == nullptr) {
    CCustomProp::Copy(other);
    return;
  }
  auto& source = const_cast<COdbcDeviceProp&>(*typed);
  Fields fields;
  bool pending = false;
  {
    PropLock lock(source);
    fields = source.m_fields;
    pending = source.m_generationPending;
  }
  PropLock lock(*this);
  CCustomProp::Copy(other);
  m_fields = fields;
  m_generationPending = pending;
}

void COdbcDeviceProp::GetSettingsText(CString& text) {
  PropLock lock(*this);
  const Fields& f = m_fields;
  const auto autoCreate = [&] {
    text += Line(strings::kAutoCreateOptions);
    text += Line(f.writeAccess ? strings::kAutoCreateWritable : strings::kAutoCreateReadOnly);
  };
  const auto interval = [&] { text += Line(strings::kQueryInterval, f.queryInterval); };
  switch (f.accessMethod) {
    case kFixedTable: {
      text += Line(strings::kMethodFixedTable);
      text += Line(strings::kTableSelection, static_cast<const WCHAR*>(f.table));
      autoCreate();
      text += Line(strings::kAutoCreateColumns);
      for (const CString& column : SplitColumns(f.columns))
        text += Line(strings::kColumnLine, static_cast<const WCHAR*>(column));
      text += Line(strings::kAutoCreateRecords, f.maxRecords);
      interval();
      break;
    }
    case kDynamicTable:
      text += Line(strings::kMethodDynamicTable);
      text += Line(strings::kTableSelection, static_cast<const WCHAR*>(f.table));
      autoCreate();
      interval();
      break;
    case kQuery:
      text += Line(strings::kMethodQuery);
      autoCreate();
      interval();
      break;
    case kStoredProcedure:
      text += Line(strings::kMethodStoredProcedure);
      text += Line(strings::kProcedureSelection, static_cast<const WCHAR*>(f.procedure));
      text += Line(f.clearInputs ? strings::kClearInputs : strings::kKeepInputs);
      text += Line(f.reinitialize ? strings::kReinitializeProcedure : strings::kKeepProcedure);
      break;
    default:
      break;
  }
}

int COdbcDeviceProp::Load(CFile* file) {
  CCustomProp::Load(file);
  const WORD version = GetVersion();
  SetVersion(kVersion);
  Fields loaded;
  {
    PropLock lock(*this);
    loaded = m_fields;
  }
  const auto flag = [&] { return Read<DWORD>(file) != 0; };
  loaded.accessMethod = static_cast<int>(Read<DWORD>(file));
  switch (loaded.accessMethod) {
    case kFixedTable:
      ReadFileString(file, loaded.table);
      loaded.maxRecords = static_cast<int>(Read<DWORD>(file));
      ReadFileString(file, loaded.columns);
      loaded.writeAccess = flag();
      if (version >= 1) loaded.queryInterval = static_cast<int>(Read<DWORD>(file));
      break;
    case kDynamicTable:
      ReadFileString(file, loaded.table);
      loaded.writeAccess = flag();
      if (version >= 1) loaded.queryInterval = static_cast<int>(Read<DWORD>(file));
      break;
    case kQuery:
      ReadFileString(file, loaded.query);
      if (version >= 1) loaded.queryInterval = static_cast<int>(Read<DWORD>(file));
      if (version >= 2) ReadFileString(file, loaded.triggerColumn);
      break;
    case kStoredProcedure:
      ReadFileString(file, loaded.procedure);
      if (version >= 3) loaded.clearInputs = flag();
      if (version >= 4) loaded.reinitialize = flag();
      break;
    default:
      break;
  }
  PropLock lock(*this);
  if (!OwnerInUse(*this)) {
    m_fields = loaded;
  } else if (loaded.accessMethod == kStoredProcedure) {
    m_fields.clearInputs = loaded.clearInputs;
    m_fields.reinitialize = loaded.reinitialize;
  }
  return 1;
}

int COdbcDeviceProp::Save(CFile* file) {
  PropLock lock(*this);
  const Fields& f = m_fields;
  SetVersion(kVersion);
  CCustomProp::Save(file);
  Write<DWORD>(file, static_cast<DWORD>(f.accessMethod));
  switch (f.accessMethod) {
    case kFixedTable:
      WriteFileString(file, f.table);
      Write<DWORD>(file, static_cast<DWORD>(f.maxRecords));
      WriteFileString(file, f.columns);
      Write<DWORD>(file, f.writeAccess ? 1 : 0);
      Write<DWORD>(file, static_cast<DWORD>(f.queryInterval));
      break;
    case kDynamicTable:
      WriteFileString(file, f.table);
      Write<DWORD>(file, f.writeAccess ? 1 : 0);
      Write<DWORD>(file, static_cast<DWORD>(f.queryInterval));
      break;
    case kQuery:
      WriteFileString(file, f.query);
      Write<DWORD>(file, static_cast<DWORD>(f.queryInterval));
      WriteFileString(file, f.triggerColumn);
      break;
    case kStoredProcedure:
      WriteFileString(file, f.procedure);
      Write<DWORD>(file, f.clearInputs ? 1 : 0);
      Write<DWORD>(file, f.reinitialize ? 1 : 0);
      break;
    default:
      break;
  }
  return 1;
}

}  // namespace nx::odbc_common
