#include "server/computed/complex_tag.h"

#include "server/computed/complex_record.h"
#include "server/computed/computed_messages.h"
#include "server/computed/deferred_writes.h"
#include "server/model/records/record_lock.h"
#include "server/model/tags/value.h"

using nx::computed::ComputeTrigger;
using nx::model::RecordLock;

CAdvancedComplexTag::CAdvancedComplexTag(bool tracked) : CAdvancedTriggeredTag(kComplex, tracked) {}

CAdvancedComplexTag::CAdvancedComplexTag(const CAdvancedComplexTag& other) : CAdvancedTriggeredTag(other) {
  for (const auto& [itemId, element] : other.m_elements)
    m_elements[itemId] = std::make_unique<CComplexTagElement>(*element);
}

CAdvancedComplexTag::~CAdvancedComplexTag() = default;

void CAdvancedComplexTag::GetElements(Elements& elements) {
  RecordLock lock(*this);
  elements.clear();
  for (const auto& [itemId, element] : m_elements) elements[itemId] = std::make_unique<CComplexTagElement>(*element);
}

void CAdvancedComplexTag::GetElementNames(std::vector<CString>& names) {
  RecordLock lock(*this);
  names.clear();
  for (const auto& [itemId, element] : m_elements) names.push_back(itemId);
}

void CAdvancedComplexTag::SetElements(const Elements& elements) {
  RecordLock lock(*this);
  m_elements.clear();
  for (const auto& [key, element] : elements)
    m_elements[element->GetItemId()] = std::make_unique<CComplexTagElement>(*element);
  SetModified(true);
}

void CAdvancedComplexTag::Activate() {
  RecordLock lock(*this);
  CString name;
  GetQualifiedName(name);
  bool passed = true;
  for (const auto& [itemId, element] : m_elements) passed = passed && PassesSourceCheck(itemId, name, false);
  const bool byTag = m_trigger.GetMode() == ComputeTrigger::kByTag;
  if (byTag) {
    passed = passed && PassesSourceCheck(m_trigger.GetTriggerItemId(), name, true) &&
             PassesSourceCheck(m_trigger.GetCompleteItemId(), name, true);
  }
  if (!passed) return nx::computed::LogSourceCheckFailed(name);
  if (byTag && !m_trigger.ConnectTrigger())
    return nx::computed::LogTriggerNotConnected(m_trigger.GetTriggerItemId(), name);
  if (byTag && !m_trigger.ConnectComplete())
    return nx::computed::LogCompleteNotConnected(m_trigger.GetCompleteItemId(), name);
  for (const auto& [itemId, element] : m_elements) element->Activate(name);
  SetActive(true);
}

void CAdvancedComplexTag::Deactivate() {
  RecordLock lock(*this);
  SetActive(false);
  m_trigger.Disconnect();
  for (const auto& [itemId, element] : m_elements) element->Deactivate();
}

void CAdvancedComplexTag::Process(DWORD milliseconds) {
  nx::computed::DeferredWriteScope writes;  // made after the record lock is released
  RecordLock lock(*this);
  if (!HasClientItems()) return;
  for (const auto& [itemId, element] : m_elements) element->Process(milliseconds);
  if (m_trigger.GetMode() == ComputeTrigger::kByRate) {
    if (m_trigger.RateReached(milliseconds)) SendRecord();
  } else if (m_trigger.RisingEdge()) {
    SendRecord();
    m_trigger.WriteComplete();
  }
}

void CAdvancedComplexTag::SendRecord() {
  std::vector<const CComplexTagElement*> elements;
  for (const auto& [itemId, element] : m_elements) elements.push_back(element.get());
  CValue record;
  const bool packed = nx::computed::ComplexRecordValue(nx::computed::PackComplexRecord(elements), record);
  for (const auto& [itemId, element] : m_elements) element->Reset();
  if (packed)
    DeliverResult(record);
  else
    DeliverNoResult();
}

int CAdvancedComplexTag::Refresh() { return 0; }

bool CAdvancedComplexTag::References(const WCHAR*) { return false; }
