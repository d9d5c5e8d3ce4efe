#include "drivers/dbsim/odbc_common/device_prop.h"

#include <array>

#include "drivers/dbsim/odbc_common/module_text.h"
#include "drivers/dbsim/odbc_common/strings.h"

namespace nx::odbc_common {
namespace {

using S = OdbcDeviceSettings;
using kit::Field;
using kit::Member;
using kit::RecordKind;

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

// What a record holds after the access method, for each method.
constexpr std::array<Field<S>, 5> kFixedTableFields{{
    Member(&S::table).InRecord(RecordKind::Text, 0),
    Member(&S::maxRecords).InRecord(RecordKind::Dword, 1),
    Member(&S::columns).InRecord(RecordKind::Text, 2),
    Member(&S::writeAccess).InRecord(RecordKind::Dword, 3),
    Member(&S::queryInterval).InRecord(RecordKind::Dword, 4, 1),
}};
constexpr std::array<Field<S>, 3> kDynamicTableFields{{
    Member(&S::table).InRecord(RecordKind::Text, 0),
    Member(&S::writeAccess).InRecord(RecordKind::Dword, 1),
    Member(&S::queryInterval).InRecord(RecordKind::Dword, 2, 1),
}};
constexpr std::array<Field<S>, 3> kQueryFields{{
    Member(&S::query).InRecord(RecordKind::Text, 0),
    Member(&S::queryInterval).InRecord(RecordKind::Dword, 1, 1),
    Member(&S::triggerColumn).InRecord(RecordKind::Text, 2, 2),
}};
constexpr std::array<Field<S>, 3> kProcedureFields{{
    Member(&S::procedure).InRecord(RecordKind::Text, 0),
    Member(&S::clearInputs).InRecord(RecordKind::Dword, 1, 3),
    Member(&S::reinitialize).InRecord(RecordKind::Dword, 2, 4),
}};
constexpr std::array<kit::Schema<S>, 4> kMethodLayouts{{
    {.fields = kFixedTableFields, .version = COdbcDeviceProp::kVersion},
    {.fields = kDynamicTableFields, .version = COdbcDeviceProp::kVersion},
    {.fields = kQueryFields, .version = COdbcDeviceProp::kVersion},
    {.fields = kProcedureFields, .version = COdbcDeviceProp::kVersion},
}};

// The layout of the method's record; none for an unknown method (nothing follows it).
const kit::Schema<S>* LayoutOf(const S& s) {
  return s.accessMethod >= kFixedTable && s.accessMethod <= kStoredProcedure
             ? &kMethodLayouts[static_cast<std::size_t>(s.accessMethod)]
             : nullptr;
}

// The method's record. While the device is in use only a stored procedure's clear-inputs and
// reinitialize flags follow a load (a record of another method leaves them as they are).
constexpr kit::RecordPart<S> kMethodPart{
    .read =
        [](CFile* file, WORD version, S& s) {
          if (const kit::Schema<S>* layout = LayoutOf(s)) kit::ReadRecord(file, version, *layout, s);
        },
    .write =
        [](CFile* file, const S& s) {
          if (const kit::Schema<S>* layout = LayoutOf(s)) kit::WriteRecord(file, *layout, s);
        },
    .same =
        [](const S& a, const S& b) {
          for (const kit::Schema<S>& layout : kMethodLayouts) {
            if (kit::Differ(layout, a, b)) return false;
          }
          return true;
        },
    .copy =
        [](const S& from, S& to) {
          to.clearInputs = from.clearInputs;
          to.reinitialize = from.reinitialize;
        },
};

constexpr std::array<Field<S>, 2> kFields{{
    Member(&S::accessMethod).InRecord(RecordKind::Dword, 0),
    kit::Part<S>().InPart(&kMethodPart, 1).WhileInUse(),
}};
constexpr kit::Schema<S> kSchema{.fields = kFields, .version = COdbcDeviceProp::kVersion};

// A record's absent fields keep what the device has; an XML load keeps everything.
constexpr kit::PropRules kRules{.recordStart = kit::LoadStart::Current, .xmlStart = kit::LoadStart::Current};

}  // namespace

COdbcDeviceProp::COdbcDeviceProp(CTableObj* owner, OwnerGone ownerGone)
    : SchemaProp(owner, kSchema, kRules, S{}), m_ownerGone(ownerGone) {}

COdbcDeviceProp::~COdbcDeviceProp() {
  if (m_ownerGone != nullptr && GetOwner() != nullptr) m_ownerGone(GetOwner());
}

template <typename T>
T COdbcDeviceProp::Get(T S::*field) {
  return Inspect([field](const S& s) { return s.*field; });
}

int COdbcDeviceProp::GetAccessMethod() { return Get(&S::accessMethod); }
CString COdbcDeviceProp::GetTable() { return Get(&S::table); }
CString COdbcDeviceProp::GetColumns() { return Get(&S::columns); }
CString COdbcDeviceProp::GetQuery() { return Get(&S::query); }
CString COdbcDeviceProp::GetTriggerColumn() { return Get(&S::triggerColumn); }
CString COdbcDeviceProp::GetProcedure() { return Get(&S::procedure); }
int COdbcDeviceProp::GetMaxRecords() { return Get(&S::maxRecords); }
bool COdbcDeviceProp::GetWriteAccess() { return Get(&S::writeAccess); }
int COdbcDeviceProp::GetQueryInterval() { return Get(&S::queryInterval); }
bool COdbcDeviceProp::GetClearInputs() { return Get(&S::clearInputs); }
bool COdbcDeviceProp::GetReinitialize() { return Get(&S::reinitialize); }
void COdbcDeviceProp::SetAccessMethod(int method) { ChangeMember(&S::accessMethod, std::int32_t{method}); }
void COdbcDeviceProp::SetTable(const CString& value) { ChangeMember(&S::table, value); }
void COdbcDeviceProp::SetColumns(const CString& value) { ChangeMember(&S::columns, value); }
void COdbcDeviceProp::SetQuery(const CString& value) { ChangeMember(&S::query, value); }
void COdbcDeviceProp::SetTriggerColumn(const CString& value) { ChangeMember(&S::triggerColumn, value); }
void COdbcDeviceProp::SetProcedure(const CString& value) { ChangeMember(&S::procedure, value); }
void COdbcDeviceProp::SetMaxRecords(int value) { ChangeMember(&S::maxRecords, std::int32_t{value}); }
void COdbcDeviceProp::SetWriteAccess(bool value) { ChangeMember(&S::writeAccess, value); }
void COdbcDeviceProp::SetQueryInterval(int milliseconds) {
  ChangeMember(&S::queryInterval, std::int32_t{milliseconds});
}
void COdbcDeviceProp::SetClearInputs(bool value) { ChangeMember(&S::clearInputs, value); }
void COdbcDeviceProp::SetReinitialize(bool value) { ChangeMember(&S::reinitialize, value); }

void COdbcDeviceProp::GetFixedTableOptions(int* maxRecords, std::vector<CString>* columns, bool* writeAccess) {
  Inspect([&](const S& s) {
    if (maxRecords != nullptr) *maxRecords = s.maxRecords;
    if (writeAccess != nullptr) *writeAccess = s.writeAccess;
    if (columns != nullptr) *columns = SplitColumns(s.columns);
    return 0;
  });
}

void COdbcDeviceProp::SetFixedTableOptions(const int* maxRecords, const std::vector<CString>* columns,
                                           bool writeAccess) {
  Modify([&](S& s) {
    if (maxRecords != nullptr) s.maxRecords = *maxRecords;
    if (columns != nullptr) {
      s.columns.Empty();
      for (const CString& name : *columns) s.columns += name + CString(kColumnEnd);
    }
    s.writeAccess = writeAccess;
  });
  SetModified(true);
}

bool COdbcDeviceProp::IsGenerationPending() {
  kit::PropLock lock(*this);
  return m_generationPending;
}

void COdbcDeviceProp::SetGenerationPending(bool pending) {
  kit::PropLock lock(*this);
  m_generationPending = pending;
}

void COdbcDeviceProp::Copy(const CCustomProp& other) {
  auto* typed = dynamic_cast<COdbcDeviceProp*>(const_cast<CCustomProp*>(&other));
  if (typed == nullptr) {
    CCustomProp::Copy(other);
    return;
  }
  SchemaProp::Copy(other);
  SetGenerationPending(typed->IsGenerationPending());
}

void COdbcDeviceProp::AppendSummaryPart(CString& text, const S& settings) {
  const S& f = settings;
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

}  // namespace nx::odbc_common
