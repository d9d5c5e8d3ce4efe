#include "drivers/dbsim/sim_common/channel_prop.h"

#include <string>

#include "common/tables/file_string.h"
#include "common/tables/record_fields.h"
#include "common/tables/table_obj.h"
#include "common/xml/xml_file.h"
#include "drivers/dbsim/sim_common/module_text.h"
#include "drivers/dbsim/sim_common/strings.h"
#include "platform/files/file.h"
#include "platform/paths/paths.h"
#include "platform/sync/scoped_lock.h"

namespace nx::dbsim {
namespace {

constexpr const WCHAR* kGroupElement = u"ItemPersistence";
constexpr const WCHAR* kEnabledElement = u"Enabled";
constexpr const WCHAR* kFileElement = u"File";

using PropLock = nx::sync::ScopedLock<CCustomProp>;

}  // namespace

CString DefaultPersistenceFile(std::u16string_view modulePath, const WCHAR* fileName) {
  if (modulePath.empty()) return CString();
  std::u16string_view folder = nx::paths::Folder(modulePath);
  if (!folder.empty()) folder.remove_suffix(1);
  std::u16string path(nx::paths::Folder(folder));
  path += u"projects/";
  path += fileName;
  return CString(path.c_str());
}

CItemPersistenceProp::CItemPersistenceProp(CTableObj* owner, const WCHAR* recordName, const CString& defaultFile)
    : CCustomProp(owner, 0), m_recordName(recordName), m_defaultFile(defaultFile), m_dataFile(defaultFile) {}

bool CItemPersistenceProp::IsEnabled() {
  PropLock lock(*this);
  return m_enabled;
}

CString CItemPersistenceProp::GetDataFile() {
  PropLock lock(*this);
  return m_dataFile;
}

void CItemPersistenceProp::SetEnabled(bool enabled) {
  PropLock lock(*this);
  if (enabled == m_enabled) return;
  m_enabled = enabled;
  m_reloadPending = true;
  SetModified(true);
}

void CItemPersistenceProp::SetDataFile(const CString& path) {
  PropLock lock(*this);
  if (path == m_dataFile) return;
  m_dataFile = path;
  m_reloadPending = true;
  SetModified(true);
}

bool CItemPersistenceProp::IsNewChannel() {
  PropLock lock(*this);
  return m_newChannel;
}

void CItemPersistenceProp::SetNewChannel(bool newChannel) {
  PropLock lock(*this);
  m_newChannel = newChannel;
}

bool CItemPersistenceProp::IsReloadPending() {
  PropLock lock(*this);
  return m_reloadPending;
}

void CItemPersistenceProp::SetReloadPending(bool pending) {
  PropLock lock(*this);
  m_reloadPending = pending;
}

void CItemPersistenceProp::Copy(const CCustomProp& other) {
  const auto* typed = dynamic_cast<const CItemPersistenceProp*>(&other);
  if (typed == nullptr) {
    CCustomProp::Copy(other);
    return;
  }
  // Reading takes the source's lock; its settings stay as they are.
  auto& source = const_cast<CItemPersistenceProp&>(*typed);
  bool enabled = false;
  bool newChannel = false;
  bool reloadPending = false;
  CString path;
  {
    PropLock lock(source);
    enabled = source.m_enabled;
    path = source.m_dataFile;
    newChannel = source.m_newChannel;
    reloadPending = source.m_reloadPending;
  }
  PropLock lock(*this);
  CCustomProp::Copy(other);
  m_enabled = enabled;
  m_dataFile = path;
  m_newChannel = newChannel;
  m_reloadPending = reloadPending;
}

void CItemPersistenceProp::GetSettingsText(CString& text) {
  PropLock lock(*this);
  if (!m_enabled) {
    text += ModuleText(strings::kPersistenceDisabled);
    return;
  }
  text += ModuleText(strings::kPersistenceEnabled);
  CString line;
  line.Format(ModuleText(strings::kPersistenceDataFile), m_dataFile);
  text += line;
}

bool CItemPersistenceProp::Load(CXmlFile* xml, void* element, const WCHAR* prefix) {
  bool enabled = false;
  CString path = m_defaultFile;
  if (void* group = xml->GetElement(element, prefix, kGroupElement, false)) {
    xml->ReadElement(group, prefix, kEnabledElement, true, enabled);
    xml->ReadElement(group, prefix, kFileElement, true, path);
    xml->ReleaseElement(group);
  }
  TakeLoaded(enabled, path);
  return true;
}

int CItemPersistenceProp::Load(CFile* file) {
  const DWORD start = file->GetPosition();
  CString name;
  bool named = true;
  try {
    ReadFileString(file, name);
  } catch (int) {
    named = false;
  }
  if (!named || name.CompareNoCase(m_recordName) != 0) {
    // No record of this property here: the project predates it.
    file->Seek(static_cast<LONG>(start), CFile::begin);
    return 1;
  }
  CCustomProp::Load(file);
  SetVersion(0);
  const DWORD enabled = nx::tables::records::Read<DWORD>(file);
  CString path;
  ReadFileString(file, path);
  TakeLoaded(enabled != 0, path);
  return 1;
}

bool CItemPersistenceProp::Save(CXmlFile* xml, void* element, const WCHAR* prefix) {
  bool enabled = false;
  CString path;
  {
    PropLock lock(*this);
    enabled = m_enabled;
    path = m_dataFile;
  }
  void* group = xml->WriteElement(element, prefix, kGroupElement, false, u"");
  if (group == nullptr) return false;
  const bool written = xml->WriteElement(group, prefix, kEnabledElement, true, enabled) != nullptr &&
                       xml->WriteElement(group, prefix, kFileElement, true, static_cast<const WCHAR*>(path)) != nullptr;
  xml->ReleaseElement(group);
  return written;
}

int CItemPersistenceProp::Save(CFile* file) {
  WriteFileString(file, CString(m_recordName));
  PropLock lock(*this);
  CCustomProp::Save(file);
  nx::tables::records::Write<DWORD>(file, m_enabled ? 1 : 0);
  WriteFileString(file, m_dataFile);
  return 1;
}

void CItemPersistenceProp::TakeLoaded(bool enabled, const CString& path) {
  if (OwnerInUse()) return;
  PropLock lock(*this);
  m_enabled = enabled;
  m_dataFile = path;
}

bool CItemPersistenceProp::OwnerInUse() const {
  CTableObj* owner = GetOwner();
  return owner != nullptr && owner->GetRefCount() != 0;
}

}  // namespace nx::dbsim
