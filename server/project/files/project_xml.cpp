// The XML project document: title, comments, aliases, global driver settings, channels,
// advanced tags and the plug-ins' elements, all in the server's namespace.
#include <map>

#include "common/contract/channel.h"
#include "common/xml/xml_file.h"
#include "server/model/driver_host/driver.h"
#include "server/model/driver_host/driver_table.h"
#include "server/model/driver_host/runtime_services.h"
#include "server/model/driver_host/server_strings.h"
#include "server/model/persistence/channel_persistence_namespace.h"
#include "server/project/files/file_texts.h"
#include "server/project/files/used_drivers.h"
#include "server/project/files/xml_format.h"
#include "server/project/project.h"
#include "server/project/project_lock.h"
#include "server/project/project_texts.h"
#include "server/runtime/plugin_hosts/plugin_manager.h"

namespace {

namespace files = nx::project::files;
constexpr const WCHAR* kPrefix = files::kServerSchema;

void Require(bool ok) {
  if (!ok) throw -1;
}

}  // namespace

void CProject::LoadXml(CXmlFile& xml) {
  nx::project::ProjectLock lock(*this);
  SetPath(xml.GetPath());
  Require(xml.CountElements(nullptr, kPrefix, u"Project") == 1);
  void* root = xml.GetElement(nullptr, kPrefix, u"Project", false);
  Require(root != nullptr);
  CString title;
  if (xml.ReadElement(root, kPrefix, u"Title", true, title) == nullptr)
    title = nx::model::host::ServerText(nx::project::kTextDefaultTitle);
  CString comments;
  xml.ReadElement(root, kPrefix, u"Comments", true, comments);
  m_title = title;
  m_comments = comments;
  Require(m_aliases.Load(&xml, root, kPrefix, u"AliasList", u"Alias") != 0);
  LoadGlobalDriverDataXml(xml, root);
  Require(m_channels.Load(&xml, root, kPrefix, u"ChannelList", u"Channel") != 0);
  MarkAliasesLoaded();
  if (void* advanced = xml.GetElement(root, kPrefix, u"AdvancedTags", false)) {
    Require(m_advancedTags.LoadLists(&xml, advanced, kPrefix) != 0);
  } else {
    m_advancedTags.GetTags().DeleteAll();
    m_advancedTags.GetGroups().DeleteAll();
  }
  m_advancedTags.SetModified(false);
  Require(PlugIns().LoadXml(&xml, root) != FALSE);
  m_flags &= ~kFlagNew;

  std::map<CDriver*, DWORD> channelsOfDriver;
  for (int i = 0; i < m_channels.GetCount(); ++i) {
    if (CDriver* driver = static_cast<CChannel*>(m_channels.GetAt(i))->GetDriver()) ++channelsOfDriver[driver];
  }
  for (const auto& [driver, count] : channelsOfDriver) {
    const DWORD maximum = driver->GetDriverInfo().dwMaxChannels;
    if (count > maximum) {
      files::LogFileEvent(files::kEvtTooManyChannels, static_cast<int>(maximum), driver->GetDriverName(),
                          static_cast<const WCHAR*>(GetPath()));
      throw -1;
    }
  }
  m_flags = (m_flags & ~kFlagModified) | kFlagHasFile;
}

bool CProject::SaveXml(CXmlFile& xml, bool copy, bool channelsOnly) {
  nx::project::ProjectLock lock(*this);
  void* root = xml.WriteElement(nullptr, kPrefix, u"Project", false, u"");
  if (root == nullptr) return false;
  if (!xml.WriteAttribute(root, u"xmlns:nexhost", nx::model::SchemaNamespace(kPrefix))) return false;
  if (xml.WriteElement(root, kPrefix, u"Title", true, m_title) == nullptr) return false;
  if (xml.WriteElement(root, kPrefix, u"Comments", true, m_comments) == nullptr) return false;
  if (!channelsOnly && m_aliases.Save(&xml, root, kPrefix, u"AliasList", u"Alias") == 0) return false;
  if (!SaveGlobalDriverDataXml(xml, root)) return false;
  m_channelsOnly = channelsOnly;
  const int channelsSaved = m_channels.Save(&xml, root, kPrefix, u"ChannelList", u"Channel");
  m_channelsOnly = false;
  if (channelsSaved == 0) return false;
  if (m_advancedTags.GetTags().GetCount() > 0 || m_advancedTags.GetGroups().GetCount() > 0) {
    void* advanced = xml.WriteElement(root, kPrefix, u"AdvancedTags", false, u"");
    if (advanced == nullptr || m_advancedTags.SaveLists(&xml, advanced, kPrefix) == 0) return false;
  }
  m_advancedTags.SetModified(false);
  if (!PlugIns().SaveXml(&xml, root)) return false;
  if (!copy) MarkSaved(xml.GetPath());
  return true;
}

bool CProject::SaveGlobalDriverDataXml(CXmlFile& xml, void* parent) {
  const auto drivers = files::DriversWithGlobalData(m_channels, files::GlobalDataForm::Xml);
  if (drivers.empty()) return true;
  void* list = xml.WriteElement(parent, kPrefix, u"GlobalDriverSettingsList", false, u"");
  if (list == nullptr) return false;
  for (CDriver* driver : drivers) {
    void* entry = xml.WriteElement(list, kPrefix, u"GlobalDriverSettings", false, u"");
    if (entry == nullptr || !xml.WriteAttribute(entry, u"xmlns:name", driver->GetDriverName()) ||
        !nx::model::DeclareDriverNamespace(&xml, entry, *driver))
      return false;
    if (driver->LoadSaveGlobalDataXml(0, &xml, entry, driver->GetShortName()) == 0) return false;
  }
  return true;
}

void CProject::LoadGlobalDriverDataXml(CXmlFile& xml, void* parent) {
  void* list = xml.GetElement(parent, kPrefix, u"GlobalDriverSettingsList", false);
  if (list == nullptr) return;
  const CDriverTable* drivers = nx::model::host::App().GetDriverTable();
  for (void* entry = xml.GetElement(list, kPrefix, u"GlobalDriverSettings", false); entry != nullptr;
       entry = xml.GetNextElement(entry, false)) {
    CString name;
    Require(xml.ReadAttribute(entry, u"xmlns:name", name));
    CDriver* driver = drivers != nullptr ? drivers->FindDriver(name) : nullptr;
    if (driver == nullptr) {
      files::LogFileEvent(files::kEvtUnknownGlobalDriver, static_cast<const WCHAR*>(name));
      throw -1;
    }
    Require(driver->LoadSaveGlobalDataXml(1, &xml, entry, driver->GetShortName()) != 0);
  }
}
