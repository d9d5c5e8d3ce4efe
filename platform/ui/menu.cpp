/*
 * Keeps menus as records in one process-wide table and uses the table's key as the HMENU. The
 * functions that work on an item find it through Locate, by position or by command, and those that
 * change what it shows report that through MarkChanged, which climbs from popup to parent until it
 * reaches a menu bar's window. A shown popup passes through three stages: its owner updates it,
 * the installed answerer picks a command, and the pick is checked against the item's state as it
 * is then. CMenu objects are thin holders whose link to the record is kept on both sides.
 */
#include "platform/ui/menu.h"

#include <deque>
#include <iostream>
#include <mutex>
#include <optional>

#include "platform/sync/handle_table.h"
#include "platform/sync/message_queue.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/text/utf.h"
#include "platform/ui/process_hook.h"
#include "platform/ui/window.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_events.h"

namespace nx::ui {
namespace {

// One entry of a menu. For a popup, `popup` is set and `id` is 0; for other items `popup` is null.
// `flags` holds state, popup and separator bits only, since MakeItem strips the rest.
struct MenuItem {
  UINT flags;
  UINT_PTR id;
  std::u16string text;
  HMENU popup;
  std::u16string tip;
};

// A menu belongs to the user-interface thread; only the table is shared.
struct MenuRecord {
  std::vector<MenuItem> items;
  HMENU parent = nullptr;          // the menu that holds this one as a popup
  HWND window = nullptr;           // the window this is the menu bar of
  CMenu* holder = nullptr;         // the object that created or attached the menu
  std::unique_ptr<CMenu> standIn;  // what CMenu::FromHandle gives without a holder
};

// The table is allocated once and not deleted, so a CMenu with static lifetime can still destroy
// its menu while the process exits.
sync::HandleTable<MenuRecord>& Menus() {
  static auto* table = new sync::HandleTable<MenuRecord>();
  return *table;
}

std::shared_ptr<MenuRecord> Find(HMENU menu) { return Menus().Find(reinterpret_cast<std::uintptr_t>(menu)); }

// The state bits an item keeps from a caller's flags. Lookup bits such as MF_BYPOSITION must not
// get in: MF_BYPOSITION | MF_GRAYED (0x0401) is stored as 0x0001.
constexpr UINT kStateBits = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_DEFAULT;

// A found item as its menu and index. The shared pointer keeps the record alive even if the menu
// is destroyed meanwhile, but the index and any reference from Item() hold only until items are
// inserted or erased.
struct Located {
  std::shared_ptr<MenuRecord> menu;
  std::size_t index;
  MenuItem& Item() const { return menu->items[index]; }
};

// The item by position, or by command in the menu and its popups.
std::optional<Located> Locate(HMENU menu, UINT item, UINT flags) {
  std::shared_ptr<MenuRecord> record = Find(menu);
  if (!record) return std::nullopt;
  if (flags & MF_BYPOSITION) {
    // Callers that take an int position cast it to UINT, so -1 becomes a huge number and is turned
    // away here.
    if (item >= record->items.size()) return std::nullopt;
    return Located{record, item};
  }
  for (std::size_t index = 0; index < record->items.size(); ++index) {
    const MenuItem& entry = record->items[index];
    if (entry.popup) {
      // The search goes depth first in item order, so when a command occurs twice, the one met
      // first wins. A popup entry itself cannot be found by command, only what is inside it.
      if (auto inner = Locate(entry.popup, item, flags)) return inner;
    } else if (!(entry.flags & MF_SEPARATOR) && entry.id == item) {
      return Located{record, index};
    }
  }
  return std::nullopt;
}

// An item of `menu`; a popup it holds learns its place.
MenuItem MakeItem(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCWSTR text) {
  const bool popup = (flags & MF_POPUP) != 0;
  const HMENU held = popup ? reinterpret_cast<HMENU>(idOrPopup) : nullptr;
  // For a plain item `held` is null and the lookup is expected to find nothing. For a popup the
  // parent link set here is what MarkChanged later climbs.
  if (std::shared_ptr<MenuRecord> record = Find(held)) record->parent = menu;
  return MenuItem{flags & (kStateBits | MF_POPUP | MF_SEPARATOR), popup ? 0 : idOrPopup, text ? text : u"", held, {}};
}

// A change of a menu is a change of the window whose menu bar holds it.
void MarkChanged(HMENU menu) {
  std::shared_ptr<MenuRecord> record = Find(menu);
  // Climbs to the outermost menu. For a popup in a menu bar that is one step: the popup's parent
  // is the bar, the bar has no parent, and its window is marked. The limit of 64 ends the climb if
  // menus were ever linked in a circle. A menu outside any window marks nothing.
  for (int depth = 0; record && record->parent && depth < 64; ++depth) record = Find(record->parent);
  if (record && record->window) MarkWindowChanged(record->window, kWindowState);
}

HMENU NewMenu() { return reinterpret_cast<HMENU>(Menus().Add(std::make_shared<MenuRecord>())); }

ProcessHook<PopupMenuAnswerer>& Answerer() {
  static auto* hook = new ProcessHook<PopupMenuAnswerer>();
  return *hook;
}

// Lets the owner update the popups inside a menu, as they would open on the way to an item.
void InitSubmenus(HMENU menu, HWND owner) {
  // The count is read again on each pass because the owner may add or remove items while it
  // handles the message. If it destroys the menu, the count becomes -1 and the loop ends.
  for (int position = 0; position < GetMenuItemCount(menu); ++position) {
    if (HMENU sub = GetSubMenu(menu, position)) {
      SendMessageW(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sub),
                   MAKELPARAM(static_cast<WORD>(position), FALSE));
      // Descends only after the owner has handled the message, so that submenus it has just added
      // are visited too.
      InitSubmenus(sub, owner);
    }
  }
}

// Judges the command by its item's own bits at the time of the call, so it has to run after the
// owner's updates. A command that is not in the menu cannot be picked either.
bool CanPick(HMENU menu, UINT command) {
  auto found = Locate(menu, command, MF_BYCOMMAND);
  return found && !(found->Item().flags & (MF_GRAYED | MF_DISABLED));
}

}  // namespace

