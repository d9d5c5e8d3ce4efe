// The trigger wizard: the modal wizard in which the Triggers page makes a trigger (Add) or
// edits one (Modify). Its pages hold copies of the trigger's values: General (name,
// description, logging on an interval or on data change, snapshots, type), Absolute (the
// daily start and stop times and the days of the week), Expression (the start and stop
// conditions on server items, each a page of a sheet inside it) and Summary. Next goes from
// General to the page of the chosen type and on to Summary; nothing is written to the trigger
// while the wizard runs, the caller takes the pages' values after Finish.
#pragma once

#include <array>

#include "platform/ui/controls.h"
#include "platform/ui/property_page.h"
#include "platform/ui/property_sheet.h"
#include "plugins/tablogger/config/config_records.h"
#include "plugins/tablogger/ui/data_type_combo.h"
#include "plugins/tablogger/ui/trigger_summary.h"

namespace nx::tablogger {

class CLogGroupObj;
class CTriggerObj;
class CTriggerSheet;

// A page of the wizard: F1 and the Help command open its help topic.
class CTriggerPage : public CPropertyPage {
 public:
  CTriggerPage(UINT templateId, UINT helpContext) : CPropertyPage(templateId), m_helpContext(helpContext) {}

  virtual void OnHelpButton();
  virtual bool OnHelpRequest();
  // Appends the page's part of the summary.
  virtual void AppendSummary(TriggerWizardValues& values) const;

  CTriggerSheet& Sheet() const;
  // The title the wizard shows while the page is on display.
  void SetWizardTitle(const CString& title);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  UINT m_helpContext;
  CString m_wizardTitle;
};

class CTriggerGeneralPage final : public CTriggerPage {
 public:
  static constexpr UINT kTemplate = 1006;
  static constexpr UINT kName = 53060;
  static constexpr UINT kDescription = 53061;
  static constexpr UINT kStaticInterval = 53056;
  static constexpr UINT kInterval = 53062;
  static constexpr UINT kIntervalSpin = 53063;
  static constexpr UINT kLogOnChange = 53057;
  static constexpr UINT kStartSnapshot = 53058;
  static constexpr UINT kStopSnapshot = 53059;
  static constexpr UINT kType = 53165;
  static constexpr UINT kMinInterval = 10;
  static constexpr UINT kMaxInterval = 99999999;

  explicit CTriggerGeneralPage(const CTriggerObj& trigger);

  CString m_name;
  CString m_initialName;
  CString m_description;
  int32_t m_type = kTriggerAlways;
  bool m_logOnInterval = false;
  UINT m_interval = 5000;
  bool m_logOnChange = true;
  bool m_startSnapshot = false;
  bool m_stopSnapshot = false;

  void AppendSummary(TriggerWizardValues& values) const override;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  LRESULT OnWizardNext() override;
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void EnableInterval();
  // The name's checks; false after the message, with the focus in the name edit.
  bool CheckName(CDataExchange* dx);
};

class CTriggerAbsolutePage final : public CTriggerPage {
 public:
  static constexpr UINT kTemplate = 1012;
  // Sunday to Saturday.
  static constexpr std::array<UINT, 7> kDays = {53072, 53074, 53076, 53078, 53080, 53082, 53084};
  static constexpr UINT kStart = 53068;
  static constexpr UINT kStop = 53070;
  static constexpr UINT kDuration = 53166;

  explicit CTriggerAbsolutePage(const CTriggerObj& trigger);

  CConfigTimeOfDay m_start;
  CConfigTimeOfDay m_stop;
  std::array<bool, 7> m_days{};  // Sunday to Saturday
  int m_duration = 0;

  // The days as the trigger keeps them: bit 0 Monday ... bit 6 Sunday.
  uint32_t DayMask() const;
  void ResetForTypeChange();
  void AppendSummary(TriggerWizardValues& values) const override;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  LRESULT OnWizardNext() override;
  LRESULT OnWizardBack() override;
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void ShowDuration();
};

// The start or the stop condition of an expression trigger.
class CTriggerConditionPage final : public CTriggerPage {
 public:
  static constexpr UINT kTemplate = 1023;
  static constexpr UINT kGeneralGroup = 53106;
  static constexpr UINT kConditionGroup = 53107;
  static constexpr UINT kAccessPath = 53091;
  static constexpr UINT kItemId = 53093;
  static constexpr UINT kDataType = 53143;
  static constexpr UINT kUpdateRate = 53096;
  static constexpr UINT kUpdateRateSpin = 53100;
  static constexpr UINT kCondition = 53144;
  static constexpr UINT kData = 53145;
  static constexpr int kMaxText = 256;
  static constexpr int kMinRate = 10;
  static constexpr int kMaxRate = 99999;

  CTriggerConditionPage(UINT captionId, bool stop);

  CConfigExpressionPart m_part;

  void Reset();

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void EnableData();

  bool m_stop;
  CString m_caption;
  CDataTypeComboBox m_types;
  CComboBox m_conditions;
};

class CTriggerExpressionPage final : public CTriggerPage {
 public:
  static constexpr UINT kTemplate = 1013;

  explicit CTriggerExpressionPage(const CTriggerObj& trigger);

  CTriggerConditionPage m_startPage;
  CTriggerConditionPage m_stopPage;

  CPropertySheet& ConditionSheet() { return m_conditions; }
  void AppendSummary(TriggerWizardValues& values) const override;

 protected:
  BOOL OnInitDialog() override;
  LRESULT OnWizardNext() override;
  LRESULT OnWizardBack() override;

 private:
  CPropertySheet m_conditions;
};

class CTriggerSummaryPage final : public CTriggerPage {
 public:
  static constexpr UINT kTemplate = 1011;
  static constexpr UINT kText = 53066;

  CTriggerSummaryPage();

 protected:
  BOOL OnSetActive() override;
  LRESULT OnWizardBack() override;
};

class CTriggerSheet final : public CPropertySheet {
 public:
  enum Mode { kAdd = 0, kModify = 1 };
  static constexpr INT_PTR kFinished = 4097;
  static constexpr INT_PTR kFinishedUnnamed = 4096;

  CTriggerSheet(CLogGroupObj& group, CTriggerObj& trigger, Mode mode, CWnd* parent = nullptr);

  // kFinished or kFinishedUnnamed after Finish (by the trigger's own name), IDCANCEL, or -1.
  INT_PTR DoModal() override;

  CLogGroupObj& Group() const { return m_group; }
  Mode GetMode() const { return m_mode; }
  // The values of every page.
  TriggerWizardValues Values() const;
  CString BuildSummary() const;
  // A new expression from the two condition pages.
  CConfigExpression BuildExpression() const;
  // Clears the conditions and the schedule when the type really changes.
  void ResetForTypeChange(int32_t oldType, int32_t newType);

  CTriggerGeneralPage m_general;
  CTriggerAbsolutePage m_absolute;
  CTriggerExpressionPage m_expression;
  CTriggerSummaryPage m_summary;

 private:
  CLogGroupObj& m_group;
  CTriggerObj& m_trigger;
  Mode m_mode;
};

// Copies the wizard's values into the trigger after Finish; every change marks it modified.
void TakeWizardResult(const CTriggerSheet& sheet, CTriggerObj& trigger);

}  // namespace nx::tablogger
