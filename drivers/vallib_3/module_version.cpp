#include "drivers/vallib_3/module_version.h"

#include <string>

#include "platform/resources/library.h"
#include "platform/resources/version.h"

namespace {

DWORD HighLow(WORD high, WORD low) { return (static_cast<DWORD>(high) << 16) | low; }

}  // namespace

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
  m_fixed.dwSignature = kFixedFileInfoSignature;
  m_fixed.dwStrucVersion = kFixedFileInfoStrucVersion;
  m_fixed.dwFileVersionMS = HighLow(record->fileVersion[0], record->fileVersion[1]);
  m_fixed.dwFileVersionLS = HighLow(record->fileVersion[2], record->fileVersion[3]);
  m_fixed.dwProductVersionMS = HighLow(record->productVersion[0], record->productVersion[1]);
  m_fixed.dwProductVersionLS = HighLow(record->productVersion[2], record->productVersion[3]);
  m_fixed.dwFileFlagsMask = kFileFlagsMask;
  m_fixed.dwFileFlags = record->fileFlags;
  return true;
}

void CModuleVersion::Clear() {
  m_fixed = VS_FIXEDFILEINFO{};
  for (CString* text :
       {&m_fileDescription, &m_comments, &m_companyName, &m_productName, &m_internalName, &m_legalCopyright}) {
    text->Empty();
  }
}

void CModuleVersion::GetVersionString(CString& text) const {
  text.Format(u"V%d.%d.%d.%d - U", static_cast<int>(m_fixed.dwFileVersionMS >> 16),
              static_cast<int>(m_fixed.dwFileVersionMS & 0xFFFF), static_cast<int>(m_fixed.dwFileVersionLS >> 16),
              static_cast<int>(m_fixed.dwFileVersionLS & 0xFFFF));
  if ((m_fixed.dwFileFlags & kFileFlagDebug) != 0) text += u" (Debug)";
}
