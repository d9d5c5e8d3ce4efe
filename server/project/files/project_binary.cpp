// The binary project file: magic, format version, title, comments, aliases, global driver
// data, channels, advanced tags and plug-in data, the later sections by format version.
#include <cstdint>

#include "common/tables/file_string.h"
#include "common/tables/record_fields.h"
#include "platform/files/file.h"
#include "server/model/driver_host/driver.h"
#include "server/model/driver_host/driver_table.h"
#include "server/model/driver_host/runtime_services.h"
#include "server/project/files/binary_format.h"
#include "server/project/files/file_texts.h"
#include "server/project/files/used_drivers.h"
#include "server/project/project.h"
#include "server/project/project_lock.h"
#include "server/runtime/plugin_hosts/plugin_manager.h"

namespace {

using nx::tables::records::Read;
using nx::tables::records::Write;
namespace files = nx::project::files;

void Require(bool ok) {
  if (!ok) throw -1;
}

// The bytes between the position and the end of the file.
std::uint64_t BytesLeft(CFile& file) {
  const std::uint64_t length = file.GetLength();
  const std::uint64_t position = file.GetPosition();
  return length > position ? length - position : 0;
}

}  // namespace

void CProject::Load(CFile& file) {
  nx::project::ProjectLock lock(*this);
  SetPath(file.GetFilePath().c_str());
  std::uint8_t head[4];
  if (file.Read(head, sizeof head) != sizeof head || !files::IsProjectMagic(head)) {
    if (!files::HasExtension(GetPath(), u".kdp")) {
      files::LogFileEvent(files::kEvtNotAProjectFile);
      throw -1;
    }
    LoadLegacy(file);
    return;
  }
  const auto version = Read<WORD>(&file);
  CString title;
  CString comments;
  ReadArchiveString(&file, title);
  if (version > 0) ReadArchiveString(&file, comments);
  m_title = title;
  m_comments = comments;
  Require(m_aliases.Load(&file) != 0);
  if (version > 1) LoadGlobalDriverData(file);
  Require(m_channels.Load(&file) != 0);
  MarkAliasesLoaded();
  if (version > 3) {
    // Read apart first, so that a damaged group leaves the project's root group alone.
    CAdvancedTagGroup loaded;
    Require(loaded.Load(&file, false) != 0);
    m_advancedTags.CopyFrom(loaded);
  }
  m_advancedTags.SetModified(false);
  if (version > 2) {
    Require(PlugIns().LoadBinary(&file) != FALSE);
  }
  m_flags &= ~kFlagNew;
  m_flags = (m_flags & ~kFlagModified) | kFlagHasFile;
}

bool CProject::Save(CFile& file, bool copy) {
  nx::project::ProjectLock lock(*this);
  try {
    std::uint8_t head[4];
    files::StoreProjectMagic(head);
    file.Write(head, sizeof head);
    Write<WORD>(&file, files::kCurrentFormatVersion);
    WriteArchiveString(&file, m_title);
    WriteArchiveString(&file, m_comments);
    if (m_aliases.Save(&file) == 0) return false;
    SaveGlobalDriverData(file);
    if (m_channels.Save(&file) == 0) return false;
    if (m_advancedTags.Save(&file, false) == 0) return false;
    if (!PlugIns().SaveBinary(&file)) return false;
  } catch (int) {
    return false;
  }
  if (!copy) MarkSaved(file.GetFilePath().c_str());
  return true;
}

void CProject::SaveGlobalDriverData(CFile& file) {
  // The list is made first, so that the count always matches the entries written.
  const auto drivers = files::DriversWithGlobalData(m_channels, files::GlobalDataForm::Binary);
  Write<DWORD>(&file, static_cast<DWORD>(drivers.size()));
  for (CDriver* driver : drivers) {
    WriteArchiveString(&file, CString(driver->GetDriverName()));
    driver->LoadSaveGlobalData(0, &file);
  }
}

void CProject::LoadGlobalDriverData(CFile& file) {
  const auto count = Read<DWORD>(&file);
  // Every entry holds at least the count of its name.
  Require(count <= BytesLeft(file) / sizeof(DWORD));
  const CDriverTable* drivers = nx::model::host::App().GetDriverTable();
  for (DWORD i = 0; i < count; ++i) {
    CString name;
    ReadArchiveString(&file, name);
    CDriver* driver = drivers != nullptr ? drivers->FindDriver(name) : nullptr;
    if (driver == nullptr) {
      files::LogFileEvent(files::kEvtUnknownGlobalDriver, static_cast<const WCHAR*>(name));
      throw -1;
    }
    Require(driver->LoadSaveGlobalData(1, &file) != 0);
  }
}
