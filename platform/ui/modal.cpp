#include "platform/ui/modal.h"

#include <algorithm>
#include <deque>
#include <iostream>
#include <mutex>

#include "platform/sync/current_thread.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/text/utf.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/frame/app.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_pump.h"
#include "platform/ui/process_hook.h"
#include "platform/ui/window.h"

namespace nx::ui {
namespace {

ProcessHook<ModalDriver>& Driver() {
  static auto* hook = new ProcessHook<ModalDriver>();
  return *hook;
}

// The modal dialogs running on this thread, innermost last.
struct Running {
  CWnd* dialog;
  const std::function<bool()>* ended;
};

std::vector<Running>& RunningModals() {
  thread_local std::vector<Running> running;
  return running;
}

std::u16string CaptionOf(const CWnd& dialog) {
  CString caption;
  dialog.GetWindowText(caption);
  return static_cast<const WCHAR*>(caption);
}

}  // namespace

ModalDriver SetModalDriver(ModalDriver driver) { return Driver().Exchange(std::move(driver)); }

bool RunModal(CWnd& dialog, const std::function<bool()>& ended) {
  RunningModals().push_back({&dialog, &ended});
  struct Pop {
    ~Pop() { RunningModals().pop_back(); }
  } pop;
  PumpMessagesUntil(ended);
  if (ended()) return true;
  if (ModalDriver driver = Driver().Get()) {
    driver(dialog);
    PumpMessagesUntil(ended);
  } else {
    std::cerr << "dialog [" << text::Utf16ToUtf8(CaptionOf(dialog)) << "] cancelled: no one to answer it\n";
  }
  if (!ended() && dialog.GetSafeHwnd()) {
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    PumpMessagesUntil(ended);
  }
  return ended();
}

void RunModalLoop(CWnd& dialog) {
  const auto& running = RunningModals();
  auto found = std::find_if(running.rbegin(), running.rend(), [&](const Running& r) { return r.dialog == &dialog; });
  if (found == running.rend()) return;
  const std::function<bool()>& ended = *found->ended;
  RunMessageLoop([&] { return ended() || !dialog.GetSafeHwnd(); });
}

bool ModalLoopRunning() { return !RunningModals().empty() || MessageLoopDepth() > 1; }

HWND SafeOwner(HWND parent) {
  for (HWND up = parent; up; up = GetParent(up)) {
    if (!(GetWindowLongW(up, GWL_STYLE) & WS_CHILD)) return up;
  }
  for (auto r = RunningModals().rbegin(); r != RunningModals().rend(); ++r) {
    if (HWND window = r->dialog->GetSafeHwnd()) return window;
  }
  // The main window only owns what its own thread shows: a box of another thread must not
  // wait on a thread that may be waiting on it.
  CWnd* main = AfxGetMainWnd();
  const HWND window = main ? main->GetSafeHwnd() : nullptr;
  return window && GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId() ? window : nullptr;
}

DisabledOwner::DisabledOwner(HWND owner)
    : m_owner(owner && GetWindowThreadProcessId(owner, nullptr) == GetCurrentThreadId() && IsWindowEnabled(owner)
                  ? owner
                  : nullptr) {
  if (m_owner) EnableWindow(m_owner, FALSE);
}

DisabledOwner::~DisabledOwner() {
  if (m_owner) EnableWindow(m_owner, TRUE);
}

ModalSession::ModalSession(CWnd& dialog, HWND owner) : m_owner(owner), m_dialog(dialog) {}

ModalSession::~ModalSession() { m_dialog.DestroyWindow(); }

struct ScriptedDialogs::Script {
  mutable nx::sync::OrderedMutex mutex{nx::sync::LockLevel::kUiState};
  std::deque<ModalDriver> steps;
  std::vector<std::u16string> shown;
};

ScriptedDialogs::ScriptedDialogs(std::initializer_list<ModalDriver> steps) : m_script(std::make_shared<Script>()) {
  m_script->steps.assign(steps.begin(), steps.end());
  m_previous = SetModalDriver([script = m_script](CWnd& dialog) {
    ModalDriver step;
    {
      std::lock_guard lock(script->mutex);
      script->shown.push_back(CaptionOf(dialog));
      if (script->steps.empty()) return;
      step = std::move(script->steps.front());
      script->steps.pop_front();
    }
    step(dialog);
  });
}

ScriptedDialogs::~ScriptedDialogs() { SetModalDriver(std::move(m_previous)); }

void ScriptedDialogs::Then(ModalDriver step) {
  std::lock_guard lock(m_script->mutex);
  m_script->steps.push_back(std::move(step));
}

std::vector<std::u16string> ScriptedDialogs::Shown() const {
  std::lock_guard lock(m_script->mutex);
  return m_script->shown;
}

}  // namespace nx::ui
