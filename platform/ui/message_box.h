// Message boxes for code below the user interface. Each box goes to the installed answerer;
// tests install a script (ScriptedMessageBoxes) that records the boxes and gives the answers.
// With none installed (a run without a desktop) the box is written to stderr and answered
// with its default button.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/types.h"

// Buttons.
inline constexpr UINT MB_OK = 0x0000;
inline constexpr UINT MB_OKCANCEL = 0x0001;
inline constexpr UINT MB_ABORTRETRYIGNORE = 0x0002;
inline constexpr UINT MB_YESNOCANCEL = 0x0003;
inline constexpr UINT MB_YESNO = 0x0004;
inline constexpr UINT MB_RETRYCANCEL = 0x0005;
inline constexpr UINT MB_TYPEMASK = 0x000F;
// Icons.
inline constexpr UINT MB_ICONHAND = 0x0010;
inline constexpr UINT MB_ICONSTOP = MB_ICONHAND;
inline constexpr UINT MB_ICONERROR = MB_ICONHAND;
inline constexpr UINT MB_ICONQUESTION = 0x0020;
inline constexpr UINT MB_ICONEXCLAMATION = 0x0030;
inline constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
inline constexpr UINT MB_ICONASTERISK = 0x0040;
inline constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
inline constexpr UINT MB_ICONMASK = 0x00F0;
// Default button (the first when the box has fewer buttons).
inline constexpr UINT MB_DEFBUTTON1 = 0x0000;
inline constexpr UINT MB_DEFBUTTON2 = 0x0100;
inline constexpr UINT MB_DEFBUTTON3 = 0x0200;
inline constexpr UINT MB_DEFMASK = 0x0F00;
// Modality.
inline constexpr UINT MB_APPLMODAL = 0x0000;
inline constexpr UINT MB_SYSTEMMODAL = 0x1000;
inline constexpr UINT MB_TASKMODAL = 0x2000;

// Answers.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

namespace nx::ui {

struct MessageBoxRequest {
  HWND owner;
  std::u16string text;
  std::u16string caption;
  UINT style;
  UINT helpContext;
};

using MessageBoxAnswerer = std::function<int(const MessageBoxRequest& box)>;

// Installs the answerer for every later box of the process (empty: none) and returns the one
// it replaces. The answerer runs on the thread that shows the box.
MessageBoxAnswerer SetMessageBoxAnswerer(MessageBoxAnswerer answerer);

// The answers of the box's buttons, in their order (by the MB_TYPEMASK part of the style).
std::vector<int> MessageBoxButtons(UINT style);

// The answer of the box's default button.
int DefaultMessageBoxAnswer(UINT style);

// Answers the boxes shown during its lifetime from a script, in order, and records them.
// When the script runs out, boxes get their default answer.
class ScriptedMessageBoxes {
 public:
  explicit ScriptedMessageBoxes(std::initializer_list<int> answers = {});
  ~ScriptedMessageBoxes();
  ScriptedMessageBoxes(const ScriptedMessageBoxes&) = delete;
  ScriptedMessageBoxes& operator=(const ScriptedMessageBoxes&) = delete;

  // Appends an answer to the script.
  void Answer(int answer);
  std::vector<MessageBoxRequest> Boxes() const;

 private:
  struct Script;
  std::shared_ptr<Script> m_script;  // shared with the installed answerer
  MessageBoxAnswerer m_previous;
};

}  // namespace nx::ui

// Modal to the top-level window of `owner`, which is disabled while the box is up.
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT style);
// A box of the application (no caption of its own), modal to the innermost modal dialog or
// else the main window (modal.h, SafeOwner); `helpContext` is recorded.
int AfxMessageBox(LPCWSTR text, UINT style = MB_OK, UINT helpContext = 0);
// The text is string `promptId` of the current resource module (AfxGetResourceHandle),
// else of the program, else the missing-text placeholder; the help context is
// `helpContext`, or `promptId` when that is left at (UINT)-1.
int AfxMessageBox(UINT promptId, UINT style = MB_OK, UINT helpContext = static_cast<UINT>(-1));

inline int MessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT style) {
  return MessageBoxW(owner, text, caption, style);
}
