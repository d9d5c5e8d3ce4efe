/*
 * Stores handlers by ID and code and runs the one that matches an incoming command, update query
 * or notification. Commands and update queries search lists from the newest entry back, while
 * WM_NOTIFY handlers sit in a map with one per code and ID. Handlers are copied before they run,
 * since they may change these containers.
 */
#include "platform/ui/cmd_target.h"

#include <algorithm>

#include "platform/ui/cmd_ui.h"
#include "platform/ui/window_messages.h"

namespace {

template <typename Entries, typename Matches>
auto FindNewest(const Entries& entries, Matches matches) -> decltype(&entries.front()) {
  // Searching in reverse makes the latest registration win, even where an older range only partly
  // overlaps it. The pointer returned is valid only until the list next changes.
  auto found = std::find_if(entries.rbegin(), entries.rend(), matches);
  return found == entries.rend() ? nullptr : &*found;
}

}  // namespace

BOOL CCmdTarget::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) {
  if (code == CN_UPDATE_COMMAND_UI) {
    const UpdateEntry* entry = FindUpdate(id);
    if (!entry) return FALSE;
    // The caller only wants to know the target, so the handler must not run.
    if (info) {
      info->pTarget = this;
      return TRUE;
    }
    UpdateHandler handler = entry->handler;  // a copy: the handler may register others
    auto* state = static_cast<CCmdUI*>(extra);
    // Cleared first, so that only a request made by this handler keeps the query going.
    if (state) state->m_bContinueRouting = FALSE;
    handler(state);
    // A handler that asks for it lets the next target in the route see the query too.
    return state && state->m_bContinueRouting ? FALSE : TRUE;
  }
  const CommandEntry* entry = FindCommand(id, code);
  if (!entry) return FALSE;
  if (info) {
    info->pTarget = this;
    return TRUE;
  }
  // Copied because a handler that registers or clears others could destroy the entry it is running
  // from.
  RangeHandler handler = entry->handler;
  handler(id);
  return TRUE;
}

void CCmdTarget::HandleUpdateCommandUIRange(UINT first, UINT last, UpdateHandler handler) {
  m_updates.push_back({{first, last}, std::move(handler)});
}

void CCmdTarget::HandleNotification(int code, UINT id, CommandHandler handler) {
  // Wrapped to drop the ID, so that single commands and ranges share one list and one order of
  // precedence.
  m_commands.push_back({code, {id, id}, [handler = std::move(handler)](UINT) { handler(); }});
}

void CCmdTarget::HandleNotificationRange(int code, UINT first, UINT last, RangeHandler handler) {
  m_commands.push_back({code, {first, last}, std::move(handler)});
}

void CCmdTarget::HandleNotify(UINT code, UINT id, NotifyHandler handler) {
  // Assignment replaces an earlier handler for the same pair.
  m_notifies[{code, id}] = std::move(handler);
}

bool CCmdTarget::RouteNotify(NMHDR* header, LRESULT* result) {
  // The key is exact: there are no ranges for these notifications.
  auto found = m_notifies.find({header->code, static_cast<UINT>(header->idFrom)});
  if (found == m_notifies.end()) return false;
  NotifyHandler handler = found->second;
  handler(header, result);
  return true;
}

void CCmdTarget::ClearHandlers() {
  m_commands.clear();
  m_updates.clear();
  m_notifies.clear();
}

const CCmdTarget::CommandEntry* CCmdTarget::FindCommand(UINT id, int code) const {
  return FindNewest(m_commands, [&](const CommandEntry& e) { return e.code == code && e.ids.Contains(id); });
}

const CCmdTarget::UpdateEntry* CCmdTarget::FindUpdate(UINT id) const {
  return FindNewest(m_updates, [&](const UpdateEntry& e) { return e.ids.Contains(id); });
}
