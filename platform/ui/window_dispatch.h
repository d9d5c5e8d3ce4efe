// How the window table reaches the protected side of window objects. Internal to the
// window functions.
#pragma once

#include "platform/win/types.h"

class CWnd;

namespace nx::ui {

struct WindowRecord;

struct WindowDispatch {
  // Runs the object's WindowProc; the object may destroy itself meanwhile.
  static LRESULT ToObject(CWnd& object, UINT message, WPARAM wParam, LPARAM lParam);
  // Makes the object the window's handler.
  static void Attach(CWnd& object, WindowRecord& window);
  // The window is gone: the object forgets it.
  static void Detach(CWnd& object);
  static void AfterDestroy(CWnd& object);
};

// The calling thread's focus window.
HWND& ThreadFocus();

}  // namespace nx::ui
