/*
 * Turns each message box call into a MessageBoxRequest and passes it to Show, which disables the
 * owner and asks the installed answerer, or else logs the box and takes its default button. The
 * style alone determines the buttons and the default. ScriptedMessageBoxes installs an answerer
 * for its lifetime and shares its script with it under a lock.
 */
#include "platform/ui/message_box.h"

#include <array>
#include <deque>
#include <iostream>
#include <mutex>

#include "platform/resources/string_table.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/text/utf.h"
#include "platform/ui/frame/app.h"
#include "platform/ui/modal.h"
#include "platform/ui/process_hook.h"
#include "platform/ui/resource_module.h"

namespace nx::ui {
namespace {

ProcessHook<MessageBoxAnswerer>& Answerer() {
  static auto* hook = new ProcessHook<MessageBoxAnswerer>();
  return *hook;
}

// `count` says how many places of `answers` are in use; the rest are 0, which is no answer.
struct ButtonSet {
  std::size_t count;
  std::array<int, 3> answers;
};

// By the MB_TYPEMASK part of the style, MB_OK .. MB_RETRYCANCEL.
constexpr std::array<ButtonSet, 6> kButtonSets{{
    {1, {IDOK}},
    {2, {IDOK, IDCANCEL}},
    {3, {IDABORT, IDRETRY, IDIGNORE}},
    {3, {IDYES, IDNO, IDCANCEL}},
    {2, {IDYES, IDNO}},
    {2, {IDRETRY, IDCANCEL}},
}};

// A null text becomes an empty one, because a string must not be built from a null pointer.
std::u16string TextOf(LPCWSTR text) { return text ? std::u16string(text) : std::u16string(); }

// The box is modal to its owner, which is disabled while it is up.
int Show(const MessageBoxRequest& box) {
  // Must stay a named local: the owner is to be disabled until the answer is there.
  DisabledOwner modal(box.owner);
  if (MessageBoxAnswerer answerer = Answerer().Get()) return answerer(box);
  std::cerr << "message box [" << text::Utf16ToUtf8(box.caption) << "]: " << text::Utf16ToUtf8(box.text) << '\n';
  return DefaultMessageBoxAnswer(box.style);
}

}  // namespace

struct ScriptedMessageBoxes::Script {
  nx::sync::OrderedMutex mutex{nx::sync::LockLevel::kUiState};
  std::deque<int> answers;
  std::vector<MessageBoxRequest> boxes;
};

MessageBoxAnswerer SetMessageBoxAnswerer(MessageBoxAnswerer answerer) {
  return Answerer().Exchange(std::move(answerer));
}

std::vector<int> MessageBoxButtons(UINT style) {
  const UINT type = style & MB_TYPEMASK;
  // Types 6 to 15 have no entry and get the single OK button, so the result has at least one
  // answer.
  const ButtonSet& buttons = type < kButtonSets.size() ? kButtonSets[type] : kButtonSets[MB_OK];
  return {buttons.answers.begin(), buttons.answers.begin() + static_cast<std::ptrdiff_t>(buttons.count)};
}

int DefaultMessageBoxAnswer(UINT style) {
  const std::vector<int> buttons = MessageBoxButtons(style);
  // Style 0x0104 (yes/no, second button) gives index 1 and IDNO. Style 0x0204 gives index 2, past
  // the two buttons, and falls back to IDYES.
  const std::size_t index = (style & MB_DEFMASK) >> 8;
  return buttons[index < buttons.size() ? index : 0];
}

ScriptedMessageBoxes::ScriptedMessageBoxes(std::initializer_list<int> answers) : m_script(std::make_shared<Script>()) {
  m_script->answers.assign(answers.begin(), answers.end());
  // Captures the script rather than `this`, so a copy of the answerer does not depend on the
  // object's life. Scripted answers are returned as given, without a check against the box's
  // buttons.
  m_previous = SetMessageBoxAnswerer([script = m_script](const MessageBoxRequest& box) {
    std::lock_guard lock(script->mutex);
    script->boxes.push_back(box);
    if (script->answers.empty()) return DefaultMessageBoxAnswer(box.style);
    const int answer = script->answers.front();
    script->answers.pop_front();
    return answer;
  });
}

// Restores the earlier answerer, so nested scripts must end in reverse order.
ScriptedMessageBoxes::~ScriptedMessageBoxes() { SetMessageBoxAnswerer(std::move(m_previous)); }

void ScriptedMessageBoxes::Answer(int answer) {
  std::lock_guard lock(m_script->mutex);
  m_script->answers.push_back(answer);
}

std::vector<MessageBoxRequest> ScriptedMessageBoxes::Boxes() const {
  std::lock_guard lock(m_script->mutex);
  return m_script->boxes;
}

}  // namespace nx::ui

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT style) {
  // Without an owner the box has none here, whereas AfxMessageBox lets SafeOwner choose one.
  return nx::ui::Show(
      {owner ? nx::ui::SafeOwner(owner) : nullptr, nx::ui::TextOf(text), nx::ui::TextOf(caption), style, 0});
}

namespace {

// The application's boxes are captioned with its name.
std::u16string AppCaption() {
  CWinApp* app = AfxGetApp();
  return app != nullptr ? nx::ui::TextOf(app->m_pszAppName) : std::u16string();
}

}  // namespace

int AfxMessageBox(LPCWSTR text, UINT style, UINT helpContext) {
  return nx::ui::Show({nx::ui::SafeOwner(nullptr), nx::ui::TextOf(text), AppCaption(), style, helpContext});
}

int AfxMessageBox(UINT promptId, UINT style, UINT helpContext) {
  const std::u16string prompt =
      nx::ui::LoadResourceString(promptId).value_or(nx::resources::MissingTextPlaceholder(promptId));
  // Only (UINT)-1 stands for "not given"; an explicit 0 is recorded as 0.
  return nx::ui::Show({nx::ui::SafeOwner(nullptr), prompt, AppCaption(), style,
                       helpContext == static_cast<UINT>(-1) ? promptId : helpContext});
}
