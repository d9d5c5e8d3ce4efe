/*
 * Shows the event log settings in a property page and hands confirmed changes to the log. The
 * constructor copies the category's values into the page's members, and DoDataExchange moves them
 * between members and controls, checking the maximum on the way back. Only OnApply writes to the
 * category, after which it asks the log to apply the values. Until then, edits and a path chosen
 * through Browse stay within the page.
 */
#include "server/runtime/event_log/event_log_settings_page.h"

#include <string>

#include "platform/paths/paths.h"
#include "platform/text/compare.h"
#include "platform/ui/app_profile.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "server/model/driver_host/server_strings.h"
#include "server/runtime/event_log/event_log_settings.h"
#include "server/runtime/event_log/event_log_texts.h"
#include "server/runtime/settings/settings_help.h"

namespace nx::eventlog {
namespace {

constexpr const char16_t* kPathsSection = u"Paths";
constexpr const char16_t* kLogFileEntry = u"Log File";

}  // namespace

CPropertyPage* CEventLogSettings::CreatePropertyPage() { return new CEventLogSettingsPage(*this); }

CEventLogSettingsPage::CEventLogSettingsPage(CEventLogSettings& settings)
    : CPropertyPage(kTemplate),
      m_settings(settings),
      m_createLogFile(settings.createLogFile),
      m_logInformation(settings.logInformation),
      m_logWarnings(settings.logWarnings),
      m_logErrors(settings.logErrors),
      m_maximumEvents(settings.maximumEvents),
      m_whenFull(settings.whenFull),
      m_logFilePath(settings.logFilePath) {
  // Ticking the box changes which controls can be used as well as the page's state, so it needs
  // more than the plain handlers below.
  HandleNotification(BN_CLICKED, kCreateLogFileBox, [this] {
    EnablePath();
    SetModified(TRUE);
  });
  for (int box : {kLogInformationBox, kLogWarningsBox, kLogErrorsBox}) {
    HandleNotification(BN_CLICKED, static_cast<UINT>(box), [this] { SetModified(TRUE); });
  }
  HandleNotification(CBN_SELCHANGE, kWhenFullList, [this] { SetModified(TRUE); });
  HandleNotification(EN_CHANGE, kMaximumEventsEdit, [this] { SetModified(TRUE); });
  HandleCommand(kBrowseButton, [this] { Browse(); });
  nx::settings::OfferHelp(*this, kHelpContext);
}

BOOL CEventLogSettingsPage::OnInitDialog() {
  m_maximumEdit.SubclassDlgItem(kMaximumEventsEdit, this);
  auto& whenFull = *static_cast<CComboBox*>(GetDlgItem(kWhenFullList));
  // The order of the two entries is the stored value: index 0 keeps logging, index 1 stops when
  // full. They are added before the base OnInitDialog because its data exchange selects one by
  // index.
  whenFull.AddString(nx::model::host::ServerText(kTextKeepLogging));
  whenFull.AddString(nx::model::host::ServerText(kTextStopLogging));
  CPropertyPage::OnInitDialog();
  auto& spin = *static_cast<CSpinButtonCtrl*>(GetDlgItem(kMaximumEventsSpin));
  spin.SetRange32(CEventLogSettings::kMinMaximumEvents, CEventLogSettings::kMaxMaximumEvents);
  // A step of 100 applies from the first moment the arrow is held, so a click takes 1000 to 1100.
  // Values between the steps can still be typed.
  UDACCEL step{0, kMaximumEventsStep};
  spin.SetAccel(1, &step);
  // Reads the check box, so it has to follow the data exchange that sets it.
  EnablePath();
  if (!m_settings.MayChangeLogging()) {
    for (int id : {kCreateLogFileBox, kMaximumEventsEdit, kWhenFullList}) GetDlgItem(id)->EnableWindow(FALSE);
  }
  // Filling the maximum's edit control sends EN_CHANGE, whose handler marks the page modified.
  // Clearing the mark last lets the page open as unchanged.
  SetModified(FALSE);
  return TRUE;
}

// The path and its Browse button can be used only while the log file box is ticked.
void CEventLogSettingsPage::EnablePath() {
  const BOOL on = IsDlgButtonChecked(kCreateLogFileBox) == BST_CHECKED;
  GetDlgItem(kLogFilePathEdit)->EnableWindow(on);
  GetDlgItem(kBrowseButton)->EnableWindow(on);
}

void CEventLogSettingsPage::DoDataExchange(CDataExchange* dx) {
  DDX_Check(dx, kCreateLogFileBox, m_createLogFile);
  DDX_Text(dx, kLogFilePathEdit, m_logFilePath);
  DDX_Text(dx, kMaximumEventsEdit, m_maximumEvents);
  DDV_MinMaxInt(dx, m_maximumEvents, CEventLogSettings::kMinMaximumEvents, CEventLogSettings::kMaxMaximumEvents);
  // Asked only when values are read back from the controls. With 800 events shown, entering 500
  // brings up the question, and any answer but Yes fails the exchange. The range check above has
  // already ruled out negative numbers, which the cast to DWORD would turn into huge ones.
  if (dx->m_bSaveAndValidate && static_cast<DWORD>(m_maximumEvents) < m_settings.ShownEventCount() &&
      AfxMessageBox(nx::model::host::ServerText(kMsgLowerMaximum), MB_YESNO | MB_ICONQUESTION) != IDYES) {
    dx->Fail();
  }
  DDX_CBIndex(dx, kWhenFullList, m_whenFull);
  DDX_Check(dx, kLogInformationBox, m_logInformation);
  DDX_Check(dx, kLogWarningsBox, m_logWarnings);
  DDX_Check(dx, kLogErrorsBox, m_logErrors);
}

void CEventLogSettingsPage::Browse() {
  // Starts in the folder remembered from the last choice, or in the program folder when none is
  // stored.
  const std::u16string folder = nx::ui::GetAppProfileString(kPathsSection, kLogFileEntry, nx::paths::ProgramFolder());
  const CString initialFolder(folder.c_str());
  CFileDialog dialog(TRUE, nx::model::host::ServerText(kTextLogExtension), nullptr,
                     OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, nx::model::host::ServerText(kTextLogFilter), this);
  const CString title = nx::model::host::ServerText(kTextLogFileTitle);
  // The dialog structure keeps only pointers, so title and initialFolder are named locals that
  // live until DoModal returns.
  dialog.m_ofn.lpstrTitle = title;
  dialog.m_ofn.lpstrInitialDir = initialFolder;
  if (dialog.DoModal() != IDOK) return;
  const CString path = dialog.GetPathName();
  std::u16string_view chosenFolder = nx::paths::Folder(static_cast<const WCHAR*>(path));
  // Drops the folder's last character, its trailing separator, before the folder is remembered.
  if (!chosenFolder.empty()) chosenFolder.remove_suffix(1);
  nx::ui::WriteAppProfileString(kPathsSection, kLogFileEntry, chosenFolder);
  // Changes the edit control alone; m_logFilePath receives the path at the next data exchange.
  SetDlgItemText(kLogFilePathEdit, path);
  SetModified(TRUE);
}

BOOL CEventLogSettingsPage::OnApply() {
  m_settings.createLogFile = m_createLogFile;
  // Each page value is paired with a pointer to the category's member, so one loop can compare and
  // store all three.
  for (auto [chosen, stored] :
       {std::pair{m_logInformation, &m_settings.logInformation}, std::pair{m_logWarnings, &m_settings.logWarnings},
        std::pair{m_logErrors, &m_settings.logErrors}}) {
    // Compared before storing, since afterwards no difference would be left to see. The flag is
    // only raised here, so an earlier change the log has not yet taken up is not lost.
    if (chosen != *stored) m_settings.filterChanged = true;
    *stored = chosen;
  }
  m_settings.maximumEvents = m_maximumEvents;
  m_settings.whenFull = m_whenFull;
  // Paths that differ only in case count as the same: neither the stored path nor the user is
  // bothered. Any other change is stored and announced as taking effect at the next start.
  if (nx::text::CompareNoCase(static_cast<const WCHAR*>(m_logFilePath),
                              static_cast<const WCHAR*>(m_settings.logFilePath)) != 0) {
    m_settings.logFilePath = m_logFilePath;
    AfxMessageBox(nx::model::host::ServerText(kMsgSettingsAtNextStart), MB_OK);
  }
  // Called once all the members are stored, so the log sees the complete new set.
  m_settings.ApplyToLog();
  return CPropertyPage::OnApply();
}

}  // namespace nx::eventlog
