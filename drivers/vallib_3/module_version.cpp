#include "drivers/vallib_3/module_version.h"

#include <string>

#include "platform/resources/library.h"
#include "platform/resources/version.h"

CModuleVersion::CModuleVersion(HMODULE module) {
  if (!nx::resources::ModuleFileName(module).empty()) ReadModule(module);
}

bool CModuleVersion::Read(const WCHAR* fileName) {
  Clear();
  const HMODULE module = GetModuleHandle(fileName);
  return module != nullptr && ReadModule(module);
}

bool CModuleVersion::ReadModule(HMODULE module) {
  const auto record = nx::resources::GetModuleVersion(module);
  if (!record) return false;
  m_fileDescription = record->fileDescription.c_str();
  m_comments = record->comments.c_str();
  m_companyName = record->companyName.c_str();
  m_productName = record->productName.c_str();
  m_internalName = record->internalName.c_str();
  m_legalCopyright = record->legalCopyright.c_str();
  m_fixed = nx::resources::FixedFileInfoOf(*record);
  return true;
}

void CModuleVersion::Clear() {
  m_fixed = VS_FIXEDFILEINFO{};
  for (CString* text :
       {&m_fileDescription, &m_comments, &m_companyName, &m_productName, &m_internalName, &m_legalCopyright}) {
    text->Empty();
  }
}

void CModuleVersion::GetVersionString(CString& text) const { text = nx::resources::FormatFileVersion(m_fixed).c_str(); }
