/*
 * Edits the stored capture options and applies them on OK. The controls are filled from the
 * profile, not from the running capture, and any edit enables OK. On OK the typed maximum passes
 * through EnteredMaximum and the clamp before it is stored and given to the capture, so both get
 * the same value.
 */
#include "server/ui/opc_diagnostics/options_dialog.h"

#include <algorithm>
#include <string_view>

#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"
#include "server/ui/opc_diagnostics/capture_settings.h"
#include "server/ui/opc_diagnostics/window_ids.h"

namespace nx::opcdiagui {

using opc::COpcDiagnostics;

COpcDiagnosticsOptionsDlg::COpcDiagnosticsOptionsDlg(COpcDiagnostics& capture, CWnd* parent)
    : CDialog(kOptionsDialog, parent), m_capture(capture) {
  const auto changed = [this] { GetDlgItem(IDOK)->EnableWindow(TRUE); };
  HandleNotification(BN_CLICKED, kAutoStartupBox, changed);
  HandleNotification(BN_CLICKED, kAutoSaveBox, changed);
  HandleNotification(EN_CHANGE, kMaximumEventsEdit, changed);
}

BOOL COpcDiagnosticsOptionsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const COpcDiagnostics::Options options = ReadCaptureOptions();
  CheckDlgButton(kAutoStartupBox, options.autoStartup ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kAutoSaveBox, options.autoSave ? BST_CHECKED : BST_UNCHECKED);
  SetDlgItemInt(kMaximumEventsEdit, options.maximumEvents, FALSE);
  auto& spin = *static_cast<CSpinButtonCtrl*>(GetDlgItem(kMaximumEventsSpin));
  spin.SetRange32(static_cast<int>(COpcDiagnostics::kLowestMaximum),
                  static_cast<int>(COpcDiagnostics::kHighestMaximum));
  UDACCEL step{0, kSpinStep};
  spin.SetAccel(1, &step);
  // Must come last: filling the edit above can raise EN_CHANGE, whose handler enables OK.
  GetDlgItem(IDOK)->EnableWindow(FALSE);
  return TRUE;
}

DWORD COpcDiagnosticsOptionsDlg::EnteredMaximum() const {
  BOOL translated = FALSE;
  // Fails for an empty edit and for numbers beyond 32 bits, such as 99999999999; the code below
  // tells the two apart.
  const UINT value = GetDlgItemInt(kMaximumEventsEdit, &translated, FALSE);
  if (translated) return value;
  // Digits too many for a number are more than any maximum; anything else counts as none.
  CString text;
  GetDlgItemText(kMaximumEventsEdit, text);
  const std::u16string_view digits(text);
  const bool allDigits =
      !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
  // The 0 is raised to the lowest maximum by the clamp in OnOK, so an empty edit stores 1000.
  return allDigits ? COpcDiagnostics::kHighestMaximum : 0;
}

void COpcDiagnosticsOptionsDlg::OnOK() {
  COpcDiagnostics::Options options;
  options.autoStartup = IsDlgButtonChecked(kAutoStartupBox) == BST_CHECKED;
  options.autoSave = IsDlgButtonChecked(kAutoSaveBox) == BST_CHECKED;
  options.maximumEvents = COpcDiagnostics::ClampMaximumEvents(EnteredMaximum());
  WriteCaptureOptions(options);
  // The capture takes the maximum and the autosave flag now; the auto startup flag is only stored.
  m_capture.SetMaximumEvents(options.maximumEvents);
  m_capture.SetAutoSave(options.autoSave);
  EndDialog(IDOK);
}

}  // namespace nx::opcdiagui
