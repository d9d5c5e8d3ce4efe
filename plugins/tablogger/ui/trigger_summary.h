// What the trigger wizard's pages decide apart from their controls: the summary text of a
// trigger as the last page shows it, the duration between an absolute trigger's start and
// stop times with its text, and the data a condition of "no change for a time" gets when it
// is left empty.
#pragma once

#include <array>
#include <cstdint>

#include "platform/mfc/cstring.h"
#include "plugins/tablogger/config/config_records.h"
#include "plugins/tablogger/config/trigger_obj.h"

namespace nx::tablogger {

// The values of the wizard's pages.
struct TriggerWizardValues {
  CString Name;
  CString Description;
  int32_t Type = kTriggerAlways;  // TriggerType, also the row of the wizard's type list
  bool LogOnInterval = false;
  uint32_t IntervalMS = 5000;
  bool LogOnChange = true;
  bool StartSnapshot = false;
  bool StopSnapshot = false;
  CConfigTimeOfDay StartTime{8, 0, 0};
  CConfigTimeOfDay StopTime{17, 0, 0};
  std::array<bool, 7> Days{true, true, true, true, true, true, true};  // Sunday to Saturday
  CConfigExpressionPart Start;
  CConfigExpressionPart Stop;
};

// "Always Triggered", "Absolute" or "Expression".
CString TriggerTypeText(int32_t type);
// Every line ends with CR LF; the absolute part follows for an absolute trigger, the
// expression part for an expression trigger.
CString BuildTriggerSummary(const TriggerWizardValues& values);
// Stop minus start in whole seconds (negative when the stop time comes first).
int TriggerDurationSeconds(const CConfigTimeOfDay& start, const CConfigTimeOfDay& stop);
// "%02d hr, %02d min, %02d sec".
CString TriggerDurationText(int seconds);
// Condition 1005 left without data waits for twice the update rate; true when the data was
// set so, and the page is to tell the user.
bool FillUnchangedConditionData(CConfigExpressionPart& part);

}  // namespace nx::tablogger
