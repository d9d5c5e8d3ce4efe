// The table of windows: creation, destruction and the delivery of every message.
#include <algorithm>
#include <functional>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/sync/current_thread.h"
#include "platform/sync/message_window.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/ui/dc.h"
#include "platform/ui/menu.h"
#include "platform/ui/owner_thread.h"
#include "platform/ui/timers.h"
#include "platform/ui/window.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_dispatch.h"
#include "platform/ui/window_events.h"

namespace nx::ui {
namespace {

// The mutex guards the map and the top-level list, not the contents of the records. Records are
// shared, so one taken from the map stays usable after the lock is released, even if the window is
// destroyed meanwhile.
struct Table {
  nx::sync::OrderedMutex mutex{nx::sync::LockLevel::kUiState};
  std::unordered_map<HWND, std::shared_ptr<WindowRecord>> records;
  std::vector<HWND> topLevel;  // topmost first
};

Table& Windows() {
  static auto* table = new Table();  // never destroyed: threads may outlive main
  return *table;
}

// The window that has the keyboard focus, per thread.
HWND& FocusOfThread() {
  thread_local HWND focus = nullptr;
  return focus;
}

// Every message of a window made here arrives through this function. Timer messages and work sent
// by AskOwnerThread are taken out first, so neither a CWnd nor a class sees them. The local shared
// pointer keeps the record alive while a handler destroys the window.
LRESULT Deliver(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<WindowRecord> record = FindWindowRecord(window);
  if (!record) return 0;
  if (message == TimerDueMessage()) {
    DeliverDueTimer(window, wParam);
    return 0;
  }
  if (RunOwnerWork(*record, message, lParam)) return 0;
  // An attached CWnd gets the message in place of the class, which it can still reach through
  // CallClassProcedure.
  if (CWnd* handler = record->handler) return WindowDispatch::ToObject(*handler, message, wParam, lParam);
  return record->behaviour->Handle(*record, message, wParam, lParam);
}

void Erase(std::vector<HWND>& list, HWND window) { std::erase(list, window); }

// Takes the window out of its parent's or owner's list. The top-level list is separate and is
// handled by DestroyWindow under the mutex.
void Unlink(const WindowRecord& record) {
  if (auto parent = FindWindowRecord(record.parent)) Erase(parent->children, record.handle);
  if (auto owner = FindWindowRecord(record.owner)) Erase(owner->ownedWindows, record.handle);
}

// Moves `window` within `order` (top first) to the place `insertAfter` names; `topmost`
// tells which windows stay above the others. False when it did not move.
bool Reorder(std::vector<HWND>& order, HWND window, HWND insertAfter, const std::function<bool(HWND)>& topmost) {
  std::vector<HWND> before = order;
  // The window is taken out before the place is looked up, so positions are those among the
  // others. In A, B, C, moving C after A leaves A, B and inserts at 1, giving A, C, B.
  Erase(order, window);
  std::vector<HWND>::iterator at;
  if (insertAfter == HWND_BOTTOM) {
    at = order.end();
  } else if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
    // The top of its band: above every window, or above every window not always on top.
    at = topmost(window) ? order.begin() : std::find_if_not(order.begin(), order.end(), topmost);
  } else {
    at = std::find(order.begin(), order.end(), insertAfter);
    // A sibling that is not in the list puts the window at the very top.
    at = at == order.end() ? order.begin() : at + 1;
  }
  order.insert(at, window);
  // A window that was not in the list yet counts as moved; this is how a new top-level window
  // enters it.
  return order != before;
}

// Forgets the focus when it is on the window or inside it.
void DropFocusWithin(HWND window) {
  HWND& focus = FocusOfThread();
  // No WM_KILLFOCUS is sent here. IsChild climbs from the focused window, so this must run while
  // the records in between still exist.
  if (focus && (focus == window || ::IsChild(window, focus))) {
    MarkWindowChanged(focus, kWindowFocus);
    focus = nullptr;
  }
}

}  // namespace

std::shared_ptr<WindowRecord> FindWindowRecord(HWND window) {
  if (!window) return nullptr;
  // A thread that ends takes its message windows with it; the records of those windows
  // are dropped here when next asked for.
  const bool alive = IsWindow(window);
  std::shared_ptr<WindowRecord> stale;
  {
    Table& table = Windows();
    std::lock_guard lock(table.mutex);
    auto found = table.records.find(window);
    if (found == table.records.end()) return nullptr;
    if (alive) return found->second;
    // Moved out of the map so that detaching the objects, and possibly freeing the record, happens
    // after the mutex is released.
    stale = std::move(found->second);
    table.records.erase(found);
  }
  if (stale->wrapper) WindowDispatch::Detach(*stale->wrapper);
  if (CWnd* handler = stale->handler.load()) WindowDispatch::Detach(*handler);
  return nullptr;
}

