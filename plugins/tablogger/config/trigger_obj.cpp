/*
 * Splits a plain trigger into settings, a type and an expression table, and joins them again in
 * Get. The settings copy is emptied of what the type and table hold, so Assign compares settings
 * without seeing expressions.
 */
#include "plugins/tablogger/config/trigger_obj.h"

namespace nx::tablogger {
namespace {

int32_t TypeOf(const CConfigTrigger& trigger) {
  // The switch wins over expressions: a trigger with both is kTriggerAlways, and its expressions
  // still go into the table.
  if (trigger.AlwaysActive) return kTriggerAlways;
  return trigger.Expressions.empty() ? kTriggerAbsolute : kTriggerExpression;
}

}  // namespace

CTriggerObj::CTriggerObj(const CConfigTrigger& trigger)
    : CTableObj(kRecordTrigger, true, 1), m_settings(trigger), m_type(TypeOf(trigger)) {
  m_settings.Expressions.clear();
  m_settings.AlwaysActive = false;
  m_expressions.AddAll(trigger.Expressions);
  CTableObj::SetName(trigger.Name);
  // Last, so that filling the object does not count as an edit.
  ClearModified();
}

CConfigTrigger CTriggerObj::Get() const {
  CConfigTrigger trigger = m_settings;
  trigger.AlwaysActive = m_type == kTriggerAlways;
  m_expressions.CopyTo(trigger.Expressions);
  return trigger;
}

bool CTriggerObj::Assign(const CTriggerObj& other) {
  if (m_settings == other.m_settings && m_type == other.m_type) return false;
  m_settings = other.m_settings;
  m_type = other.m_type;
  if (m_settings.Name != GetName()) CTableObj::SetName(m_settings.Name);
  SetModified(true);
  return true;
}

void CTriggerObj::SetTriggerType(int32_t type) {
  if (m_type == type) return;
  m_type = type;
  SetModified(true);
}

bool CTriggerObj::IsModified() { return CTableObj::IsModified() || m_expressions.IsModified(); }

void CTriggerObj::ClearModified() {
  m_expressions.ClearModified();
  SetModified(false);
}

}  // namespace nx::tablogger
