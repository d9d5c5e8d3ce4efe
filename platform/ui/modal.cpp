#include "platform/ui/modal.h"

#include <deque>
#include <iostream>
#include <mutex>

#include "platform/text/utf.h"
#include "platform/ui/message_pump.h"
#include "platform/ui/process_hook.h"
#include "platform/ui/window.h"

namespace nx::ui {
namespace {

ProcessHook<ModalDriver>& Driver() {
  static auto* hook = new ProcessHook<ModalDriver>();
  return *hook;
}

std::u16string CaptionOf(const CWnd& dialog) {
  CString caption;
  dialog.GetWindowText(caption);
  return static_cast<const WCHAR*>(caption);
}

}  // namespace

ModalDriver SetModalDriver(ModalDriver driver) { return Driver().Exchange(std::move(driver)); }

bool RunModal(CWnd& dialog, const std::function<bool()>& ended) {
  PumpMessages();
  if (ended()) return true;
  if (ModalDriver driver = Driver().Get()) {
    driver(dialog);
    PumpMessages();
  } else {
    std::cerr << "dialog [" << text::Utf16ToUtf8(CaptionOf(dialog)) << "] cancelled: no one to answer it\n";
  }
  return ended();
}

ModalSession::ModalSession(CWnd& dialog, HWND owner)
    : dialog_(dialog), owner_(owner && IsWindowEnabled(owner) ? owner : nullptr) {
  if (owner_) EnableWindow(owner_, FALSE);
}

ModalSession::~ModalSession() {
  if (owner_) EnableWindow(owner_, TRUE);
  dialog_.DestroyWindow();
}

struct ScriptedDialogs::Script {
  mutable std::mutex mutex;
  std::deque<ModalDriver> steps;
  std::vector<std::u16string> shown;
};

ScriptedDialogs::ScriptedDialogs(std::initializer_list<ModalDriver> steps) : script_(std::make_shared<Script>()) {
  script_->steps.assign(steps.begin(), steps.end());
  previous_ = SetModalDriver([script = script_](CWnd& dialog) {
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

ScriptedDialogs::~ScriptedDialogs() { SetModalDriver(std::move(previous_)); }

void ScriptedDialogs::Then(ModalDriver step) {
  std::lock_guard lock(script_->mutex);
  script_->steps.push_back(std::move(step));
}

std::vector<std::u16string> ScriptedDialogs::Shown() const {
  std::lock_guard lock(script_->mutex);
  return script_->shown;
}

}  // namespace nx::ui
