// The marks that loads and saves change, the modified state of the whole project and the
// channel names.
#include "common/contract/channel.h"
#include "platform/mfc/cstring_array.h"
#include "server/project/project.h"
#include "server/project/project_lock.h"
#include "server/runtime/plugin_hosts/plugin_manager.h"

void CProject::MarkSaved(const WCHAR* path) {
  SetPath(path);
  m_flags = (m_flags & ~(kFlagNew | kFlagModified | kFlagUnmodifiedAfterUndo)) | kFlagHasFile;
  ForgetEditHistory();
}

void CProject::MarkAliasesLoaded() {
  for (CTableObj* alias : m_aliases.GetRecords()) alias->SetModified(false);
  m_aliases.SetModified(false);
}

CPlugInManager& CProject::PlugIns() {
  // A project without plug-ins reads and writes empty plug-in sections.
  thread_local CPlugInManager none;
  return m_plugIns != nullptr ? *m_plugIns : none;
}

bool CProject::IsModified() {
  if (m_flags & kFlagUnmodifiedAfterUndo) return false;
  return (m_flags & kFlagModified) != 0 || m_aliases.IsModified() || m_advancedTags.IsModified() ||
         PlugIns().IsModified() || m_channels.IsModified();
}

void CProject::GetChannelNames(CStringArray& names, bool startedOnly) {
  nx::project::ProjectLock lock(*this);
  names.RemoveAll();
  for (int i = 0; i < m_channels.GetCount(); ++i) {
    auto* channel = static_cast<CChannel*>(m_channels.GetAt(i));
    if (!startedOnly || channel->IsStarted()) names.Add(channel->GetName());
  }
}