// Copies the items, so the result stays as it was when the menu changes later. An unknown menu
// gives an empty list.
std::vector<ShownMenuItem> MenuItems(HMENU menu) {
  std::vector<ShownMenuItem> shown;
  if (std::shared_ptr<MenuRecord> record = Find(menu)) {
    for (const MenuItem& item : record->items) {
      shown.push_back({static_cast<UINT>(item.popup ? 0 : item.id), item.text, item.flags & ~MF_POPUP, item.tip});
    }
  }
  return shown;
}

bool SetMenuItemTip(HMENU menu, UINT item, UINT flags, std::u16string tip) {
  auto found = Locate(menu, item, flags);
  if (!found) return false;
  // An equal tip is left alone, so setting it repeatedly does not mark the window as changed.
  if (found->Item().tip != tip) {
    found->Item().tip = std::move(tip);
    MarkChanged(menu);
  }
  return true;
}

PopupMenuAnswerer SetPopupMenuAnswerer(PopupMenuAnswerer answerer) { return Answerer().Exchange(std::move(answerer)); }

// Held jointly by the ScriptedPopupMenus object and the answerer it installs, so a copy of the
// answerer still in use when the object goes does not lose its data.
struct ScriptedPopupMenus::Script {
  mutable nx::sync::OrderedMutex mutex{nx::sync::LockLevel::kUiState};
  std::deque<UINT> commands;
  std::vector<std::vector<ShownMenuItem>> shown;
};

