// Who answers a modal dialog (a dialog box, a property sheet, a wizard) once it is up. Tests
// install ScriptedDialogs: each step receives the dialog in the order the dialogs come up
// and acts on it as a user would (user_input.h), ending it with a button. On a desktop a
// renderer installs a driver that runs the real loop (RunMessageLoop). With none installed
// (a run without a desktop) the dialog is written to stderr and cancelled, as a message box
// gets its default answer.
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
// then lets posted work finish. Returns whether the dialog ended (`ended`); a dialog that
// has not ended is then cancelled by its caller.
bool RunModal(CWnd& dialog, const std::function<bool()>& ended);

// One modal run of a dialog whose window exists: the owner is disabled for its lifetime (an
// owner that was disabled already stays so); at its end, also by an exception, the owner is
// enabled again and the dialog's window destroyed.
class ModalSession {
 public:
  ModalSession(CWnd& dialog, HWND owner);
  ~ModalSession();
  ModalSession(const ModalSession&) = delete;
  ModalSession& operator=(const ModalSession&) = delete;

 private:
  CWnd& dialog_;
  HWND owner_;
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
  std::shared_ptr<Script> script_;
  ModalDriver previous_;
};

}  // namespace nx::ui
