// The information prompt: a modal note the user can switch off with "In the future, do not
// show this dialog". A prompt switched off is not shown again and answers IDOK; the
// switch-off state is kept per message number in the host's profile, section "Information
// Dialog" (all free-text prompts share number 0). ResetPrompts switches them all on again.
#pragma once

#include "platform/ui/dialog.h"

namespace nx::tablogger {

inline constexpr UINT kInfoPromptDialog = 1009;
inline constexpr UINT kInfoPromptText = 53034;
inline constexpr UINT kInfoPromptDontShow = 53035;
inline constexpr UINT kInfoPromptPicture = 53037;
inline constexpr const char16_t* kInfoPromptSection = u"Information Dialog";

class CInfoPromptDlg final : public CDialog {
 public:
  // Takes its template from the plug-in module.
  explicit CInfoPromptDlg(UINT messageId, CWnd* parent = nullptr);
  explicit CInfoPromptDlg(const WCHAR* text, CWnd* parent = nullptr);
  // A formatted text shown and switched off under its message's number.
  CInfoPromptDlg(UINT messageId, const WCHAR* text, CWnd* parent = nullptr);

  // IDOK at once when the prompt is switched off; else the dialog's answer.
  INT_PTR DoModal() override;
  BOOL OnInitDialog() override;
  void OnOK() override;

  // The stored switch-off value of the prompt (0 when none).
  static int IsPromptSuppressed(UINT messageId);
  // Switches every prompt on again.
  static void ResetPrompts();

 private:
  UINT m_messageId;
  CString m_text;
};

}  // namespace nx::tablogger
