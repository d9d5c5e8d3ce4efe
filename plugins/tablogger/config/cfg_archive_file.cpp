#include <filesystem>
#include <system_error>

#include "common/xml/xml_file.h"
#include "platform/paths/paths.h"
#include "platform/text/utf.h"
#include "plugins/tablogger/config/cfg_archive.h"
#include "plugins/tablogger/runtime/messages.h"

namespace nx::tablogger {
namespace {

namespace fs = std::filesystem;

constexpr UINT kMsgSchemaNotFound = 50151;
constexpr UINT kMsgUnableToLoadProject = 50355;
constexpr UINT kMsgBackupFailedWithReason = 50012;
constexpr UINT kMsgBackupFailed = 50013;
constexpr UINT kTextUntitled = 52195;

constexpr auto kOwnerOnly = fs::perms::owner_read | fs::perms::owner_write;

fs::path OsPath(const WCHAR* path) { return fs::path(paths::ToOs(path != nullptr ? path : u"")); }

template <typename... Args>
CString Message(UINT id, Args... args) {
  CString text;
  text.Format(PlugInText(id).c_str(), static_cast<const WCHAR*>(args)...);
  return text;
}

CString NamespaceUri(const CString& name) { return CString(kSchemaNamespaceBase) + name; }

// Registers the data logger's namespace and schema for the next open; false (with the
// error text) when the schema file does not exist.
bool RegisterSchema(CXmlFile& xml, const WCHAR* schemaPath, CString& errorText) {
  CString name;
  if (!CCfgArchive::GetSchemaNamespace(schemaPath, name)) {
    errorText = Message(kMsgSchemaNotFound, schemaPath != nullptr ? schemaPath : u"");
    return false;
  }
  xml.AddNamespace(CString(u"xmlns:") + name + u"='" + NamespaceUri(name) + u"'");
  xml.AddSchema(NamespaceUri(name), schemaPath);
  return true;
}

// Copies the configuration file into the backup folder as "<file name>.bak".
bool MakeBackup(const WCHAR* configPath, const WCHAR* backupFolder, CString& errorText) {
  const std::u16string backupPath =
      paths::Join(backupFolder != nullptr ? backupFolder : u"", std::u16string(paths::FileName(configPath)) + u".bak");
  std::error_code error;
  fs::create_directories(OsPath(backupFolder), error);
  CString reason;
  if (CopyOwnerOnly(configPath, backupPath.c_str(), reason)) return true;
  errorText = reason.IsEmpty()
                  ? Message(kMsgBackupFailed, backupPath.c_str())
                  : Message(kMsgBackupFailedWithReason, backupPath.c_str(), static_cast<const WCHAR*>(reason));
  return false;
}

}  // namespace

bool CopyOwnerOnly(const WCHAR* from, const WCHAR* to, CString& reason) {
  std::error_code error;
  const fs::path target = OsPath(to);
  fs::copy_file(OsPath(from), target, fs::copy_options::overwrite_existing, error);
  if (!error) fs::permissions(target, kOwnerOnly, error);
  if (!error) return true;
  reason = text::Utf8ToUtf16(error.message()).c_str();
  reason.Replace(u"\r\n", u"");
  return false;
}

bool CCfgArchive::GetSchemaNamespace(const WCHAR* schemaPath, CString& name) {
  std::error_code error;
  if (schemaPath == nullptr || !fs::is_regular_file(OsPath(schemaPath), error)) return false;
  CString fileName(std::u16string(paths::FileName(schemaPath)).c_str());
  const int end = fileName.Find(u".xsd");
  fileName = end < 0 ? CString() : fileName.Left(end);
  fileName.MakeLower();
  fileName.Remove(u' ');
  name = fileName;
  return true;
}

std::u16string PasswordKeyBeside(const WCHAR* configPath) {
  return paths::Join(paths::Folder(configPath), kPasswordKeyFileName);
}

void CCfgArchive::UseKeyBeside(const WCHAR* configPath) {
  if (!m_passwords.KeyPath().empty()) return;
  m_passwords = nx::odbc::PasswordProtection(PasswordKeyBeside(configPath));
}

HRESULT CCfgArchive::LoadFile(CConfigDocument* document, const WCHAR* configPath, const WCHAR* schemaPath,
                              CString& errorText) {
  if (document == nullptr) return E_FAIL;
  CXmlFile xml;
  if (!RegisterSchema(xml, schemaPath, errorText)) return E_FAIL;
  std::error_code error;
  if (configPath == nullptr || !fs::exists(OsPath(configPath), error)) {
    document->Title = PlugInText(kTextUntitled).c_str();
    document->Flags = 0;
    return S_OK;
  }
  UseKeyBeside(configPath);
  try {
    if (!xml.Open(configPath, IXmlFile::modeRead, &errorText)) return E_FAIL;
    return Load(&xml, document) ? S_OK : E_FAIL;
  } catch (...) {
    errorText = Message(kMsgUnableToLoadProject, configPath);
    return E_FAIL;
  }
}

HRESULT CCfgArchive::SaveFile(const CConfigDocument* document, const WCHAR* configPath, const WCHAR* schemaPath,
                              const WCHAR* backupFolder, CString& errorText) {
  if (document == nullptr || configPath == nullptr) return E_FAIL;
  std::error_code error;
  if (fs::exists(OsPath(configPath), error) && !MakeBackup(configPath, backupFolder, errorText)) return E_FAIL;
  CXmlFile xml;
  if (!RegisterSchema(xml, schemaPath, errorText)) return E_FAIL;
  UseKeyBeside(configPath);
  // Sealing first: the XML file object writes whatever it holds when it goes, so nothing
  // that can fail is left for after the open.
  if (!ProtectPasswords(*document)) {
    errorText.Format(u"Unable to protect the data source passwords: the key file '%s' cannot be read or created.",
                     m_passwords.KeyPath().c_str());
    return E_FAIL;
  }
  try {
    if (!xml.Open(configPath, IXmlFile::modeWrite, nullptr)) {
      errorText = Message(kMsgUnableToLoadProject, configPath);
      return E_FAIL;
    }
    if (!Save(&xml, document, schemaPath)) return E_FAIL;
    xml.Close();
  } catch (...) {
    errorText = Message(kMsgUnableToLoadProject, configPath);
    return E_FAIL;
  }
  fs::permissions(OsPath(configPath), kOwnerOnly, error);
  return S_OK;
}

}  // namespace nx::tablogger
