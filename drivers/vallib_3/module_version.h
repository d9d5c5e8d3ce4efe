// The version record of a module (the program or a shared library) as the driver object
// announces it: the fixed file information and six texts of the record, and the version
// string "V<a>.<b>.<c>.<d> - U" (with " (Debug)" for a debug build).
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/resources/version.h"
#include "platform/win/types.h"

class CModuleVersion {
 public:
  // Reads the record of the module (null: the program); a module whose file name cannot be
  // found keeps zeros and empty texts.
  explicit CModuleVersion(HMODULE module);

  // Reads the record of the loaded module with that file name. False, with zeros and empty
  // texts, when it has none.
  bool Read(const WCHAR* fileName);

  // "V%d.%d.%d.%d - U" from the file version, then " (Debug)" for a debug build.
  void GetVersionString(CString& text) const;

  const VS_FIXEDFILEINFO& GetFixedInfo() const { return m_fixed; }
  const CString& GetFileDescription() const { return m_fileDescription; }
  const CString& GetComments() const { return m_comments; }
  const CString& GetCompanyName() const { return m_companyName; }
  const CString& GetProductName() const { return m_productName; }
  const CString& GetInternalName() const { return m_internalName; }
  const CString& GetLegalCopyright() const { return m_legalCopyright; }

 private:
  bool ReadModule(HMODULE module);
  void Clear();

  VS_FIXEDFILEINFO m_fixed;
  CString m_fileDescription;
  CString m_comments;
  CString m_companyName;
  CString m_productName;
  CString m_internalName;
  CString m_legalCopyright;
};
