// The editable trigger: a trigger's settings with a trigger type in place of the "always
// active" switch, and a table of its event expressions.
#pragma once

#include "plugins/tablogger/config/editable_record.h"

namespace nx::tablogger {

enum TriggerType : int32_t { kTriggerAlways = 0, kTriggerAbsolute = 1, kTriggerExpression = 2 };

class CTriggerObj : public CTableObj {
 public:
  static constexpr short kRecordType = kRecordTrigger;

  // Always active gives kTriggerAlways; otherwise a trigger with expressions is an
  // expression trigger and one without is absolute. Built unmodified.
  explicit CTriggerObj(const CConfigTrigger& trigger = CConfigTrigger());
  CTriggerObj(const CTriggerObj&) = delete;
  CTriggerObj& operator=(const CTriggerObj&) = delete;

  // The plain trigger: always active exactly for kTriggerAlways, with the expressions.
  CConfigTrigger Get() const;
  // Takes the settings and type of `other` when any differs and marks the trigger modified;
  // the expressions stay. True when it changed.
  bool Assign(const CTriggerObj& other);

  int32_t GetTriggerType() const { return m_type; }
  void SetTriggerType(int32_t type);
  CEditableTable<CExpressionObj>& Expressions() { return m_expressions; }

  // Modified when the trigger or any of its expressions is.
  bool IsModified() override;
  void ClearModified();

 private:
  CConfigTrigger m_settings;  // without its expressions; AlwaysActive is not used
  int32_t m_type;
  CEditableTable<CExpressionObj> m_expressions{this};
};

inline const CString& RecordKey(const CConfigTrigger& trigger) { return trigger.Name; }

}  // namespace nx::tablogger
