/*
 * Runs a tag that collects samples from several items and delivers them together as one record.
 * Activation checks and connects the items, each pass lets the elements sample and then asks the
 * tag's own trigger whether to send, and deactivation hands the connections back. The elements and
 * the trigger are shared between these calls under the record lock. Work that reaches drivers or
 * writes to items is kept outside that lock by taking copies, or by declaring locals ahead of the
 * lock so that they are destroyed after it.
 */
#include "server/computed/complex_tag.h"

#include "server/computed/complex_record.h"
#include "server/computed/computed_messages.h"
#include "server/computed/deferred_writes.h"
#include "server/model/records/record_lock.h"
#include "server/model/tags/tag_value_holder.h"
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

// The checks under the record lock; the trigger and copies of the elements are connected
// after it, since connecting reaches the items' drivers, and attached under it again.
void CAdvancedComplexTag::Activate() {
  CString name;
  bool byTag = false;
  std::vector<std::unique_ptr<CComplexTagElement>> connecting;
  {
    RecordLock lock(*this);
    GetQualifiedName(name);
    bool passed = true;
    // Once one check fails, the rest are skipped, and the tag stays unconnected.
    for (const auto& [itemId, element] : m_elements) passed = passed && PassesSourceCheck(itemId, name, false);
    byTag = m_trigger.GetMode() == ComputeTrigger::kByTag;
    if (byTag) {
      passed = passed && PassesSourceCheck(m_trigger.GetTriggerItemId(), name, true) &&
               PassesSourceCheck(m_trigger.GetCompleteItemId(), name, true);
    }
    if (!passed) return nx::computed::LogSourceCheckFailed(name);
    for (const auto& [itemId, element] : m_elements)
      connecting.push_back(std::make_unique<CComplexTagElement>(*element));
  }
  // Both trigger items are required: on either return below, the holders connected so far are
  // released with this local and the tag is not made active.
  ComputeTrigger::Holders trigger;
  if (byTag) {
    trigger = m_trigger.Connect();
    if (trigger.trigger == nullptr) return nx::computed::LogTriggerNotConnected(m_trigger.GetTriggerItemId(), name);
    if (trigger.complete == nullptr) return nx::computed::LogCompleteNotConnected(m_trigger.GetCompleteItemId(), name);
  }
  // The result is not tested, since an element that can't connect logs it and does not keep the
  // others from running.
  for (const auto& element : connecting) element->Activate(name);
  RecordLock lock(*this);
  m_trigger.Attach(std::move(trigger));
  for (const auto& connected : connecting) {
    // The lock was open while connecting, so the elements may have been replaced meanwhile;
    // connections are handed over only to an element that still exists under that item ID.
    const auto found = m_elements.find(connected->GetItemId());
    if (connected->IsActive() && found != m_elements.end()) found->second->Attach(connected->Release());
  }
  SetActive(true);
}

void CAdvancedComplexTag::Deactivate() {
  // Released after the record lock, since releasing reaches the items' drivers.
  ComputeTrigger::Holders trigger;
  std::vector<CComplexTagElement::Connections> elements;
  RecordLock lock(*this);
  SetActive(false);
  trigger = m_trigger.Detach();
  for (const auto& [itemId, element] : m_elements) elements.push_back(element->Release());
}

void CAdvancedComplexTag::Process(DWORD milliseconds) {
  // Must stay above the lock for the same reason: its destructor runs after the lock's.
  nx::computed::DeferredWriteScope writes;  // made after the record lock is released
  RecordLock lock(*this);
  if (!HasClientItems()) return;
  // Elements go first, so a sample taken in this pass is already part of a record sent in the same
  // pass.
  for (const auto& [itemId, element] : m_elements) element->Process(milliseconds);
  if (m_trigger.GetMode() == ComputeTrigger::kByRate) {
    if (m_trigger.RateReached(milliseconds)) SendRecord();
  } else if (m_trigger.RisingEdge()) {
    SendRecord();
    // Completion is signalled only after the record has been handed to the client items.
    m_trigger.WriteComplete();
  }
}

void CAdvancedComplexTag::SendRecord() {
  std::vector<const CComplexTagElement*> elements;
  for (const auto& [itemId, element] : m_elements) elements.push_back(element.get());
  CValue record;
  const bool packed = nx::computed::ComplexRecordValue(nx::computed::PackComplexRecord(elements), record);
  // The reset must follow packing, which reads the samples. It happens even when the array could
  // not be made, so those samples are not carried into the next record.
  for (const auto& [itemId, element] : m_elements) element->Reset();
  if (packed)
    DeliverResult(record);
  else
    DeliverNoResult();
}

int CAdvancedComplexTag::Refresh() { return 0; }

bool CAdvancedComplexTag::References(const WCHAR*) { return false; }
