/*
 * Turns the DDE server's requests into calls on the project and narrows BOOL results to bool.
 * ResolveItem attaches an item to its tag, which WriteItem then needs, and ReleaseItem detaches
 * it. Settings and the departure of the last client go to the application's hooks instead.
 */
#include "server/project/adapters/dde_project.h"

#include "common/contract/tag.h"
#include "server/dde/dde_item.h"
#include "server/model/tags/client_type_write.h"
#include "server/project/adapters/adapter_texts.h"
#include "server/project/project.h"
#include "server/project/project_texts.h"

namespace nx::project::adapters {

bool DdeProject::IsAliasDefined(const CString& name) { return m_project.IsAliasDefined(name); }

bool DdeProject::ValidateItem(const CString& itemId, bool log, bool poke) {
  DATATYPE type = DATATYPE_DEFAULT;
  int writable = -1, complex = 0;
  if (m_project.AddItemReference(itemId, type, writable, 0, complex)) return true;
  if (log) LogItemEvent(poke ? UINT{kEvtWriteRefused} : UINT{kEvtDdeItemNotResolved}, itemId);
  return false;
}

bool DdeProject::ResolveItem(dde::CDdeItem& item, const CString& itemId) {
  DATATYPE type = DATATYPE_DEFAULT;
  int writable = -1, complex = 0;
  try {
    if (!m_project.ResolveItem(itemId, type, writable, 0, complex, &item)) return false;
  } catch (...) {
    // Only an exception is logged here; a plain refusal by the project returns false without an
    // event from this method.
    LogItemEvent(kEvtDdeItemNotResolved, itemId);
    return false;
  }
  if (complex == 0) return true;
  // The project has already attached the item at this point, so it must be released or the tag
  // would stay referenced.
  m_project.ReleaseItem(&item);
  return false;
}

bool DdeProject::ReleaseItem(dde::CDdeItem& item) { return m_project.ReleaseItem(&item) != FALSE; }

bool DdeProject::RefreshItem(dde::CDdeItem& item) { return m_project.RefreshItem(&item) != FALSE; }

bool DdeProject::WriteItem(dde::CDdeItem& item, const VARIANT& value, int option) {
  CTag* tag = item.GetTag();
  if (tag == nullptr) return false;
  const DWORD handle = static_cast<DWORD>(option);
  // The write runs inside the callback, so it sees only a converted value; text such as "seven"
  // for a Word tag never reaches the project.
  return model::WriteInClientType(*tag, value, [&](const VARIANT& converted) {
    return m_project.WriteItem(&item, converted, handle, 1, nullptr) != FALSE;
  });
}

bool DdeProject::ActivateItem(dde::CDdeItem& item, bool active) {
  return m_project.ActivateItem(&item, active ? TRUE : FALSE) != FALSE;
}

void DdeProject::RegisterSettings(dde::CDdeSettings& settings) {
  if (m_hooks.registerSettings) m_hooks.registerSettings(settings);
}

std::vector<CString> DdeProject::AliasNames() {
  CAliasTable& aliases = m_project.GetAliasTable();
  std::vector<CString> names;
  // The lock spans both the count and the lookups, so an index cannot go stale during the loop.
  aliases.Lock();
  for (int index = 0; index < aliases.GetCount(); ++index) names.push_back(aliases.GetAt(index)->GetName());
  aliases.Unlock();
  return names;
}

void DdeProject::DdeClientsReleased() {
  if (m_hooks.clientsReleased) m_hooks.clientsReleased();
}

}  // namespace nx::project::adapters
