// What a window is underneath its C++ object: a record that holds its state (text, styles,
// place among its siblings, ID, font, menus) and the built-in behaviour of its class (a
// button's check, an edit's limit, a combo box's items). The behaviour answers the messages
// the window's object leaves to the default, the way a window class's procedure does.
// Used by the window functions and the control classes; dialog code goes through CWnd.
#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/sync/ordered_mutex.h"
#include "platform/ui/geometry.h"
#include "platform/win/types.h"

class CWnd;

struct NMHDR;

namespace nx::ui {

struct DrawRecord;
struct WindowRecord;

class WindowClass {
 public:
  virtual ~WindowClass() = default;

  // Sets up the class's state once the window exists, before its WM_CREATE (a combo box
  // makes its edit child here).
  virtual void OnCreated(WindowRecord& window);

  // The default answer to a message; the base gives every window's default (text, font,
  // closing).
  virtual LRESULT Handle(WindowRecord& window, UINT message, WPARAM wParam, LPARAM lParam);

  // The object that stands for a window of this class when no object of its own handles it
  // (what CWnd::FromHandle returns): a CEdit for an edit, a CButton for a button, ...
  virtual std::unique_ptr<CWnd> MakeWrapper() const;
};

// One scroll bar of a window (scroll_bars.h).
struct ScrollBar {
  int minimum = 0;
  int maximum = 100;
  UINT page = 0;
  int position = 0;
  friend bool operator==(const ScrollBar&, const ScrollBar&) = default;
};

struct WindowRecord {
  HWND handle = nullptr;
  DWORD thread = 0;  // the owning thread
  std::u16string className;
  HWND parent = nullptr;           // of a child window
  HWND owner = nullptr;            // of a top-level window
  std::vector<HWND> children;      // in z-order, top first; made in creation order (the dialog's)
  std::vector<HWND> ownedWindows;  // top-level windows this one owns
  UINT id = 0;
  DWORD style = 0;
  DWORD exStyle = 0;
  std::u16string text;
  CRect rect;  // in the parent's client area; on the screen when top-level
  HFONT font = nullptr;
  HMENU menu = nullptr;
  HMENU systemMenu = nullptr;
  std::array<HICON, 2> icons{};  // ICON_SMALL, ICON_BIG (window_icon.h)
  bool redraw = true;
  CRect invalid;                        // the part of the client area to paint; empty when valid (paint.h)
  std::array<ScrollBar, 2> scrollBars;  // SB_HORZ, SB_VERT
  bool eraseBackground = false;
  bool destroying = false;
  std::unique_ptr<WindowClass> behaviour;
  std::atomic<CWnd*> handler = nullptr;  // the object that sees the window's messages first
  nx::sync::OrderedMutex wrapperMutex{
      nx::sync::LockLevel::kUiState};  // FromHandle may make the wrapper from any thread
  std::unique_ptr<CWnd> wrapper;       // made on demand, see WindowClass::MakeWrapper
  std::vector<DrawRecord> drawn;       // by its device contexts, newest last (dc.h)

  ~WindowRecord();
};

// The record of a living window; null for a destroyed or unknown one.
std::shared_ptr<WindowRecord> FindWindowRecord(HWND window);

// The built-in behaviour of a class name (case-insensitive): "Button", "Edit", "Static",
// "ComboBox", "ListBox", "msctls_updown32", "tooltips_class32", "SysListView32",
// "SysTreeView32", "SysTabControl32", "SysHeader32", "ToolbarWindow32",
// "msctls_statusbar32"; any other name gives a plain window.
std::unique_ptr<WindowClass> MakeWindowClass(std::u16string_view className);

struct WindowCreation {
  DWORD exStyle = 0;
  std::u16string_view className;
  LPCWSTR text = nullptr;
  DWORD style = 0;
  RECT rect{};
  HWND parent = nullptr;  // the parent of a child window, else the owner
  UINT id = 0;            // of a child window
  LPVOID param = nullptr;
};

// Makes a window of the calling thread; `handler` (may be null) sees its messages from
// WM_CREATE on. Null when a child has no parent of this thread or WM_CREATE answers -1.
HWND CreateWindowObject(const WindowCreation& creation, CWnd* handler);

// Moves the window in the z-order among its siblings (top-level windows among each other):
// after `insertAfter`, or to the top (HWND_TOP), the bottom (HWND_BOTTOM), or the top of
// the always-on-top windows (HWND_TOPMOST, which sets WS_EX_TOPMOST; HWND_NOTOPMOST clears
// it). False when nothing moved.
bool PlaceInZOrder(WindowRecord& window, HWND insertAfter);

// The top-level windows of every thread, topmost first.
std::vector<HWND> TopLevelWindows();

// Sends the message to the built-in behaviour only, past the window's object.
LRESULT CallClassProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// WM_COMMAND with a control's notification, sent to its parent.
void NotifyParent(const WindowRecord& control, WORD code);
// WM_NOTIFY with the control's notice (whose header this fills in), sent to its parent;
// the parent's answer, 0 without a parent.
LRESULT NotifyParentOf(const WindowRecord& control, UINT code, NMHDR& header);

// Asks the window for its context menu (WM_CONTEXTMENU) at a point of its client area, as a
// right click there does.
void SendContextMenu(HWND window, POINT clientPoint);

// The run of siblings that forms the control's group in its dialog: from the nearest
// sibling at or before it with WS_GROUP up to the next one with WS_GROUP.
std::vector<HWND> GroupOf(HWND control);

// Copies text into a caller's buffer of `maxCount` units the way WM_GETTEXT does: at most
// `maxCount` - 1 units and a terminating zero. Returns the units copied.
int CopyText(std::u16string_view text, LPWSTR buffer, int maxCount);

}  // namespace nx::ui
