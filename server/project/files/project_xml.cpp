// The XML project document: title, comments, aliases, global driver settings, channels,
// advanced tags and the plug-ins' elements, all in the server's namespace.
#include <map>

#include "common/contract/channel.h"
#include "common/xml/xml_file.h"
#include "server/model/driver_host/driver.h"
#include "server/model/driver_host/driver_table.h"
#include "server/model/driver_host/runtime_services.h"
#include "server/model/driver_host/server_strings.h"
#include "server/model/persistence/channel_persistence_elements.h"
#include "server/model/persistence/channel_persistence_namespace.h"
#include "server/model/persistence/channel_persistence_texts.h"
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

// Fails the load, leaving the text of `reasonId` with the arguments as the reason why it refuses
// the list, unless what the list holds left a reason of its own.
template <typename... Args>
[[noreturn]] void RefuseList(CXmlFile& xml, void* parent, const WCHAR* listName, UINT reasonId, Args... args) {
  // The list is looked up again only so that the reason has an element to be attached to. When the
  // document holds no such list, nothing is recorded here, and the load still fails through the
  // throw below.
  if (void* list = xml.GetElement(parent, kPrefix, listName, false)) {
    nx::model::RefuseXml(&xml, list, reasonId, args...);
    xml.ReleaseElement(list);
  }
  throw -1;
}

// Turns the zero result of a table's load into the exception that ends LoadXml. The list's name is
// passed twice, once to find the element and once as the argument of the reason text.
void RequireList(bool ok, CXmlFile& xml, void* parent, const WCHAR* listName) {
  if (!ok) RefuseList(xml, parent, listName, nx::model::kRsnListRefused, listName);
}

}  // namespace

// Reports a refusal by throwing the int -1, which the caller has to catch. The members are
// replaced section by section without a rollback: a load refused at the channel list has already
// changed the path, the title, the comments and the aliases.
void CProject::LoadXml(CXmlFile& xml) {
  nx::project::ProjectLock lock(*this);
  SetPath(xml.GetPath());
  // Exactly one root is accepted, so a document with two Project elements is refused with the same
  // reason as one with none.
  void* root = xml.CountElements(nullptr, kPrefix, u"Project") == 1
                   ? xml.GetElement(nullptr, kPrefix, u"Project", false)
                   : nullptr;
  if (root == nullptr) {
    CString reason;
    reason.Format(nx::model::host::ServerText(nx::model::kRsnElementMissing), u"nexhost:Project");
    xml.SetErrorText(reason);
    throw -1;
  }
  // Both texts are optional. A missing title becomes the default text and missing comments leave
  // the new string empty, so neither keeps the value of the project that was open before.
  CString title;
  if (xml.ReadElement(root, kPrefix, u"Title", true, title) == nullptr)
    title = nx::model::host::ServerText(nx::project::kTextDefaultTitle);
  CString comments;
  xml.ReadElement(root, kPrefix, u"Comments", true, comments);
  m_title = title;
  m_comments = comments;
  RequireList(m_aliases.Load(&xml, root, kPrefix, u"AliasList", u"Alias") != 0, xml, root, u"AliasList");
  LoadGlobalDriverDataXml(xml, root);
  RequireList(m_channels.Load(&xml, root, kPrefix, u"ChannelList", u"Channel") != 0, xml, root, u"ChannelList");
  // Has to follow the channels, because loaded objects can add internal aliases to the same table.
  // Cleared any earlier, the marks of those aliases would make a freshly opened project count as
  // modified.
  MarkAliasesLoaded();
  // SaveXml leaves this element out when there are neither tags nor groups, so its absence is
  // normal and means empty. Both tables are then emptied, or the advanced tags of the previous
  // project would stay.
  if (void* advanced = xml.GetElement(root, kPrefix, u"AdvancedTags", false)) {
    RequireList(m_advancedTags.LoadLists(&xml, advanced, kPrefix) != 0, xml, root, u"AdvancedTags");
  } else {
    m_advancedTags.GetTags().DeleteAll();
    m_advancedTags.GetGroups().DeleteAll();
  }
  m_advancedTags.SetModified(false);
  RequireList(PlugIns().LoadXml(&xml, root) != FALSE, xml, root, u"PlugInList");
  m_flags &= ~kFlagNew;

  // Channels are counted per driver object, and a channel without a driver counts for none.
  std::map<CDriver*, DWORD> channelsOfDriver;
  for (int i = 0; i < m_channels.GetCount(); ++i) {
    if (CDriver* driver = static_cast<CChannel*>(m_channels.GetAt(i))->GetDriver()) ++channelsOfDriver[driver];
  }
  for (const auto& [driver, count] : channelsOfDriver) {
    const DWORD maximum = driver->GetDriverInfo().dwMaxChannels;
    // The maximum itself is still allowed: with a maximum of 2, two channels pass and a third
    // makes the count 3 and refuses the load. The channels are already in the project by then,
    // since their drivers are only known after loading.
    if (count > maximum) {
      files::LogFileEvent(files::kEvtTooManyChannels, static_cast<int>(maximum), driver->GetDriverName(),
                          static_cast<const WCHAR*>(GetPath()));
      RefuseList(xml, root, u"ChannelList", files::kEvtTooManyChannels, static_cast<int>(maximum),
                 driver->GetDriverName(), static_cast<const WCHAR*>(GetPath()));
    }
  }
  m_flags = (m_flags & ~kFlagModified) | kFlagHasFile;
}

