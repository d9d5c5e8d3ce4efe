// Menus: items with command IDs, texts, grey and check states, and popups that hold further
// menus. An item is found by its position (MF_BYPOSITION) or by its command (MF_BYCOMMAND,
// which also searches the popups). A popup menu "shown" with TrackPopupMenu first lets its
// owner update it (WM_INITMENUPOPUP), then goes to the installed answerer, which picks an
// item as the user would; tests install ScriptedPopupMenus. With no answerer the menu is
// dismissed.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/mfc/cstring.h"
#include "platform/ui/geometry.h"
#include "platform/win/types.h"

class CWnd;

inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_BYPOSITION = 0x0400;
inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_ENABLED = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;
inline constexpr UINT MF_UNCHECKED = 0x0000;
inline constexpr UINT MF_CHECKED = 0x0008;
inline constexpr UINT MF_POPUP = 0x0010;
inline constexpr UINT MF_SEPARATOR = 0x0800;
inline constexpr UINT MF_DEFAULT = 0x1000;

inline constexpr UINT TPM_LEFTALIGN = 0x0000;
inline constexpr UINT TPM_RIGHTBUTTON = 0x0002;
inline constexpr UINT TPM_NONOTIFY = 0x0080;
inline constexpr UINT TPM_RETURNCMD = 0x0100;

HMENU CreateMenu();
HMENU CreatePopupMenu();
// Destroys the menu and its popups.
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);

// With MF_POPUP, `idOrPopup` is the popup's HMENU, which the menu then owns.
BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCWSTR text);
BOOL InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCWSTR text);
BOOL ModifyMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCWSTR text);
// DeleteMenu destroys a popup item's menu; RemoveMenu leaves it to the caller.
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);

// The item's previous MF_GRAYED | MF_DISABLED bits, or 0xFFFFFFFF when there is no such item.
DWORD EnableMenuItem(HMENU menu, UINT item, UINT flags);
// The item's previous MF_CHECKED bit, or 0xFFFFFFFF.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
// The item's state flags (a popup's also carry its item count in bits 8 to 15), or
// 0xFFFFFFFF.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
int GetMenuItemCount(HMENU menu);
// 0xFFFFFFFF for a popup item or a wrong position.
UINT GetMenuItemID(HMENU menu, int position);
HMENU GetSubMenu(HMENU menu, int position);
int GetMenuStringW(HMENU menu, UINT item, LPWSTR buffer, int maxCount, UINT flags);

// A window's menu bar; the window destroys it when it is destroyed.
HMENU GetMenu(HWND window);
BOOL SetMenu(HWND window, HMENU menu);
// The window's system menu (with its Close item, SC_CLOSE), made on first use; `revert`
// drops it.
HMENU GetSystemMenu(HWND window, BOOL revert);

// The owner updates the popup and the popups inside it (WM_INITMENUPOPUP) before it shows.
// Without TPM_RETURNCMD the chosen command is posted to `owner` as WM_COMMAND and the
// result is TRUE; with it the result is the chosen command, 0 when none.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, LPCRECT rect);

namespace nx::ui {

// A user's choice of a command from the window's menu bar: the popups on the way are
// updated first (WM_INITMENUPOPUP), then a command that is not grey is posted as WM_COMMAND.
// False when the menu bar has no such command or it is grey.
bool ChooseMenuCommand(HWND window, UINT command);

// Every popup of the window's menu bar updated (WM_INITMENUPOPUP) as if it opened, so that
// the bar a display shows holds the states its commands have now.
void UpdateMenuBar(HWND window);

// A menu's items as a shown popup offered them.
struct ShownMenuItem {
  UINT id;  // 0 for separators and popups
  std::u16string text;
  UINT state;  // MF_GRAYED, MF_DISABLED, MF_CHECKED, ...
  std::u16string tip;
};

// Gives the item (found as EnableMenuItem finds it) a tip that a display shows beside it, such
// as why a grey item is grey; empty: none. False when there is no such item.
bool SetMenuItemTip(HMENU menu, UINT item, UINT flags, std::u16string tip);

// Answers a shown popup with the command a user picks, 0 for none.
using PopupMenuAnswerer = std::function<UINT(HMENU menu, HWND owner)>;

// Installs the answerer for every later popup of the process (empty: none) and returns the
// one it replaces.
PopupMenuAnswerer SetPopupMenuAnswerer(PopupMenuAnswerer answerer);

// Answers popups from a script, in order, and records the items each offered. A command
// that is grey, disabled or not in the menu cannot be picked: the popup is then dismissed.
class ScriptedPopupMenus {
 public:
  explicit ScriptedPopupMenus(std::initializer_list<UINT> commands = {});
  ~ScriptedPopupMenus();
  ScriptedPopupMenus(const ScriptedPopupMenus&) = delete;
  ScriptedPopupMenus& operator=(const ScriptedPopupMenus&) = delete;

  std::vector<std::vector<ShownMenuItem>> Shown() const;

 private:
  struct Script;
  std::shared_ptr<Script> m_script;
  PopupMenuAnswerer m_previous;
};

// The items of a menu, position by position.
std::vector<ShownMenuItem> MenuItems(HMENU menu);

// An item of a menu built from a list: a command with its text, a popup (`submenu`, with its
// title as the text), or a separator (command 0, no submenu).
struct MenuEntry {
  UINT command;
  const WCHAR* text;
  HMENU submenu = nullptr;
};

HMENU MakePopupMenu(std::initializer_list<MenuEntry> entries);
// Appends the popup made of `entries` to the menu bar under `title`.
void AppendPopupMenu(HMENU bar, const WCHAR* title, std::initializer_list<MenuEntry> entries);

}  // namespace nx::ui

class CMenu {
 public:
  CMenu() = default;
  // Destroys the menu it holds (not one it merely stands for, see FromHandle); a menu that
  // became part of another menu or of a window is given up with Detach first.
  ~CMenu();
  CMenu(const CMenu&) = delete;
  CMenu& operator=(const CMenu&) = delete;

  HMENU m_hMenu = nullptr;
  operator HMENU() const { return m_hMenu; }

  // The object that holds the menu (created or attached it), else one that stands for the
  // menu as long as the menu lives; null for no menu.
  static CMenu* FromHandle(HMENU menu);

  BOOL CreateMenu();
  BOOL CreatePopupMenu();
  BOOL DestroyMenu();
  BOOL Attach(HMENU menu);
  HMENU Detach();

  BOOL AppendMenu(UINT flags, UINT_PTR idOrPopup = 0, LPCWSTR text = nullptr);
  BOOL InsertMenu(UINT position, UINT flags, UINT_PTR idOrPopup = 0, LPCWSTR text = nullptr);
  BOOL ModifyMenu(UINT position, UINT flags, UINT_PTR idOrPopup = 0, LPCWSTR text = nullptr);
  BOOL DeleteMenu(UINT position, UINT flags);
  BOOL RemoveMenu(UINT position, UINT flags);
  UINT EnableMenuItem(UINT item, UINT flags);
  UINT CheckMenuItem(UINT item, UINT flags);
  UINT GetMenuState(UINT item, UINT flags) const;
  int GetMenuItemCount() const;
  UINT GetMenuItemID(int position) const;
  int GetMenuString(UINT item, CString& text, UINT flags) const;
  CMenu* GetSubMenu(int position) const;
  BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect = nullptr);

 private:
  bool m_owns = false;
};
