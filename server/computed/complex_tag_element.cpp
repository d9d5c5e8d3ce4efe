/*
 * Samples one item when its own trigger fires and holds the result until the owning tag has packed
 * it. Connections are made on a copy of the element, taken out with Release and given to the real
 * one with Attach, so the slow part needs no lock. Between records the sample is overwritten by
 * each new one, which means a record carries just the latest. The load and save pairs cover
 * configuration only, not the sample.
 */
#include "server/computed/complex_tag_element.h"

#include <cstdint>

#include "common/tables/file_string.h"
#include "common/tables/record_fields.h"
#include "common/xml/xml_file.h"
#include "platform/win/time.h"
#include "server/computed/computed_messages.h"
#include "server/model/tags/tag_value_holder.h"

using nx::computed::ComputeTrigger;

namespace {

constexpr const WCHAR* kTagElement = u"Tag";

FILETIME Now() {
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  return now;
}

}  // namespace

CComplexTagElement::CComplexTagElement(const WCHAR* itemId) : m_itemId(itemId), m_timestamp(Now()) {}

// Connections and the active flag are not copied: a copy starts inactive and has to connect for
// itself.
CComplexTagElement::CComplexTagElement(const CComplexTagElement& other)
    : m_itemId(other.m_itemId), m_trigger(other.m_trigger), m_timestamp(Now()) {}

CComplexTagElement::~CComplexTagElement() = default;

// The active flag is set only at the end, so after a failure IsActive stays false on a fresh copy,
// and the holders already made go when that copy is destroyed.
bool CComplexTagElement::Activate(const CString& tagName) {
  m_source = nx::computed::ConnectHolder(m_itemId);
  if (m_source == nullptr) {
    nx::computed::LogElementNotConnected(m_itemId, tagName);
    return false;
  }
  // An element sampled by rate needs no more than its source.
  if (m_trigger.GetMode() == ComputeTrigger::kByTag) {
    ComputeTrigger::Holders trigger = m_trigger.Connect();
    if (trigger.trigger == nullptr) {
      nx::computed::LogElementTriggerNotConnected(m_trigger.GetTriggerItemId(), m_itemId, tagName);
      return false;
    }
    if (trigger.complete == nullptr) {
      nx::computed::LogElementCompleteNotConnected(m_trigger.GetCompleteItemId(), m_itemId, tagName);
      return false;
    }
    m_trigger.Attach(std::move(trigger));
  }
  m_active = true;
  return true;
}

void CComplexTagElement::Attach(Connections connections) {
  m_source = std::move(connections.source);
  m_trigger.Attach(std::move(connections.trigger));
  m_active = true;
}

CComplexTagElement::Connections CComplexTagElement::Release() {
  m_active = false;
  Connections connections;
  // Detaching also restarts the trigger's elapsed time and edge detection, so a later activation
  // starts afresh.
  connections.trigger = m_trigger.Detach();
  connections.source = std::move(m_source);
  return connections;
}

void CComplexTagElement::Process(DWORD milliseconds) {
  if (m_trigger.GetMode() == ComputeTrigger::kByRate) {
    if (m_trigger.RateReached(milliseconds)) Sample();
    return;
  }
  if (!m_trigger.RisingEdge()) return;
  // The sample is stored before the complete item is written, so the signal follows the reading.
  Sample();
  m_trigger.WriteComplete();
}

void CComplexTagElement::Sample() {
  // With no source, or when reading fails, the sample falls back to 0.0 with quality 0 rather than
  // keeping an old value that would look current.
  if (m_source == nullptr || !m_source->GetValue(&m_value, &m_quality, &m_timestamp, VT_EMPTY)) Reset();
}

void CComplexTagElement::Store(const VARIANT& value, WORD quality, const FILETIME& timestamp) {
  m_value = value;
  m_quality = quality;
  m_timestamp = timestamp;
}

void CComplexTagElement::Reset() {
  m_value.Clear();
  m_value.SetDouble(0.0);
  m_quality = 0;
  m_timestamp = Now();
}

void CComplexTagElement::Load(CFile* file) {
  ReadArchiveString(file, m_itemId);
  CString unused;
  // The string and the number after it are read and discarded; they must still be consumed, or the
  // trigger would be read from the wrong position.
  ReadArchiveString(file, unused);
  nx::tables::records::Read<std::uint16_t>(file);
  m_trigger.Load(file);
}

void CComplexTagElement::Save(CFile* file) const {
  WriteArchiveString(file, m_itemId);
  WriteArchiveString(file, CString());
  nx::tables::records::Write<std::uint16_t>(file, 0);
  m_trigger.Save(file);
}

bool CComplexTagElement::Load(CXmlFile* xml, void* element, const WCHAR* prefix) {
  return xml->ReadElement(element, prefix, kTagElement, true, m_itemId) != nullptr &&
         m_trigger.Load(xml, element, prefix);
}

bool CComplexTagElement::Save(CXmlFile* xml, void* element, const WCHAR* prefix) const {
  return xml->WriteElement(element, prefix, kTagElement, true, m_itemId) != nullptr &&
         m_trigger.Save(xml, element, prefix);
}
