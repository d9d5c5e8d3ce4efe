/*
 * Decides when a computed tag or element acts, either after a set time or when a trigger item goes
 * from off to on. The mode selects which half of the settings counts, and the setters and loaders
 * switch it. Connecting is const and only returns holders, so it can run without touching the
 * state that Attach and Detach change. The elapsed time and the last seen trigger state carry over
 * from pass to pass until Detach restarts them.
 */
#include "server/computed/compute_trigger.h"

#include <cstdint>

#include "common/tables/file_string.h"
#include "common/tables/record_fields.h"
#include "common/xml/xml_file.h"
#include "server/computed/deferred_writes.h"
#include "server/model/tags/tag_value_holder.h"
#include "server/model/tags/value.h"

namespace nx::computed {
namespace {

constexpr const WCHAR* kTriggerElement = u"Trigger";
constexpr const WCHAR* kByRateElement = u"ByRate";
constexpr const WCHAR* kByTagElement = u"ByTag";
constexpr const WCHAR* kTriggerTagElement = u"TriggerTag";
constexpr const WCHAR* kCompleteTagElement = u"CompleteTag";

}  // namespace

// Null means the item could not be connected; the unfinished holder is destroyed on return.
std::unique_ptr<CTagValue> ConnectHolder(const CString& itemId) {
  auto holder = std::make_unique<CTagValue>(itemId, 0, nullptr);
  if (!holder->Connect()) return nullptr;
  return holder;
}

ComputeTrigger::ComputeTrigger() = default;

// Copies settings only. Holders, elapsed time and edge state belong to the running original.
ComputeTrigger::ComputeTrigger(const ComputeTrigger& other)
    : m_mode(other.m_mode),
      m_rate(other.m_rate),
      m_triggerItemId(other.m_triggerItemId),
      m_completeItemId(other.m_completeItemId) {}

ComputeTrigger::~ComputeTrigger() = default;

// False means nothing changed, either because the rate was already in force or because it was
// refused. The mode switches only after the rate is accepted.
bool ComputeTrigger::SetRate(DWORD rate, DWORD resolution) {
  if (m_mode == kByRate && m_rate.IsEqual(rate, resolution)) return false;
  if (!m_rate.Set(rate, resolution)) return false;
  m_mode = kByRate;
  return true;
}

bool ComputeTrigger::SetTriggerItemId(const WCHAR* itemId) {
  // In rate mode even the same item ID counts as a change, because the call switches the mode.
  if (m_mode == kByTag && m_triggerItemId.Compare(itemId) == 0) return false;
  m_mode = kByTag;
  m_triggerItemId = itemId;
  return true;
}

bool ComputeTrigger::SetCompleteItemId(const WCHAR* itemId) {
  if (m_mode == kByTag && m_completeItemId.Compare(itemId) == 0) return false;
  m_mode = kByTag;
  m_completeItemId = itemId;
  return true;
}

ComputeTrigger::Holders ComputeTrigger::Connect() const {
  Holders holders;
  holders.trigger = ConnectHolder(m_triggerItemId);
  // The complete item is tried only after the trigger item connected, so callers test the trigger
  // first to name the right item in the log.
  if (holders.trigger != nullptr) holders.complete = ConnectHolder(m_completeItemId);
  return holders;
}

void ComputeTrigger::Attach(Holders holders) {
  m_trigger = std::move(holders.trigger);
  m_complete = std::move(holders.complete);
}

ComputeTrigger::Holders ComputeTrigger::Detach() {
  Holders holders{std::move(m_trigger), std::move(m_complete)};
  m_trigger.reset();
  m_complete.reset();
  m_elapsed = 0;
  // Starting as "on" means a trigger item that is already on after activation does not fire; it
  // must be seen off first.
  m_triggerState = true;
  return holders;
}

bool ComputeTrigger::RateReached(DWORD milliseconds) {
  // The sum stops at the largest 32-bit value instead of wrapping, which would make a long wait
  // look short.
  m_elapsed = milliseconds > UINT32_MAX - m_elapsed ? UINT32_MAX : m_elapsed + milliseconds;
  if (m_elapsed < m_rate.GetMilliseconds()) return false;
  // The excess is not carried over: at a rate of 100, passes of 30 fire on the fourth, at 120, and
  // the next wait starts at 0.
  m_elapsed = 0;
  return true;
}

bool ComputeTrigger::RisingEdge() {
  if (m_trigger == nullptr) return false;
  CValue value;
  WORD quality = 0;
  FILETIME timestamp{};
  if (!m_trigger->GetValue(&value, &quality, &timestamp, VT_BOOL)) return false;
  // A reading without good quality or of another type leaves the remembered state alone, so on,
  // bad, on gives no second edge, while off, bad, on gives one.
  if ((quality & CTagValue::kQualityGood) != CTagValue::kQualityGood || value.vt != VT_BOOL) return false;
  const bool on = value.boolVal != 0;
  if (!m_triggerState && on) {
    m_triggerState = true;
    return true;
  }
  if (m_triggerState && !on) m_triggerState = false;
  return false;
}

void ComputeTrigger::WriteComplete() {
  if (m_complete == nullptr) return;
  CValue done;
  done.SetBool(true);
  WriteThroughHolder(m_complete, done);
}

// The stored mode decides which fields follow. An unknown mode is thrown, as its length can't be
// known, and the mode is assigned only after its fields were read.
void ComputeTrigger::Load(CFile* file) {
  const auto mode = nx::tables::records::Read<std::int32_t>(file);
  if (mode == kByRate) {
    if (!m_rate.Load(file)) throw -1;
  } else if (mode == kByTag) {
    ReadArchiveString(file, m_triggerItemId);
    ReadArchiveString(file, m_completeItemId);
  } else {
    throw -1;
  }
  m_mode = static_cast<Mode>(mode);
}

void ComputeTrigger::Save(CFile* file) const {
  nx::tables::records::Write<std::int32_t>(file, m_mode);
  if (m_mode == kByRate) {
    m_rate.Save(file);
    return;
  }
  WriteArchiveString(file, m_triggerItemId);
  WriteArchiveString(file, m_completeItemId);
}

bool ComputeTrigger::Load(CXmlFile* xml, void* element, const WCHAR* prefix) {
  void* trigger = xml->GetElement(element, prefix, kTriggerElement, false);
  if (trigger == nullptr) return false;
  // A rate is looked for first, so it wins if both forms are present. With neither, the load fails
  // and the mode stays as it was.
  if (void* byRate = xml->GetElement(trigger, prefix, kByRateElement, false)) {
    if (!m_rate.Load(xml, byRate, prefix)) return false;
    m_mode = kByRate;
    return true;
  }
  void* byTag = xml->GetElement(trigger, prefix, kByTagElement, false);
  if (byTag == nullptr || xml->ReadElement(byTag, prefix, kTriggerTagElement, true, m_triggerItemId) == nullptr ||
      xml->ReadElement(byTag, prefix, kCompleteTagElement, true, m_completeItemId) == nullptr)
    return false;
  m_mode = kByTag;
  return true;
}

// Writes only the form for the current mode, so the settings of the other mode are not kept in the
// file.
bool ComputeTrigger::Save(CXmlFile* xml, void* element, const WCHAR* prefix) const {
  void* trigger = xml->WriteElement(element, prefix, kTriggerElement, false, CString());
  if (trigger == nullptr) return false;
  if (m_mode == kByRate) {
    void* byRate = xml->WriteElement(trigger, prefix, kByRateElement, false, CString());
    return byRate != nullptr && m_rate.Save(xml, byRate, prefix);
  }
  void* byTag = xml->WriteElement(trigger, prefix, kByTagElement, false, CString());
  return byTag != nullptr && xml->WriteElement(byTag, prefix, kTriggerTagElement, true, m_triggerItemId) != nullptr &&
         xml->WriteElement(byTag, prefix, kCompleteTagElement, true, m_completeItemId) != nullptr;
}

}  // namespace nx::computed