HWND CreateWindowObject(const WindowCreation& creation, CWnd* handler) {
  const bool child = (creation.style & WS_CHILD) != 0;
  std::shared_ptr<WindowRecord> related = FindWindowRecord(creation.parent);
  // A parent or owner must belong to the calling thread. The rest of the code counts on it: a
  // whole tree of children can be read and destroyed on one thread.
  if (creation.parent && (!related || related->thread != GetCurrentThreadId())) return nullptr;
  if (child && !related) return nullptr;

  auto record = std::make_shared<WindowRecord>();
  record->thread = GetCurrentThreadId();
  record->className = std::u16string(creation.className);
  record->parent = child ? creation.parent : nullptr;
  record->owner = child ? nullptr : creation.parent;
  record->id = child ? creation.id : 0;
  record->style = creation.style;
  record->exStyle = creation.exStyle;
  record->text = creation.text ? creation.text : u"";
  record->rect = creation.rect;
  record->behaviour = MakeWindowClass(creation.className);
  HWND window = sync::CreateMessageWindow(Deliver);
  if (!window) return nullptr;
  record->handle = window;
  {
    Table& table = Windows();
    std::lock_guard lock(table.mutex);
    // The record must be in the table before any message is sent, because Deliver looks it up and
    // drops messages for unknown windows.
    table.records.emplace(window, record);
  }
  // A new child goes to the end of the list, below its siblings, while a new top-level window is
  // placed at the top of its band by the next line.
  if (related) (child ? related->children : related->ownedWindows).push_back(window);
  if (!child) PlaceInZOrder(*record, HWND_TOP);
  if (handler) WindowDispatch::Attach(*handler, *record);
  record->behaviour->OnCreated(*record);

  const CRect& r = record->rect;
  // The members run height, width, y, x, the reverse of the usual order. Size and place come from
  // the record, not from the request, so a change made in OnCreated shows here.
  CREATESTRUCTW create{creation.param,
                       nullptr,
                       nullptr,
                       creation.parent,
                       r.Height(),
                       r.Width(),
                       r.top,
                       r.left,
                       static_cast<LONG>(creation.style),
                       record->text.c_str(),
                       record->className.c_str(),
                       creation.exStyle};
  MarkWindowChanged(window, kWindowCreated);
  if (SendMessageW(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
    // The window is fully registered by now, so a refusal goes through normal destruction: the
    // handler still gets WM_DESTROY and WM_NCDESTROY and is detached.
    DestroyWindow(window);
    return nullptr;
  }
  return window;
}

// Goes past the CWnd that Deliver would choose, so an object can hand a message on to its class
// without getting it back.
LRESULT CallClassProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<WindowRecord> record = FindWindowRecord(window);
  return record ? record->behaviour->Handle(*record, message, wParam, lParam) : 0;
}

// HWND_TOPMOST and HWND_NOTOPMOST change the style bit first, since Reorder reads it to choose the
// band. The result is true when the bit or the place changed. Children have no topmost band, so
// their test is always false.
bool PlaceInZOrder(WindowRecord& window, HWND insertAfter) {
  const DWORD exStyle = window.exStyle;
  if (insertAfter == HWND_TOPMOST) window.exStyle |= WS_EX_TOPMOST;
  if (insertAfter == HWND_NOTOPMOST) window.exStyle &= ~WS_EX_TOPMOST;
  if (window.exStyle != exStyle) MarkWindowChanged(window.handle, kWindowStyle);
  bool moved = window.exStyle != exStyle;
  if (auto parent = FindWindowRecord(window.parent)) {
    if (Reorder(parent->children, window.handle, insertAfter, [](HWND) { return false; })) {
      MarkWindowChanged(window.handle, kWindowZOrder);
      moved = true;
    }
    return moved;
  }
  Table& table = Windows();
  std::lock_guard lock(table.mutex);
  // Reads the map directly because the mutex is already held and FindWindowRecord would take it
  // again.
  auto topmost = [&table](HWND each) {
    auto found = table.records.find(each);
    return found != table.records.end() && (found->second->exStyle & WS_EX_TOPMOST);
  };
  if (!Reorder(table.topLevel, window.handle, insertAfter, topmost)) return moved;
  MarkWindowChanged(window.handle, kWindowZOrder);
  return true;
}

std::vector<HWND> TopLevelWindows() {
  Table& table = Windows();
  std::lock_guard lock(table.mutex);
  // A copy, so the caller can send messages to the windows without holding the mutex.
  return table.topLevel;
}

WindowRecord::~WindowRecord() = default;

HWND& ThreadFocus() { return FocusOfThread(); }

}  // namespace nx::ui

BOOL DestroyWindow(HWND window) {
  using namespace nx::ui;
  std::shared_ptr<WindowRecord> record = FindWindowRecord(window);
  if (!record || record->thread != GetCurrentThreadId()) return FALSE;
  // A handler of WM_DESTROY may call DestroyWindow again; the flag ends that inner call and lets
  // the outer one finish.
  if (record->destroying) return TRUE;
  record->destroying = true;
  MarkWindowChanged(window, kWindowDestroyed);

  DropFocusWithin(window);
  SendMessageW(window, WM_DESTROY, 0, 0);
  // Walks copies, because each inner call removes its window from the original list through
  // Unlink.
  for (HWND child : std::vector<HWND>(record->children)) DestroyWindow(child);
  for (HWND owned : std::vector<HWND>(record->ownedWindows)) DestroyWindow(owned);
  KillWindowTimers(window);
  if (record->menu) DestroyMenu(record->menu);
  if (record->systemMenu) DestroyMenu(record->systemMenu);
  // Sent after the children and owned windows are gone but while the record is still in the table,
  // as Deliver would otherwise drop it.
  SendMessageW(window, WM_NCDESTROY, 0, 0);

  Unlink(*record);
  {
    Table& table = Windows();
    std::lock_guard lock(table.mutex);
    table.records.erase(window);
    Erase(table.topLevel, window);
  }
  nx::sync::DestroyMessageWindow(window);
  if (record->wrapper) WindowDispatch::Detach(*record->wrapper);
  // The exchange leaves the record without a handler before the object is told. AfterDestroy comes
  // last, and the object is not touched after it.
  if (CWnd* handler = record->handler.exchange(nullptr)) {
    WindowDispatch::Detach(*handler);
    WindowDispatch::AfterDestroy(*handler);
  }
  return TRUE;
}