ScriptedPopupMenus::ScriptedPopupMenus(std::initializer_list<UINT> commands) : m_script(std::make_shared<Script>()) {
  // The commands are filled in before the answerer is installed, because a popup may ask for one
  // from then on.
  m_script->commands.assign(commands.begin(), commands.end());
  m_previous = SetPopupMenuAnswerer([script = m_script](HMENU menu, HWND) {
    std::lock_guard lock(script->mutex);
    script->shown.push_back(MenuItems(menu));
    // Written as UINT{0} because both returns of the lambda must have the same type; a plain 0
    // would be an int. The popup has been recorded by now, even when no command is left for it.
    if (script->commands.empty()) return UINT{0};
    const UINT command = script->commands.front();
    script->commands.pop_front();
    return command;
  });
}

// Puts back the answerer found at construction, so nested scripts must end in the reverse order of
// their creation.
ScriptedPopupMenus::~ScriptedPopupMenus() { SetPopupMenuAnswerer(std::move(m_previous)); }

std::vector<std::vector<ShownMenuItem>> ScriptedPopupMenus::Shown() const {
  std::lock_guard lock(m_script->mutex);
  return m_script->shown;
}

}  // namespace nx::ui

using nx::ui::Find;
using nx::ui::Locate;

HMENU CreateMenu() { return nx::ui::NewMenu(); }
HMENU CreatePopupMenu() { return nx::ui::NewMenu(); }

BOOL DestroyMenu(HMENU menu) {
  // The record leaves the table first, while the local pointer keeps it alive for the steps below.
  // The handle is thus already unknown when the popups are destroyed, and a menu that is reached
  // again ends at the check below.
  std::shared_ptr<nx::ui::MenuRecord> record = nx::ui::Menus().Remove(reinterpret_cast<std::uintptr_t>(menu));
  if (!record) return FALSE;
  for (const nx::ui::MenuItem& item : record->items) {
    if (item.popup) DestroyMenu(item.popup);
  }
  if (record->standIn) record->standIn->m_hMenu = nullptr;
  // The holder still counts as owning, but with a null handle its destructor has nothing left to
  // destroy.
  if (record->holder) record->holder->m_hMenu = nullptr;
  return TRUE;
}

BOOL IsMenu(HMENU menu) { return Find(menu) ? TRUE : FALSE; }

BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCWSTR text) {
  std::shared_ptr<nx::ui::MenuRecord> record = Find(menu);
  if (!record) return FALSE;
  record->items.push_back(nx::ui::MakeItem(menu, flags, idOrPopup, text));
  nx::ui::MarkChanged(menu);
  return TRUE;
}

// Puts the new item before the one found. By command, that may be inside a popup, and the item
// then goes into that popup. By position, a place past the end appends: position 9 in a menu of 3
// items inserts at index 3. An unknown command gives FALSE.
BOOL InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCWSTR text) {
  std::shared_ptr<nx::ui::MenuRecord> target = Find(menu);
  std::size_t index = target ? target->items.size() : 0;
  if (auto found = Locate(menu, position, flags)) {
    target = found->menu;
    index = found->index;
  } else if (!(flags & MF_BYPOSITION) || !target) {
    return FALSE;
  }
  target->items.insert(target->items.begin() + static_cast<std::ptrdiff_t>(index),
                       nx::ui::MakeItem(menu, flags, idOrPopup, text));
  nx::ui::MarkChanged(menu);
  return TRUE;
}

// Replaces the whole item, so text, state and command must all be given again. A tip is not part
// of the comparison, and the replacement starts without one.
BOOL ModifyMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCWSTR text) {
  auto found = Locate(menu, position, flags);
  if (!found) return FALSE;
  nx::ui::MenuItem made = nx::ui::MakeItem(menu, flags, idOrPopup, text);
  nx::ui::MenuItem& item = found->Item();
  // Set again as it stands (an update handler's text, every idle), the menu has not changed.
  if (made.flags == item.flags && made.id == item.id && made.text == item.text && made.popup == item.popup) return TRUE;
  item = std::move(made);
  nx::ui::MarkChanged(menu);
  return TRUE;
}

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) {
  auto found = Locate(menu, position, flags);
  if (!found) return FALSE;
  found->menu->items.erase(found->menu->items.begin() + static_cast<std::ptrdiff_t>(found->index));
  nx::ui::MarkChanged(menu);
  return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
  auto found = Locate(menu, position, flags);
  if (!found) return FALSE;
  // The popup's handle is read before RemoveMenu erases the item that holds it. The popup is
  // destroyed last, when the menu no longer lists it.
  const HMENU popup = found->Item().popup;
  RemoveMenu(menu, position, flags);
  if (popup) DestroyMenu(popup);
  return TRUE;
}

