#include "common/tables/table_obj.h"

#include <cassert>

#include "common/tables/table.h"

CTableObj::CTableObj(short type, bool tracked, unsigned short version)
    : m_type(type), m_version(version), m_flags(tracked ? 0 : kUntracked), m_lock(nx::sync::LockLevel::kRecords) {}

CTableObj::CTableObj(const CTableObj& other)
    : m_type(other.m_type),
      m_version(other.m_version),
      m_flags(other.m_flags.load() & kUntracked),
      m_name(other.m_name),
      m_lock(nx::sync::LockLevel::kRecords) {}

CTableObj::~CTableObj() = default;

const WCHAR* CTableObj::GetName() { return m_name; }

void CTableObj::SetName(const WCHAR* name) {
  if (m_name == name) return;
  CTable* table = m_table;
  if (table) table->Remove(this);
  m_name = name;
  if (table) table->Add(this);
  SetModified(true);
}

void CTableObj::GetQualifiedName(CString& name) {
  name.Empty();
  if (CTableObj* parent = GetParent()) parent->GetQualifiedName(name);
  if (!name.IsEmpty()) name += u'.';
  name += m_name;
}

ULONG_PTR CTableObj::GetParam() { return m_param; }
void CTableObj::SetParam(ULONG_PTR param) { m_param = param; }

bool CTableObj::IsSelected() { return HasFlag(kSelected); }

void CTableObj::SetSelected(bool selected) {
  if (selected)
    m_flags.fetch_or(kSelected);
  else
    m_flags.fetch_and(static_cast<BYTE>(~kSelected));
}

void CTableObj::Delete() {
  if (m_table) m_table->Remove(this);
  delete this;
}

void CTableObj::AddRef() {
  ++m_refCount;
  if (m_table) m_table->AddRef();
}

void CTableObj::Release() {
  [[maybe_unused]] const ULONG before = m_refCount--;
  assert(before > 0 && "Release without a matching AddRef");
  if (m_table) m_table->Release();
}

ULONG CTableObj::GetRefCount() { return m_refCount; }

void CTableObj::Lock() { m_lock.Lock(); }
void CTableObj::Unlock() { m_lock.Unlock(); }

void CTableObj::SetModified(bool modified) {
  if (HasFlag(kUntracked)) return;
  if (!modified) {
    m_flags.fetch_and(static_cast<BYTE>(~kModified));
    return;
  }
  const BYTE before = m_flags.fetch_or(kModified);
  if ((before & kModified) == 0 && m_table) m_table->SetModified(true);
}

bool CTableObj::IsModified() { return HasFlag(kModified); }
bool CTableObj::IsInTable() { return m_table != nullptr; }
int CTableObj::GetVersion() { return m_version; }
short CTableObj::GetType() { return m_type; }
CTable* CTableObj::GetTable() { return m_table; }
CTableObj* CTableObj::GetParent() { return m_table ? m_table->GetOwner() : nullptr; }
