#include "drivers/dbsim/advsim/sim_device_prop.h"

#include "common/tables/file_string.h"
#include "common/tables/record_fields.h"
#include "drivers/dbsim/advsim/strings.h"
#include "drivers/dbsim/odbc_common/module_text.h"
#include "drivers/dbsim/odbc_common/owner_in_use.h"
#include "platform/sync/scoped_lock.h"

namespace nx::advsim {
namespace {

using PropLock = nx::sync::ScopedLock<CCustomProp>;
using nx::tables::records::Read;
using nx::tables::records::Write;

template <typename... Args>
CString Line(UINT id, Args... args) {
  CString text;
  text.Format(nx::odbc_common::ModuleText(id), args...);
  return text;
}

}  // namespace

CSimDeviceProp::CSimDeviceProp(CTableObj* owner, OwnerGone ownerGone)
    : CCustomProp(owner, kVersion), m_ownerGone(ownerGone) {}

CSimDeviceProp::~CSimDeviceProp() {
  if (m_ownerGone != nullptr && GetOwner() != nullptr) m_ownerGone(GetOwner());
}

template <typename T>
void CSimDeviceProp::Change(T Fields::*field, const T& value) {
  PropLock lock(*this);
  if (m_fields.*field == value) return;
  m_fields.*field = value;
  SetModified(true);
}

DWORD CSimDeviceProp::GetAccessMethod() {
  PropLock lock(*this);
  return m_fields.accessMethod;
}

CString CSimDeviceProp::GetTableName() {
  PropLock lock(*this);
  return m_fields.table;
}

void CSimDeviceProp::SetTableName(const CString& table) { Change(&Fields::table, table); }

DWORD CSimDeviceProp::GetInterval() {
  PropLock lock(*this);
  return m_fields.interval;
}

void CSimDeviceProp::SetInterval(DWORD milliseconds) { Change(&Fields::interval, milliseconds); }

bool CSimDeviceProp::GetMoveToFirst() {
  PropLock lock(*this);
  return m_fields.moveToFirst;
}

void CSimDeviceProp::SetMoveToFirst(bool moveToFirst) { Change(&Fields::moveToFirst, moveToFirst); }

bool CSimDeviceProp::IsGenerationPending() {
  PropLock lock(*this);
  return m_generationPending;
}

void CSimDeviceProp::SetGenerationPending(bool pending) {
  PropLock lock(*this);
  m_generationPending = pending;
}

void CSimDeviceProp::Copy(const CCustomProp& other) {
  auto* typed = dynamic_cast<CSimDeviceProp*>(const_cast<CCustomProp*>(&other));
  if (typed == nullptr) {
    CCustomProp::Copy(other);
    return;
  }
  Fields fields;
  bool pending = false;
  {
    PropLock lock(*typed);
    fields = typed->m_fields;
    pending = typed->m_generationPending;
  }
  PropLock lock(*this);
  CCustomProp::Copy(other);
  m_fields = fields;
  m_generationPending = pending;
}

void CSimDeviceProp::GetSettingsText(CString& text) {
  PropLock lock(*this);
  if (m_fields.accessMethod != kTableAccess) return;
  text += Line(strings::kTableSelection, static_cast<const WCHAR*>(m_fields.table));
  text += Line(strings::kRecordInterval, static_cast<int>(m_fields.interval));
  text += Line(m_fields.moveToFirst ? strings::kMoveToFirstOn : strings::kMoveToFirstOff);
  text += Line(strings::kReadOnlyTags);
}

int CSimDeviceProp::Load(CFile* file) {
  CCustomProp::Load(file);
  const WORD version = GetVersion();
  SetVersion(kVersion);
  Fields loaded;
  {
    PropLock lock(*this);
    loaded = m_fields;
  }
  loaded.accessMethod = Read<DWORD>(file);
  if (loaded.accessMethod == kTableAccess) {
    ReadFileString(file, loaded.table);
    loaded.moveToFirst = Read<DWORD>(file) != 0;
    if (version != 0) loaded.interval = Read<DWORD>(file);
  }
  PropLock lock(*this);
  if (!nx::odbc_common::OwnerInUse(*this)) m_fields = loaded;
  return 1;
}

int CSimDeviceProp::Save(CFile* file) {
  PropLock lock(*this);
  SetVersion(kVersion);
  CCustomProp::Save(file);
  Write<DWORD>(file, m_fields.accessMethod);
  if (m_fields.accessMethod == kTableAccess) {
    WriteFileString(file, m_fields.table);
    Write<DWORD>(file, m_fields.moveToFirst ? 1 : 0);
    Write<DWORD>(file, m_fields.interval);
  }
  return 1;
}

}  // namespace nx::advsim
