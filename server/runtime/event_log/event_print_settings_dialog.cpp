/*
 * Edits the stored print settings and writes them back on OK. The constructor loads the profile
 * and keeps the margins a second time in inches, because the edit fields take inches while the
 * profile holds whole hundredths. DoDataExchange carries the values between controls and members
 * in both directions. OnOK pulls them in, checks the inches, converts them back and only then
 * saves, so a refused entry leaves the profile as it was.
 */
#include "server/runtime/event_log/event_print_settings_dialog.h"

#include <cmath>

#include "platform/ui/control_messages.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/gdi.h"
#include "platform/ui/help.h"
#include "platform/ui/message_box.h"
#include "server/model/dialogs/dialog_services.h"
#include "server/model/driver_host/server_strings.h"
#include "server/runtime/event_log/event_log_texts.h"

namespace nx::eventlog {
namespace {

using Dialog = CEventPrintSettingsDlg;

constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr DWORD kEdit = WS_TABSTOP | ES_AUTOHSCROLL;
// Listed in the order of printColumns. The control numbers are not consecutive, so DoDataExchange
// looks them up here instead of adding an offset as it does for the margins.
constexpr int kPrintBoxes[EventPrintSettings::kPrintableColumns] = {Dialog::kPrintDate, Dialog::kPrintTime,
                                                                    Dialog::kPrintUser, Dialog::kPrintSource};

// A label stands directly before its edit field, because its access key moves the focus to the
// next control that can take it. The access keys must stay distinct: Top already uses T, so Time
// uses i, and Separator lines uses S, so Source uses o.
constexpr nx::ui::ControlTemplate kControls[] = {
    {WC_STATIC, 0xFFFF, u"&Left:", 0, {10, 12, 60, 28}},
    {WC_EDIT, Dialog::kLeftMargin, u"", kEdit, {65, 10, 115, 30}},
    {WC_STATIC, 0xFFFF, u"&Right:", 0, {130, 12, 180, 28}},
    {WC_EDIT, Dialog::kLeftMargin + 1, u"", kEdit, {185, 10, 235, 30}},
    {WC_STATIC, 0xFFFF, u"&Top:", 0, {10, 42, 60, 58}},
    {WC_EDIT, Dialog::kLeftMargin + 2, u"", kEdit, {65, 40, 115, 60}},
    {WC_STATIC, 0xFFFF, u"&Bottom:", 0, {130, 42, 180, 58}},
    {WC_EDIT, Dialog::kLeftMargin + 3, u"", kEdit, {185, 40, 235, 60}},
    {WC_STATIC, Dialog::kHeaderFooterFont, u"", 0, {10, 72, 280, 88}},
    {WC_BUTTON, Dialog::kHeaderFooterFontButton, u"&Header...", BS_PUSHBUTTON | WS_TABSTOP, {285, 70, 350, 90}},
    {WC_STATIC, Dialog::kContentFont, u"", 0, {10, 102, 280, 118}},
    {WC_BUTTON, Dialog::kContentFontButton, u"&Content...", BS_PUSHBUTTON | WS_TABSTOP, {285, 100, 350, 120}},
    {WC_BUTTON, Dialog::kSeparatorLines, u"&Separator lines", kCheck, {10, 130, 180, 146}},
    {WC_BUTTON, Dialog::kPrintDate, u"&Date", kCheck, {10, 150, 90, 166}},
    {WC_BUTTON, Dialog::kPrintTime, u"T&ime", kCheck, {95, 150, 175, 166}},
    {WC_BUTTON, Dialog::kPrintUser, u"&User name", kCheck, {180, 150, 260, 166}},
    {WC_BUTTON, Dialog::kPrintSource, u"S&ource", kCheck, {265, 150, 350, 166}},
    {WC_BUTTON, IDOK, u"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, {120, 180, 190, 202}},
    {WC_BUTTON, IDCANCEL, u"Cancel", BS_PUSHBUTTON | WS_TABSTOP, {200, 180, 270, 202}},
    {WC_BUTTON, IDHELP, u"Help", BS_PUSHBUTTON | WS_TABSTOP, {280, 180, 350, 202}},
};
constexpr nx::ui::DialogTemplate kTemplates[] = {{Dialog::kTemplate, u"Print Settings", {360, 212}, kControls}};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

constexpr double kHundredths = 100.0;

}  // namespace

// Only a weight of exactly FW_BOLD counts as bold, so a weight of 600 is described as regular.
// Bold and italic together give both style texts with a space between them.
CString DescribeFont(const PrintFont& font) {
  using nx::model::host::ServerText;
  CString style;
  if (font.weight == FW_BOLD) style = ServerText(kTextBoldStyle);
  if (font.italic) {
    if (!style.IsEmpty()) style += u" ";
    style += ServerText(kTextItalicStyle);
  }
  if (style.IsEmpty()) style = ServerText(kTextRegularStyle);
  CString text;
  text.Format(u"%s (%d pt %s)", static_cast<const WCHAR*>(font.faceName), font.pointSize,
              static_cast<const WCHAR*>(style));
  return text;
}

CEventPrintSettingsDlg::CEventPrintSettingsDlg(CWnd* parent)
    : CDialog(kTemplate, parent), m_settings(EventPrintSettings::Load()) {
  for (int margin = 0; margin < EventPrintSettings::kMarginCount; ++margin) {
    // A stored 50 is shown as 0.5.
    m_inches[margin] = m_settings.margins[margin] / kHundredths;
  }
  HandleCommand(IDHELP, [] { nx::model::Dialogs().WinHelp(kHelpTopic, HELP_CONTEXT); });
}

BOOL CEventPrintSettingsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(kHeaderFooterFont, DescribeFont(m_settings.headerFooter));
  SetDlgItemText(kContentFont, DescribeFont(m_settings.content));
  for (const int button : {kHeaderFooterFontButton, kContentFontButton}) GetDlgItem(button)->EnableWindow(FALSE);
  return TRUE;
}

// The margin fields rely on their control numbers following the order of
// EventPrintSettings::Margin. The check boxes go straight into m_settings, so after a refused OK
// it can already differ from the profile.
void CEventPrintSettingsDlg::DoDataExchange(CDataExchange* dx) {
  for (int margin = 0; margin < EventPrintSettings::kMarginCount; ++margin) {
    DDX_Text(dx, kLeftMargin + margin, m_inches[margin]);
  }
  DDX_Check(dx, kSeparatorLines, m_settings.separatorLines);
  for (int column = 0; column < EventPrintSettings::kPrintableColumns; ++column) {
    DDX_Check(dx, kPrintBoxes[column], m_settings.printColumns[column]);
  }
}

void CEventPrintSettingsDlg::OnOK() {
  // Input that cannot be converted keeps the dialog open, before anything is checked or saved.
  if (!UpdateData(TRUE)) return;
  MarginProblem problem;
  if (!CheckMargins(m_inches, problem)) {
    CString text;
    text.Format(nx::model::host::ServerText(kMsgMarginsTooWide), problem.firstKey, problem.secondKey, problem.limit);
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // Rounded to the hundredth: 0.29 inches typed is kept as 29, not cut to 28.
  for (int margin = 0; margin < EventPrintSettings::kMarginCount; ++margin) {
    m_settings.margins[margin] = static_cast<int>(std::lround(m_inches[margin] * kHundredths));
  }
  m_settings.Save();
  // Closes the dialog directly: the base class's OnOK would exchange the data a second time.
  EndDialog(IDOK);
}

}  // namespace nx::eventlog
