// The General page of a log group: its name, description, update rate and enabled state,
// its ODBC data source and login, and whether timestamps are written in local time. Saving
// the page checks the values in the order of the controls; a value out of its limits asks
// whether to revert to the group's value (Yes) or to stay on the page (No). Accepted values
// go straight into the group, marking it modified when they change.
#pragma once

#include "plugins/tablogger/ui/tab_page.h"

namespace nx::tablogger {

class CTabloggerApplet;

class CGeneralTabPage final : public CTabPage {
 public:
  static constexpr UINT kTemplate = 1000;
  static constexpr UINT kName = 53017;
  static constexpr UINT kDescription = 53018;
  static constexpr UINT kUpdateRate = 53019;
  static constexpr UINT kUpdateRateSpin = 53016;
  static constexpr UINT kEnabled = 53020;
  static constexpr UINT kDataSource = 53007;
  static constexpr UINT kConfigureDataSource = 53010;
  static constexpr UINT kUser = 53008;
  static constexpr UINT kPassword = 53009;
  static constexpr UINT kLoginTimeout = 53014;
  static constexpr UINT kLoginTimeoutSpin = 53012;
  static constexpr UINT kLocalTimestamps = 53167;

  static constexpr int kMaxNameLength = 256;
  static constexpr int kMaxDescriptionLength = 4096;
  static constexpr int kMaxLoginLength = 256;
  static constexpr int kLeastUpdateRate = 10;
  static constexpr int kMostUpdateRate = 99999;
  static constexpr int kLeastLoginTimeout = 1;
  static constexpr int kMostLoginTimeout = 99999;

  explicit CGeneralTabPage(CTabloggerApplet& applet);

  void SetLogGroup(CLogGroupObj* group) override;
  void OnInitialUpdate() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void FillDataSources();
  // "Configure DSN": the data source shown added or changed in its dialog, then chosen.
  void ConfigureDataSource();
  void MarkModified();
  // The checks of the saving direction, in order; a refusal fails the exchange.
  void SaveName(CDataExchange* dx);
  // Asks whether to revert a value out of its limits: true for Yes, a failed exchange for No.
  static bool RevertOrFail(CDataExchange* dx, const CString& question);

  CTabloggerApplet& m_applet;
  CLogGroupObj* m_group = nullptr;
  CString m_name;
  CString m_description;
  int m_updateRate = 10;
  bool m_enabled = false;
  CString m_dataSource;
  CString m_user;
  CString m_password;
  int m_loginTimeout = 1;
  bool m_initialised = false;
  bool m_localTimestamps = true;
};

}  // namespace nx::tablogger
