/*
 * Computes a tag's value from an expression over other items. Activate checks and connects the
 * operands into m_sources; on each pass Process decides by rate, trigger edge or finished refresh
 * whether to call Evaluate, whose expression fetches operands through GetVariableValue and whose
 * result ToVariant fits to the configured data type. The record lock guards the expression,
 * trigger, sources and refresh flag. Connecting, refreshing and releasing the sources happen
 * outside it, which is why those methods copy or swap holders under the lock.
 */
#include "server/computed/derived_tag.h"

#include <cmath>
#include <optional>
#include <utility>

#include "server/computed/computed_messages.h"
#include "server/computed/deferred_writes.h"
#include "server/computed/project_services.h"
#include "server/model/records/record_lock.h"
#include "server/model/tags/tag_value_holder.h"
#include "server/model/tags/value.h"

using nx::computed::ComputeTrigger;
using nx::model::RecordLock;

namespace nx::computed {

namespace {

// The range of an integer data type; none for the others.
std::optional<std::pair<double, double>> IntegerRange(DATATYPE type) {
  switch (type) {
    case DATATYPE_CHAR:
      return std::pair{-128.0, 127.0};
    case DATATYPE_BYTE:
      return std::pair{0.0, 255.0};
    case DATATYPE_SHORT:
      return std::pair{-32768.0, 32767.0};
    case DATATYPE_WORD:
      return std::pair{0.0, 65535.0};
    case DATATYPE_LONG:
      return std::pair{-2147483648.0, 2147483647.0};
    case DATATYPE_DWORD:
      return std::pair{0.0, 4294967295.0};
    default:
      return std::nullopt;
  }
}

bool IsNumber(const CExpressionValue& value) {
  // Strings and unset values have no number to test, so ToVariant leaves them to the conversion.
  return value.GetType() != CExpressionValue::kString && !value.IsUnset();
}

}  // namespace

bool ToVariant(CExpressionValue value, DATATYPE type, VARIANT& out) {
  // Accepts one unbroken run of type numbers; the cast to CExpressionValue::Type below depends on
  // both enumerations numbering these types alike.
  if (type < DATATYPE_STRING || type > DATATYPE_DOUBLE) return false;
  if (const auto range = IntegerRange(type); range.has_value() && IsNumber(value)) {
    const double number = value.AsDouble();
    // Tested before converting, since a narrowing conversion could lose the value: for a Byte, 255
    // passes, while 255.5, 300, infinity and NaN give no result.
    if (!std::isfinite(number) || number < range->first || number > range->second) return false;
  }
  value.ChangeType(static_cast<CExpressionValue::Type>(type));
  CValue result;
  switch (type) {
    case DATATYPE_STRING:
      result.SetString(value.AsText());
      break;
    case DATATYPE_BOOLEAN:
      result.SetBool(value.AsBoolean());
      break;
    case DATATYPE_CHAR:
      result.SetChar(value.AsInt8());
      break;
    case DATATYPE_BYTE:
      // The value is read as signed and the cast restores the unsigned one: a Byte of 200 is read
      // as -56 and becomes 200 again. Word and DWord work the same way.
      result.SetByte(static_cast<BYTE>(value.AsInt8()));
      break;
    case DATATYPE_SHORT:
      result.SetShort(value.AsInt16());
      break;
    case DATATYPE_WORD:
      result.SetWord(static_cast<WORD>(value.AsInt16()));
      break;
    case DATATYPE_LONG:
      result.SetLong(value.AsInt32());
      break;
    case DATATYPE_DWORD:
      result.SetDWord(static_cast<DWORD>(value.AsInt32()));
      break;
    case DATATYPE_FLOAT:
      result.SetFloat(value.AsFloat());
      break;
    default:
      result.SetDouble(value.AsDouble());
      break;
  }
  // The cast selects CValue's own assignment, so out must really be a CValue, as the one in
  // Evaluate is.
  static_cast<CValue&>(out) = result;
  return true;
}

}  // namespace nx::computed

CAdvancedDerivedTag::CAdvancedDerivedTag(bool tracked)
    : CAdvancedTriggeredTag(kDerived, tracked), m_expression(std::make_unique<CExpression>(this)) {}

