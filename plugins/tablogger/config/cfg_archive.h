// Reads and writes the data logger's configuration file: the XML document of log groups
// (CCfgArchive::Load and Save, on an open XML file) and the file around it (LoadFile and
// SaveFile: namespace and schema, the missing file, the backup copy, the error texts).
//
// Data source passwords are stored sealed (PasswordProtection) under the key file
// "tablogger.key" in the configuration file's folder. Configuration files and their
// backups are readable by the server's account only.
#pragma once

#include <string>

#include "common/odbc/password_protection.h"
#include "common/xml/xml_access.h"
#include "plugins/tablogger/config/config_records.h"

namespace nx::tablogger {

inline constexpr const WCHAR* kElementPrefix = u"tablogger";
inline constexpr const WCHAR* kSchemaNamespaceBase = u"http://nexhost.local/schemas/";
inline constexpr const WCHAR* kPasswordKeyFileName = u"tablogger.key";

// The password key file beside a configuration file.
std::u16string PasswordKeyBeside(const WCHAR* configPath);

class CCfgArchive {
 public:
  // `keyPath`: the password key file; empty derives it from the configuration file's folder
  // in LoadFile and SaveFile.
  explicit CCfgArchive(std::u16string keyPath = {}) : m_passwords(std::move(keyPath)) {}
  virtual ~CCfgArchive() = default;

  // Fills `document` from the open file; true when the root and LogGroupList were found.
  bool Load(IXmlFile* xml, CConfigDocument* document);
  // Builds the document into a file opened for writing; true when the root, its namespace
  // and LogGroupList were written. False, writing nothing more, when a password cannot be
  // protected.
  bool Save(IXmlFile* xml, const CConfigDocument* document, const WCHAR* schemaPath);

  HRESULT LoadFile(CConfigDocument* document, const WCHAR* configPath, const WCHAR* schemaPath, CString& errorText);
  // `backupFolder`: where the ".bak" copy of an existing file goes.
  HRESULT SaveFile(const CConfigDocument* document, const WCHAR* configPath, const WCHAR* schemaPath,
                   const WCHAR* backupFolder, CString& errorText);

  // The namespace name of a schema file: its name before ".xsd", lower case, without blanks.
  // False when the file does not exist.
  static bool GetSchemaNamespace(const WCHAR* schemaPath, CString& name);

 private:
  bool LoadLogGroup(IXmlFile* xml, void* element, const WCHAR* prefix, CConfigDocument* document);
  bool LoadLogItem(CConfigLogGroup& group, IXmlFile* xml, void* element, const WCHAR* prefix);
  bool LoadTableAlias(CConfigLogGroup& group, IXmlFile* xml, void* element, const WCHAR* prefix);
  bool LoadTrigger(IXmlFile* xml, void* element, const WCHAR* prefix, CConfigLogGroup& group);
  bool LoadEventExpressionList(CConfigTrigger& trigger, IXmlFile* xml, void* element, const WCHAR* prefix);

  bool SaveLogGroup(IXmlFile* xml, void* list, const WCHAR* prefix, const CConfigLogGroup& group);
  bool SaveLogItem(IXmlFile* xml, void* list, const WCHAR* prefix, const CConfigLogItem& item);
  bool SaveTableAlias(IXmlFile* xml, void* map, const WCHAR* prefix, const CConfigTableAlias& alias);
  bool SaveTrigger(IXmlFile* xml, void* list, const WCHAR* prefix, const CConfigTrigger& trigger);
  bool SaveEventExpression(IXmlFile* xml, void* list, const WCHAR* prefix, const CConfigExpression& expression);

  // Seals every password of the document up front, so that a save either writes them all
  // protected or does not start.
  bool ProtectPasswords(const CConfigDocument& document);
  void UseKeyBeside(const WCHAR* configPath);

  nx::odbc::PasswordProtection m_passwords;
  std::map<CString, CString> m_sealed;  // password -> its sealed text, for this save
};

// Copies `from` over `to`, readable by the owner only. False when the copy fails, with the
// system's text for the failure (without line breaks; empty when there is none).
bool CopyOwnerOnly(const WCHAR* from, const WCHAR* to, CString& reason);

}  // namespace nx::tablogger
