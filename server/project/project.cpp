#include "server/project/project.h"

#include "common/contract/tag_group.h"
#include "server/model/driver_host/server_strings.h"
#include "server/model/tags/internal_tag.h"
#include "server/project/project_texts.h"

CProject::CProject() {
  m_advancedTags.SetName(kAdvancedTagsName);
  m_advancedTags.SetModified(false);
}

CProject::~CProject() {
  if (m_systemGroup != nullptr) DestroySystemTags();
}

CString CProject::GetPath() const {
  std::lock_guard lock(m_pathLock);
  return m_path;
}

void CProject::SetPath(const WCHAR* path) {
  std::lock_guard lock(m_pathLock);
  m_path = path;
}

void CProject::SetTitle(const WCHAR* title) { ChangeText(m_title, title); }

void CProject::SetComments(const WCHAR* comments) { ChangeText(m_comments, comments); }

void CProject::ChangeText(CString& field, const WCHAR* text) {
  Lock();
  if (field != CString(text)) {
    field = text;
    m_flags |= kFlagModified;
  }
  Unlock();
}

void CProject::Reset() {
  Lock();
  m_flags = kFlagNew;
  m_title = nx::model::host::ServerText(nx::project::kTextDefaultTitle);
  SetPath(u"");
  m_comments.Empty();
  m_channels.DeleteAll();
  m_aliases.DeleteAll();
  m_advancedTags.GetTags().DeleteAll();
  m_advancedTags.GetGroups().DeleteAll();
  m_referencedTags = 0;
  m_activeTags = 0;
  m_activeItems.clear();
  ForgetEditHistory();
  {
    std::lock_guard itemsLock(m_advancedItemsLock);
    m_advancedItems.clear();
  }
  Unlock();
}

void CProject::Start() {
  Lock();
  if (m_systemGroup == nullptr) CreateSystemTags();
  m_flags |= kFlagStarted;
  m_channels.Start();
  Unlock();
  // Outside the lock: a pass of the thread may write through the project.
  try {
    m_advancedTagThread.Start(m_advancedTags);
  } catch (DWORD) {
    // No thread could be made: the advanced tags stay without passes.
  }
}

void CProject::Stop() {
  // The advanced-tag thread first and outside the lock: a pass that writes through the
  // project waits for the lock, so joining it under the lock could wait for ever.
  m_advancedTagThread.Stop();
  Lock();
  try {
    if (m_systemGroup != nullptr) DestroySystemTags();
    m_channels.Stop();
  } catch (...) {
    // Stopping never fails; what could not be stopped is left as it is.
  }
  m_flags &= ~kFlagStarted;
  Unlock();
}
