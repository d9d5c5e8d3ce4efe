// CFileVersion: the version of a module file as its version record states it (the record
// each module of the project registers, platform/resources/version.h): the fixed version
// block, six texts, and the display form "V4.1.0.7 - U". A file without a record reads as
// all zeros and empty texts.
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/resources/version.h"
#include "platform/win/types.h"

namespace nx::ui {

class CFileVersion {
 public:
  // The module file at `path`: a module that is not loaded is loaded for the read and let go
  // after it.
  explicit CFileVersion(const WCHAR* path);
  // A loaded module (null: the program). A module whose file name cannot be had (unknown, or
  // longer than 260 characters) reads as zeros.
  explicit CFileVersion(HMODULE module);

  // "V%d.%d.%d.%d - U" of the file version, then " (Debug)" for a debug build.
  void Format(CString& text) const;

  const VS_FIXEDFILEINFO& GetFixedInfo() const { return m_fixed; }
  DWORD GetFileVersionMS() const { return m_fixed.dwFileVersionMS; }
  DWORD GetFileVersionLS() const { return m_fixed.dwFileVersionLS; }
  CString GetFileDescription() const { return m_texts.fileDescription.c_str(); }
  CString GetComments() const { return m_texts.comments.c_str(); }
  CString GetCompanyName() const { return m_texts.companyName.c_str(); }
  CString GetProductName() const { return m_texts.productName.c_str(); }
  CString GetInternalName() const { return m_texts.internalName.c_str(); }
  CString GetLegalCopyright() const { return m_texts.legalCopyright.c_str(); }

 private:
  void Read(HMODULE module);

  VS_FIXEDFILEINFO m_fixed;
  nx::resources::ModuleVersion m_texts;
};

}  // namespace nx::ui