// The copied expression is tied to the new tag, so its operands are looked up there. Sources are
// not copied; the copy has none until it is activated.
CAdvancedDerivedTag::CAdvancedDerivedTag(const CAdvancedDerivedTag& other)
    : CAdvancedTriggeredTag(other),
      m_dataType(other.m_dataType),
      m_expression(std::make_unique<CExpression>(*other.m_expression, this)) {}

CAdvancedDerivedTag::~CAdvancedDerivedTag() = default;

DATATYPE CAdvancedDerivedTag::GetDataType() { return GetSetting(m_dataType); }
void CAdvancedDerivedTag::SetDataType(DATATYPE type) { SetSetting(m_dataType, type); }

CString CAdvancedDerivedTag::GetExpression() {
  RecordLock lock(*this);
  return m_expression->GetText();
}

void CAdvancedDerivedTag::SetExpression(const WCHAR* text) {
  {
    RecordLock lock(*this);
    if (m_expression->GetText().Compare(text) == 0) return;
  }
  // Compiled without the record lock: compiling looks the operands up in the project, whose
  // lock is taken before any record lock.
  auto expression = std::make_unique<CExpression>(this);
  expression->SetText(text);
  // The result is not tested: text that does not compile is still stored, and GetExpressionError
  // then gives its error.
  expression->Compile();
  RecordLock lock(*this);
  m_expression = std::move(expression);
  SetModified(true);
}

CString CAdvancedDerivedTag::GetExpressionError() {
  RecordLock lock(*this);
  return m_expression->GetErrorText();
}

bool CAdvancedDerivedTag::CheckSources(const CString& name, const std::vector<CString>& sources) {
  for (const CString& source : sources) {
    if (!PassesSourceCheck(source, name, true)) {
      nx::computed::LogSourceCheckFailed(name);
      return false;
    }
  }
  return true;
}

// The checks and the expression under the record lock; the sources and the trigger are
// connected after it, since connecting reaches their drivers, and attached under it again.
void CAdvancedDerivedTag::Activate() {
  CString name;
  std::vector<CString> sources;
  bool byTag = false;
  {
    RecordLock lock(*this);
    GetQualifiedName(name);
    m_expression->GetTagNames(sources);
    byTag = m_trigger.GetMode() == ComputeTrigger::kByTag;
    // Trigger items are checked with the operands but added to a copy, so that they get no holder
    // in m_sources.
    std::vector<CString> checked = sources;
    if (byTag) {
      checked.push_back(m_trigger.GetTriggerItemId());
      checked.push_back(m_trigger.GetCompleteItemId());
    }
    if (!CheckSources(name, checked)) return;
    if (!m_expression->Compile()) return nx::computed::LogExpressionNotPrepared(name, m_expression->GetErrorText());
  }
  ComputeTrigger::Holders trigger;
  if (byTag) {
    trigger = m_trigger.Connect();
    if (trigger.trigger == nullptr) return nx::computed::LogTriggerNotConnected(m_trigger.GetTriggerItemId(), name);
    if (trigger.complete == nullptr) return nx::computed::LogCompleteNotConnected(m_trigger.GetCompleteItemId(), name);
  }
  SourceHolders holders;
  for (const CString& source : sources) {
    // An item that occurs twice in the expression shares one holder.
    if (holders.count(source) != 0) continue;
    auto holder = std::make_shared<CTagValue>(source, 0, nullptr);
    holder->Connect();  // one that does not connect never has a good value
    holders[source] = std::move(holder);
  }
  RecordLock lock(*this);
  m_trigger.Attach(std::move(trigger));
  m_sources = std::move(holders);
  SetActive(true);
}

void CAdvancedDerivedTag::Deactivate() {
  // Released after the record lock, since releasing reaches the sources' drivers.
  ComputeTrigger::Holders trigger;
  SourceHolders sources;
  // Locals are destroyed in reverse order, so the lock must stay declared after both holder
  // variables.
  RecordLock lock(*this);
  SetActive(false);
  trigger = m_trigger.Detach();
  sources.swap(m_sources);
  m_refreshPending = false;
}

