// The keyboard as the user interface sees it: which keys are down (for the modifiers of a
// key press), keyboard navigation in dialogs, and accelerator tables. Key presses arrive as
// posted WM_KEYDOWN and WM_KEYUP to the focus window; before the pump dispatches one, the
// windows from the target up to its top-level window may take it (CWnd::PreTranslateMessage):
// a dialog for its navigation (IsDialogMessageW), a frame for its accelerators.
#pragma once

#include "platform/sync/message_queue.h"
#include "platform/win/types.h"

// The high bit is set while the key is down.
SHORT GetKeyState(int key);

// Keyboard navigation of a dialog for a key press aimed at the dialog or a control in it:
// Tab and Shift+Tab move the focus among the controls with WS_TABSTOP (through child
// dialogs such as property pages too); the arrow keys move it within the control's group
// (checking an automatic radio button they reach); Enter presses the focused push button or
// else the default button (DM_GETDEFID); Esc presses Cancel. A control that asks for the key
// (WM_GETDLGCODE) gets it instead. TRUE when the dialog took the key.
BOOL IsDialogMessageW(HWND dialog, MSG* message);

// Dialog messages of the default button.
inline constexpr UINT DM_GETDEFID = WM_USER + 0;
inline constexpr UINT DM_SETDEFID = WM_USER + 1;
inline constexpr WORD DC_HASDEFID = 0x534B;

// Accelerators: a key (a virtual key with FVIRTKEY) and its modifiers give a command.
struct AcceleratorTag;
using HACCEL = AcceleratorTag*;

inline constexpr BYTE FVIRTKEY = 0x01;
inline constexpr BYTE FSHIFT = 0x04;
inline constexpr BYTE FCONTROL = 0x08;
inline constexpr BYTE FALT = 0x10;

struct ACCEL {
  BYTE fVirt;
  WORD key;
  WORD cmd;
};

HACCEL CreateAcceleratorTableW(const ACCEL* entries, int count);
BOOL DestroyAcceleratorTable(HACCEL table);
// A WM_KEYDOWN that matches an entry (with exactly its modifiers down) becomes WM_COMMAND
// with the entry's command (HIWORD 1) sent to `window`. TRUE when it did.
int TranslateAcceleratorW(HWND window, HACCEL table, MSG* message);

namespace nx::ui {

// Marks a key down or up for GetKeyState on this thread (user input does this).
void SetKeyDown(int key, bool down);

// Offers a message to the objects of its window and that window's parents, innermost first
// (CWnd::PreTranslateMessage); true when one took it, and it is not to be dispatched.
bool PreTranslate(MSG& message);

// What TranslateMessage does for the keys that type a control character: a WM_KEYDOWN of
// Enter, Tab, Escape, Backspace or Space, without Ctrl or Alt held, posts its character
// (WM_CHAR) to the same window. A key taken before dispatch (an accelerator, a dialog's
// key) types nothing.
void TranslateKey(const MSG& message);

}  // namespace nx::ui