DWORD EnableMenuItem(HMENU menu, UINT item, UINT flags) {
  auto found = Locate(menu, item, flags);
  if (!found) return 0xFFFFFFFF;
  UINT& state = found->Item().flags;
  const DWORD previous = state & (MF_GRAYED | MF_DISABLED);
  // Clears both bits, then takes them from `flags`, so MF_ENABLED (0) enables the item. A checked
  // item (0x0008) given MF_GRAYED becomes 0x0009, and the call returns 0, its earlier grey state.
  state = (state & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
  if ((state & (MF_GRAYED | MF_DISABLED)) != previous) nx::ui::MarkChanged(menu);
  return previous;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
  auto found = Locate(menu, item, flags);
  if (!found) return 0xFFFFFFFF;
  UINT& state = found->Item().flags;
  const DWORD previous = state & MF_CHECKED;
  // Only the check bit changes. MF_UNCHECKED is 0, so passing it clears the check and leaves a
  // grey state as it was.
  state = (state & ~MF_CHECKED) | (flags & MF_CHECKED);
  if ((state & MF_CHECKED) != previous) nx::ui::MarkChanged(menu);
  return previous;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  auto found = Locate(menu, item, flags);
  if (!found) return 0xFFFFFFFF;
  const nx::ui::MenuItem& entry = found->Item();
  UINT state = entry.flags;
  // A popup entry with 3 items and no other state gives 0x0310: MF_POPUP in the low byte and the
  // count above it. Only the count's low 8 bits fit, so 256 items read as 0.
  if (entry.popup) state |= static_cast<UINT>(GetMenuItemCount(entry.popup) & 0xFF) << 8;
  return state;
}

int GetMenuItemCount(HMENU menu) {
  std::shared_ptr<nx::ui::MenuRecord> record = Find(menu);
  return record ? static_cast<int>(record->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
  auto found = Locate(menu, static_cast<UINT>(position), MF_BYPOSITION);
  // A popup entry stores 0 as its id, so it is told apart here by its handle.
  if (!found || found->Item().popup) return 0xFFFFFFFF;
  return static_cast<UINT>(found->Item().id);
}

HMENU GetSubMenu(HMENU menu, int position) {
  auto found = Locate(menu, static_cast<UINT>(position), MF_BYPOSITION);
  return found ? found->Item().popup : nullptr;
}

int GetMenuStringW(HMENU menu, UINT item, LPWSTR buffer, int maxCount, UINT flags) {
  auto found = Locate(menu, item, flags);
  if (!found) return 0;
  const std::u16string& text = found->Item().text;
  // Without a buffer the result is the text's length without a terminator, which
  // CMenu::GetMenuString uses to size its own.
  if (!buffer || maxCount <= 0) return static_cast<int>(text.size());
  return nx::ui::CopyText(text, buffer, maxCount);
}

HMENU GetMenu(HWND window) {
  auto record = nx::ui::FindWindowRecord(window);
  return record ? record->menu : nullptr;
}

BOOL SetMenu(HWND window, HMENU menu) {
  auto record = nx::ui::FindWindowRecord(window);
  if (!record || (record->style & WS_CHILD)) return FALSE;
  // The old bar is unlinked before the new one is linked. Were the order reversed, setting the
  // same menu again would leave it without its window. The old menu is not destroyed here and
  // stays with the caller.
  if (auto old = Find(record->menu); old && old->window == window) old->window = nullptr;
  record->menu = menu;
  if (auto bar = Find(menu)) bar->window = window;
  nx::ui::MarkWindowChanged(window, nx::ui::kWindowState);
  return TRUE;
}

HMENU GetSystemMenu(HWND window, BOOL revert) {
  auto record = nx::ui::FindWindowRecord(window);
  if (!record) return nullptr;
  if (revert) {
    // The field is cleared before the menu is destroyed, so the window record does not keep a dead
    // handle. The next call without `revert` builds a new menu.
    if (record->systemMenu) DestroyMenu(std::exchange(record->systemMenu, nullptr));
    return nullptr;
  }
  // Asks whether the menu still exists, not just whether the field is set, so a system menu
  // destroyed elsewhere is built again.
  if (!IsMenu(record->systemMenu)) {
    record->systemMenu = CreatePopupMenu();
    AppendMenuW(record->systemMenu, MF_STRING, SC_CLOSE, u"&Close");
  }
  return record->systemMenu;
}

// The coordinates and the rectangle play no part, since the answerer stands in for the display.
// The result means different things: with TPM_RETURNCMD it is the command or 0, otherwise TRUE
// even when nothing was picked.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int, int, int, HWND owner, LPCRECT) {
  if (!IsMenu(menu)) return FALSE;
  if (owner && !(flags & TPM_NONOTIFY)) {
    SendMessageW(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, FALSE));
    nx::ui::InitSubmenus(menu, owner);
  }
  UINT chosen = 0;
  if (nx::ui::PopupMenuAnswerer answerer = nx::ui::Answerer().Get()) {
    chosen = answerer(menu, owner);
  } else {
    std::cerr << "popup menu of " << GetMenuItemCount(menu) << " items dismissed: no one to answer it\n";
  }
  // The answerer may return any number, so a command that is missing or grey counts as a dismissal
  // here.
  if (chosen && !nx::ui::CanPick(menu, chosen)) chosen = 0;
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
  // Posted rather than sent, so the command's handler runs after this call has returned.
  if (chosen && owner) PostMessageW(owner, WM_COMMAND, chosen, 0);
  return TRUE;
}

