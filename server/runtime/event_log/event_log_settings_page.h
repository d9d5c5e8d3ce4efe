// The "Event Log" page (dialog 435): the log file switch and path, the maximum number of
// events, what happens when the log is full, and which kinds of events the view shows.
// Confirming copies the controls into the category and lets the log apply them; the ini
// file is written when the log closes.
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/ui/numeric_edit.h"
#include "platform/ui/property_page.h"

namespace nx::eventlog {

class CEventLogSettings;

class CEventLogSettingsPage final : public CPropertyPage {
 public:
  static constexpr UINT kTemplate = 435;
  static constexpr DWORD kHelpContext = 3007;
  static constexpr int kCreateLogFileBox = 1049;
  static constexpr int kMaximumEventsEdit = 1050;
  static constexpr int kMaximumEventsSpin = 1051;
  static constexpr int kWhenFullList = 1052;
  static constexpr int kLogInformationBox = 1053;
  static constexpr int kLogWarningsBox = 1054;
  static constexpr int kLogErrorsBox = 1056;
  static constexpr int kLogFilePathEdit = 1283;
  static constexpr int kBrowseButton = 1284;
  static constexpr int kMaximumEventsStep = 100;

  explicit CEventLogSettingsPage(CEventLogSettings& settings);

  BOOL OnInitDialog() override;
  BOOL OnApply() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void EnablePath();
  void Browse();

  CEventLogSettings& m_settings;
  CNumericEdit m_maximumEdit;
  bool m_createLogFile;
  bool m_logInformation;
  bool m_logWarnings;
  bool m_logErrors;
  int m_maximumEvents;
  int m_whenFull;
  CString m_logFilePath;
};

}  // namespace nx::eventlog
