// Who answers a modal dialog (a dialog box, a property sheet, a wizard) once it is up. Tests
// install ScriptedDialogs: each step receives the dialog in the order the dialogs come up
// and acts on it as a user would (user_input.h), ending it with a button. On a desktop a
// renderer installs RunModalLoop, the real loop. With none installed (a run without a
// desktop) the dialog is written to stderr and cancelled, as a message box gets its default
// answer.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/types.h"

class CWnd;

namespace nx::ui {

using ModalDriver = std::function<void(CWnd& dialog)>;

// Installs the driver for every later modal dialog of the process (empty: none) and returns
// the one it replaces.
ModalDriver SetModalDriver(ModalDriver driver);

// Runs the modal part of a dialog: unless it has already ended, hands it to the driver and
// then lets posted work finish. A dialog the driver left open (or that no driver answered)
// is then cancelled as its close box does: its IDCANCEL command runs, with the dialog's own
// cancel handling. Returns whether the dialog ended by itself or by that cancel.
bool RunModal(CWnd& dialog, const std::function<bool()>& ended);

// The driver of a desktop: serves the thread's queue (RunMessageLoop) until the dialog ends.
// A dialog opened meanwhile runs its own loop inside this one, and this loop stops at once
// when its dialog ends.
void RunModalLoop(CWnd& dialog);

// Whether a modal loop runs on the calling thread: a modal dialog's run (RunModal), or a
// message loop inside the program's own (a message box's, a popup menu's, MessageLoopDepth).
// A close of the main window then runs inside that loop, under the dialog or box.
bool ModalLoopRunning();

// The window that owns a dialog or message box made for `parent`: the top-level window of
// `parent`; without one, the innermost modal dialog running on this thread, else the
// application's main window (null when there is none).
HWND SafeOwner(HWND parent);

// Disables a window of the calling thread for its lifetime (a window that was disabled
// already, or belongs to another thread, is left alone) and enables it again at its end.
class DisabledOwner {
 public:
  explicit DisabledOwner(HWND owner);
  ~DisabledOwner();
  DisabledOwner(const DisabledOwner&) = delete;
  DisabledOwner& operator=(const DisabledOwner&) = delete;

 private:
  HWND m_owner;
};

// One modal run of a dialog, made before the dialog's window: the owner is disabled for its
// lifetime, so before the dialog's initialisation runs; at its end, also by an exception,
// the owner is enabled again and the dialog's window destroyed.
class ModalSession {
 public:
  ModalSession(CWnd& dialog, HWND owner);
  ~ModalSession();
  ModalSession(const ModalSession&) = delete;
  ModalSession& operator=(const ModalSession&) = delete;

 private:
  DisabledOwner m_owner;
  CWnd& m_dialog;
};

// Answers modal dialogs from a script of steps, in order, and records the caption of each
// dialog shown. When the script runs out, dialogs are cancelled.
class ScriptedDialogs {
 public:
  explicit ScriptedDialogs(std::initializer_list<ModalDriver> steps = {});
  ~ScriptedDialogs();
  ScriptedDialogs(const ScriptedDialogs&) = delete;
  ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

  void Then(ModalDriver step);
  std::vector<std::u16string> Shown() const;

 private:
  struct Script;
  std::shared_ptr<Script> m_script;
  ModalDriver m_previous;
};

}  // namespace nx::ui