CMenu::~CMenu() {
  if (m_owns) DestroyMenu();
}

CMenu* CMenu::FromHandle(HMENU menu) {
  std::shared_ptr<nx::ui::MenuRecord> record = Find(menu);
  if (!record) return nullptr;
  if (record->holder) return record->holder;
  if (!record->standIn) {
    record->standIn = std::make_unique<CMenu>();
    record->standIn->m_hMenu = menu;
  }
  return record->standIn.get();
}

BOOL CMenu::CreateMenu() { return Attach(::CreateMenu()); }
BOOL CMenu::CreatePopupMenu() { return Attach(::CreatePopupMenu()); }

BOOL CMenu::DestroyMenu() {
  if (!m_hMenu) return FALSE;
  // Detaches first, so this object is already empty when the global function looks for a holder to
  // clear.
  return ::DestroyMenu(Detach());
}

BOOL CMenu::Attach(HMENU menu) {
  std::shared_ptr<nx::ui::MenuRecord> record = Find(menu);
  // A menu has at most one holder and an object holds at most one menu; a second of either is
  // refused, because two owners would both destroy the menu.
  if (m_hMenu || !record || record->holder) return FALSE;
  record->holder = this;
  m_hMenu = menu;
  m_owns = true;
  return TRUE;
}

HMENU CMenu::Detach() {
  if (std::shared_ptr<nx::ui::MenuRecord> record = Find(m_hMenu); record && record->holder == this)
    record->holder = nullptr;
  m_owns = false;
  return std::exchange(m_hMenu, nullptr);
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR idOrPopup, LPCWSTR text) {
  return ::AppendMenuW(m_hMenu, flags, idOrPopup, text);
}
BOOL CMenu::InsertMenu(UINT position, UINT flags, UINT_PTR idOrPopup, LPCWSTR text) {
  return ::InsertMenuW(m_hMenu, position, flags, idOrPopup, text);
}
BOOL CMenu::ModifyMenu(UINT position, UINT flags, UINT_PTR idOrPopup, LPCWSTR text) {
  return ::ModifyMenuW(m_hMenu, position, flags, idOrPopup, text);
}
// The leading :: is needed in these forwards: inside the class the bare name finds the member,
// which takes no menu handle.
BOOL CMenu::DeleteMenu(UINT position, UINT flags) { return ::DeleteMenu(m_hMenu, position, flags); }
BOOL CMenu::RemoveMenu(UINT position, UINT flags) { return ::RemoveMenu(m_hMenu, position, flags); }
UINT CMenu::EnableMenuItem(UINT item, UINT flags) { return ::EnableMenuItem(m_hMenu, item, flags); }
UINT CMenu::CheckMenuItem(UINT item, UINT flags) { return ::CheckMenuItem(m_hMenu, item, flags); }
UINT CMenu::GetMenuState(UINT item, UINT flags) const { return ::GetMenuState(m_hMenu, item, flags); }
int CMenu::GetMenuItemCount() const { return ::GetMenuItemCount(m_hMenu); }
UINT CMenu::GetMenuItemID(int position) const { return ::GetMenuItemID(m_hMenu, position); }