void CAdvancedDerivedTag::Process(DWORD milliseconds) {
  nx::computed::DeferredWriteScope writes;  // made after the record lock is released
  RecordLock lock(*this);
  // Leaves before the trigger is asked, so without client items neither the rate nor the edge is
  // looked at.
  if (!HasClientItems()) return;
  bool forced = false;
  // While a refresh waits, rate and trigger wait too. With two connected sources, a pass after the
  // first answer still returns; the one after the second computes once.
  if (m_refreshPending) {
    // A source that never connected has nothing to deliver and holds nothing back.
    for (const auto& [name, holder] : m_sources)
      if (holder->IsConnected() && holder->IsUpdated()) return;  // a source has not delivered anew yet
    m_refreshPending = false;
    forced = true;
  }
  bool complete = false;
  bool due = false;
  if (m_trigger.GetMode() == ComputeTrigger::kByRate) {
    due = m_trigger.RateReached(milliseconds);
  } else {
    complete = m_trigger.RisingEdge();
    due = complete;
  }
  if (due || forced) Evaluate();
  // Follows the evaluation on a trigger edge, even when no result came of it; a refresh alone does
  // not report completion.
  if (complete) m_trigger.WriteComplete();
}

void CAdvancedDerivedTag::Evaluate() {
  CValue result;
  // An empty expression computes nothing: it has no result to deliver.
  if (IsActive() && !m_expression->GetText().IsEmpty() && m_expression->Evaluate() &&
      nx::computed::ToVariant(m_expression->GetResult(), m_dataType, result))
    DeliverResult(result);
  else
    DeliverNoResult();
}

int CAdvancedDerivedTag::Refresh() {
  // Shared ownership keeps these holders alive if Deactivate empties m_sources before the reads
  // are asked for.
  std::vector<std::shared_ptr<CTagValue>> connected;
  {
    RecordLock lock(*this);
    // Marked before the reads are asked for, so that a read answered at once counts.
    for (const auto& [name, holder] : m_sources) {
      if (!holder->IsConnected()) continue;
      holder->SetUpdated();
      connected.push_back(holder);
    }
    m_refreshPending = true;
  }
  // Without the record lock: the project takes its own lock, which comes before any record's.
  for (const auto& holder : connected) nx::computed::Project().RefreshItem(holder.get());
  return 1;
}

bool CAdvancedDerivedTag::References(const WCHAR* itemId) {
  std::vector<CString> sources;
  Lock();
  m_expression->GetTagNames(sources);
  Unlock();
  return SourcesReference(sources, itemId);
}

// Serves the expression while it evaluates; takes no lock of its own and relies on the one Process
// holds. False means the operand has no usable value.
bool CAdvancedDerivedTag::GetVariableValue(const WCHAR* name, CExpressionValue& value) {
  auto found = m_sources.find(CString(name));
  if (found == m_sources.end()) return false;
  CValue read;
  WORD quality = 0;
  FILETIME timestamp{};
  // VT_EMPTY names no particular type, so the switch goes by the type the value arrives in.
  if (!found->second->GetValue(&read, &quality, &timestamp, VT_EMPTY)) return false;
  if ((quality & CTagValue::kQualityGood) != CTagValue::kQualityGood) return false;
  switch (read.vt) {
    case VT_I2:
      value.SetShort(read.iVal);
      return true;
    case VT_I4:
      value.SetLong(read.lVal);
      return true;
    case VT_R4:
      value.SetFloat(read.fltVal);
      return true;
    case VT_R8:
      value.SetDouble(read.dblVal);
      return true;
    case VT_BSTR:
      value.SetString(read.bstrVal);
      return true;
    case VT_BOOL:
      // VARIANT_TRUE is -1, so the test is against 0, not 1.
      value.SetBoolean(read.boolVal != 0);
      return true;
    case VT_I1:
      value.SetChar(static_cast<std::int8_t>(read.cVal));
      return true;
    case VT_UI1:
      value.SetByte(read.bVal);
      return true;
    case VT_UI2:
      value.SetWord(read.uiVal);
      return true;
    case VT_UI4:
      value.SetDWord(read.ulVal);
      return true;
    // Other types, such as dates and arrays, cannot be operands.
    default:
      return false;
  }
}
