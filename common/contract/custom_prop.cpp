/*
 * Gives driver settings classes do-nothing defaults, a four-byte binary header and a modified flag
 * that reports to the owner.
 */
#include "common/contract/custom_prop.h"

#include "common/tables/record_fields.h"
#include "common/tables/table_obj.h"

void CCustomProp::Copy(const CCustomProp& other) {
  m_version = other.m_version;
  m_modified = false;
}

void CCustomProp::ApplySettingsRecord(nx::bytes::ByteReader) {}

void CCustomProp::GetSettingsText(CString&) {}

bool CCustomProp::Load(CXmlFile*, void*, const WCHAR*) { return true; }

int CCustomProp::Load(CFile* file) {
  // Skips the reserved word, without which the version would come from the wrong bytes.
  nx::tables::records::Read<WORD>(file);
  m_version = nx::tables::records::Read<WORD>(file);
  return 1;
}

bool CCustomProp::Save(CXmlFile*, void*, const WCHAR*) { return true; }

int CCustomProp::Save(CFile* file) {
  nx::tables::records::Write<WORD>(file, 0);
  nx::tables::records::Write<WORD>(file, m_version);
  return 1;
}

void CCustomProp::SetModified(bool modified) {
  // A repeated true stops here, so the owner is told only when the flag goes up.
  if (m_modified == modified) return;
  m_modified = modified;
  if (modified && m_owner != nullptr) m_owner->SetModified(true);
}