int CMenu::GetMenuString(UINT item, CString& text, UINT flags) const {
  // Asks for the length first, then copies into a buffer with one more place for the terminator. A
  // missing item has length 0 and leaves `text` empty.
  const int length = ::GetMenuStringW(m_hMenu, item, nullptr, 0, flags);
  std::u16string buffer(static_cast<std::size_t>(length) + 1, u'\0');
  const int copied = ::GetMenuStringW(m_hMenu, item, buffer.data(), length + 1, flags);
  text = buffer.c_str();
  return copied;
}

CMenu* CMenu::GetSubMenu(int position) const { return FromHandle(::GetSubMenu(m_hMenu, position)); }

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect) {
  return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner ? owner->GetSafeHwnd() : nullptr, rect);
}

namespace nx::ui {

// The bar itself gets no message; the popups in it do, at every depth.
void UpdateMenuBar(HWND window) {
  if (HMENU bar = GetMenu(window)) InitSubmenus(bar, window);
}

bool ChooseMenuCommand(HWND window, UINT command) {
  HMENU bar = GetMenu(window);
  if (!bar) return false;
  for (int position = 0; position < GetMenuItemCount(bar); ++position) {
    HMENU popup = GetSubMenu(bar, position);
    // Looks for the command before any update, so only the popup that already holds it is opened.
    // Commands placed directly on the bar are passed over.
    if (!popup || GetMenuState(popup, command, MF_BYCOMMAND) == 0xFFFFFFFF) continue;
    SendMessageW(window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup),
                 MAKELPARAM(static_cast<WORD>(position), FALSE));
    InitSubmenus(popup, window);
    // Checked after the updates, since the owner may just have greyed or removed the command.
    if (!CanPick(popup, command)) return false;
    return PostMessageW(window, WM_COMMAND, command, 0) != FALSE;
  }
  return false;
}

HMENU MakePopupMenu(std::initializer_list<MenuEntry> entries) {
  HMENU popup = CreatePopupMenu();
  for (const MenuEntry& entry : entries) {
    // The submenu is tested first because its entry may also have command 0, which would otherwise
    // make it a separator.
    if (entry.submenu != nullptr) {
      AppendMenuW(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(entry.submenu), entry.text);
    } else if (entry.command == 0) {
      AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
    } else {
      AppendMenuW(popup, MF_STRING, entry.command, entry.text);
    }
  }
  return popup;
}

void AppendPopupMenu(HMENU bar, const WCHAR* title, std::initializer_list<MenuEntry> entries) {
  AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(MakePopupMenu(entries)), title);
}

}  // namespace nx::ui