// Returns false at the first write that fails, which leaves the document partly written. With
// `copy` the path, the flags and the edit history stay as they were, because MarkSaved is skipped;
// with `channelsOnly` the alias list is left out.
bool CProject::SaveXml(CXmlFile& xml, bool copy, bool channelsOnly) {
  nx::project::ProjectLock lock(*this);
  void* root = xml.WriteElement(nullptr, kPrefix, u"Project", false, u"");
  if (root == nullptr) return false;
  if (!xml.WriteAttribute(root, u"xmlns:nexhost", nx::model::SchemaNamespace(kPrefix))) return false;
  if (xml.WriteElement(root, kPrefix, u"Title", true, m_title) == nullptr) return false;
  if (xml.WriteElement(root, kPrefix, u"Comments", true, m_comments) == nullptr) return false;
  if (!channelsOnly && m_aliases.Save(&xml, root, kPrefix, u"AliasList", u"Alias") == 0) return false;
  if (!SaveGlobalDriverDataXml(xml, root)) return false;
  // The flag is set just for the duration of the channel table's save. The result is kept in a
  // local and tested after the reset, so a failed save does not leave the flag on for the next
  // one.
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

// Without a driver that has global data no list is written at all, which LoadGlobalDriverDataXml
// accepts as nothing to load.
bool CProject::SaveGlobalDriverDataXml(CXmlFile& xml, void* parent) {
  const auto drivers = files::DriversWithGlobalData(m_channels, files::GlobalDataForm::Xml);
  if (drivers.empty()) return true;
  void* list = xml.WriteElement(parent, kPrefix, u"GlobalDriverSettingsList", false, u"");
  if (list == nullptr) return false;
  for (CDriver* driver : drivers) {
    void* entry = xml.WriteElement(list, kPrefix, u"GlobalDriverSettings", false, u"");
    // The driver's name is what the load finds the driver by, so it must be on each entry. The
    // driver's own namespace is declared before the driver writes its settings into the entry.
    if (entry == nullptr || !xml.WriteAttribute(entry, u"xmlns:name", driver->GetDriverName()) ||
        !nx::model::DeclareDriverNamespace(&xml, entry, *driver))
      return false;
    // The first argument gives the direction: 0 saves here, 1 loads in LoadGlobalDriverDataXml.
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
    if (!xml.ReadAttribute(entry, u"xmlns:name", name)) {
      nx::model::RefuseXml(&xml, entry, nx::model::kRsnAttributeMissing, u"xmlns:name");
      throw -1;
    }
    // A missing driver table ends the same way as an unknown name: the load is refused, since the
    // settings have no driver to go to.
    CDriver* driver = drivers != nullptr ? drivers->FindDriver(name) : nullptr;
    if (driver == nullptr) {
      files::LogFileEvent(files::kEvtUnknownGlobalDriver, static_cast<const WCHAR*>(name));
      nx::model::RefuseXml(&xml, entry, files::kEvtUnknownGlobalDriver, static_cast<const WCHAR*>(name));
      throw -1;
    }
    if (driver->LoadSaveGlobalDataXml(1, &xml, entry, driver->GetShortName()) == 0) {
      nx::model::RefuseXml(&xml, entry, nx::model::kRsnSettingsRefused, driver->GetDriverName());
      throw -1;
    }
  }
}
