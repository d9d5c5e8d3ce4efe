/*
 * Keeps one item's current value, quality and time stamps under the item's own lock, between the
 * device side that reports and the group that sends. OnUpdate and OnInvalidate store what is
 * reported and set m_changed; the group's passes take that flag through TakeForPass or
 * TakeInitialForPass and copy the state into a change entry, or learn that queued samples are to
 * be read with PopSample. Values are stored in the type they were reported in and converted to the
 * requested type when they are read. Methods whose names end in Locked, as well as Invalidate and
 * CopyForClient, rely on their caller holding m_lock.
 */
#include "server/opc/groups/opc_item.h"

#include <algorithm>
#include <new>
#include <utility>

#include "platform/win/clock.h"
#include "server/opc/convert_variant.h"
#include "server/opc/groups/deadband.h"
#include "server/opc/groups/opc_group.h"
#include "server/opc/groups/slot_pool.h"
#include "server/opc/groups/update_stamp.h"
#include "server/opc/server_module.h"

namespace nx::opc {
namespace {

// Now, or the time the reporter gave.
FILETIME TimeOrNow(const FILETIME* time) {
  if (time != nullptr) return *time;
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  return now;
}

// One 100-ns tick before now: an item's time stamps before its first report.
FILETIME JustBeforeNow() {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  // The two halves are joined before subtracting so that the borrow crosses them: high 5, low 0
  // becomes high 4, low 0xFFFFFFFF.
  const ULONGLONG ticks = ((ULONGLONG{now.dwHighDateTime} << 32) | now.dwLowDateTime) - 1;
  return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

// Four cache lines: the item's two hot ones and its cold fields (see the fields in the header,
// whose order keeps the lock and the value cache on the second line).
static_assert(sizeof(COpcItem) == 4 * kOpcItemCacheLine);

// Never destroyed: an item may go after the program's static objects.
SlotPool& ItemSlots() {
  static SlotPool* const pool = new SlotPool(sizeof(COpcItem));
  return *pool;
}

}  // namespace

void* COpcItem::operator new(std::size_t size, std::align_val_t alignment) {
  // The slots have one fixed size and alignment, so a request that does not fit them is refused
  // instead of being given a wrong slot.
  if (size != ItemSlots().SlotSize() || static_cast<std::size_t>(alignment) > SlotPool::kSlotAlignment)
    throw std::bad_alloc();
  return ItemSlots().Take();
}

void COpcItem::operator delete(void* item, std::align_val_t) noexcept { ItemSlots().Give(item); }

// m_lastChange is copied from m_lastUpdate, so m_lastUpdate must stay declared before it: members
// are initialized in declaration order, not in the order of this list.
COpcItem::COpcItem(COpcGroup* group)
    : m_lastUpdate(JustBeforeNow()),
      m_lastChange(m_lastUpdate),
      m_group(group),
      m_deadband(group != nullptr ? group->GetDeadband() : 0) {
  m_hasDeadband = m_deadband != 0;
  NoteItemMade();
}

// Copies the configuration and the quality, but no value, time stamps, sampling rate or sample
// buffer. The delegated constructor has finished with the group before the source's lock is taken,
// and the deadband it took from the group is then replaced by the source's.
COpcItem::COpcItem(COpcGroup* group, const COpcItem& source) : COpcItem(group) {
  std::lock_guard lock(source.m_lock);
  m_itemId = source.m_itemId;
  m_accessPath = source.m_accessPath;
  m_requestedType = source.m_requestedType;
  m_canonicalType = source.m_canonicalType;
  m_converts = source.m_converts;
  m_accessRights = source.m_accessRights;
  m_clientHandle = source.m_clientHandle;
  m_quality = source.m_quality;
  m_deadband = source.m_deadband;
  m_hasDeadband = source.m_hasDeadband;
  m_ownDeadband = source.m_ownDeadband;
  m_active = source.m_active.load();
}

COpcItem::~COpcItem() {
  VariantClear(&m_value);
  VariantClear(&m_latest);
}

bool COpcItem::GroupActive() const { return m_group != nullptr && m_group->IsActive(); }

void COpcItem::OnUpdate(const VARIANT& value, const WORD* quality, const FILETIME* timestamp) {
  // The line the lock shares with the value cache was last written by the group's pass on
  // another processor: it is asked for first, so that the wait for it overlaps the work
  // before the lock.
  PrefetchChangeLine();
  if (value.vt == VT_UNKNOWN) return;
  // The stamp is settled before m_lock is taken, which keeps that work out of the locked section.
  const FILETIME time = timestamp != nullptr ? *timestamp : StampOfUpdate(*this, value, quality);
  bool wake = false;
  {
    std::lock_guard lock(m_lock);
    // Without a group there is no active check and no deadband: each report replaces the value and
    // counts as a change.
    if (m_group == nullptr) {
      VariantCopy(&m_value, &value);
      m_changed = true;
      Invalidate(quality != nullptr ? *quality : kQualityGood, time);
      return;
    }
    // An inactive item drops reports unless a device read has activated it. While that read is
    // pending, each report counts as a change, even one with the same value and quality.
    if (!m_active && !m_deviceRead) return;
    const WORD q = quality != nullptr ? *quality : kQualityGood;
    // The flag is stored once, plainly: the lock orders it for the passes that take it, and
    // a pass that reads it without the lock only looks whether to take the lock.
    bool changed = m_deviceRead;
    if (q != m_quality) {
      m_quality = q;
      m_lastChange = time;
      changed = true;
    }
    const double deadband = m_hasDeadband ? m_deadband : 0;
    // The comparison is with the last accepted value, not the last reported one, so small steps
    // add up. With a band worth 5 units, the reports 100, 103, 106 store 100 and then 106.
    if (ExceedsDeadband(value, m_value, deadband, GetEngineeringLow(), GetEngineeringHigh())) {
      VariantCopy(&m_value, &value);
      m_lastChange = time;
      changed = true;
    }
    // Moves on with each accepted report, while m_lastChange stays put when neither quality nor
    // value changed.
    m_lastUpdate = time;
    // Keeps the value the deadband may have held back, for unfiltered reads in ReadValue.
    if (m_hasDeadband) VariantCopy(&m_latest, &value);
    if (m_buffered && m_samples->Add(&value, q, time, deadband, GetEngineeringLow(), GetEngineeringHigh()))
      changed = true;
    if (changed) m_changed.store(true, std::memory_order_relaxed);
    // m_initialPending makes this happen once: further reports before the first delivery do not
    // signal again.
    if (!m_initialDelivered.load(std::memory_order_relaxed) && !m_initialPending) {
      m_initialPending = true;
      wake = true;
    }
  }
  // Signalled after the lock is released, so the woken thread does not run straight into it.
  // m_group is not null here, because the branch without a group has returned.
  if (wake) m_group->SignalDataChanged();
}

void COpcItem::OnWriteComplete(int result, DWORD transaction) {
  if (m_group != nullptr) m_group->OnItemWriteComplete(transaction, ServerHandle(), result != 0);
}

// Changes the quality and leaves the stored value as it is; a sample buffer gets an entry without
// a value.
void COpcItem::OnInvalidate(WORD quality, const FILETIME* timestamp) {
  const FILETIME time = TimeOrNow(timestamp);
  std::lock_guard lock(m_lock);
  if (m_group != nullptr && !m_active && !m_deviceRead) return;
  Invalidate(quality, time);
  if (m_buffered && m_samples->Add(nullptr, quality, time, m_deadband, GetEngineeringLow(), GetEngineeringHigh()))
    m_changed = true;
}

// The caller holds m_lock. A repeated quality moves only the update time. On an inactive item of a
// group, a new quality is stored without marking a change.
void COpcItem::Invalidate(WORD quality, const FILETIME& time) {
  if (quality != m_quality) {
    m_quality = quality;
    m_lastChange = time;
    if (m_active || m_deviceRead || m_group == nullptr) m_changed = true;
  }
  m_lastUpdate = time;
}

// Returns true when the state was already as asked. The flag is switched before the services are
// called, so that reports arriving during an activation pass the check in OnUpdate, and no item
// lock is held across that call. A refusal puts the old state back.
bool COpcItem::SetActive(bool active, bool setOutOfService) {
  const bool previous = m_active.exchange(active);
  if (previous == active) return true;
  bool accepted = true;
  // In an inactive group only the flag is recorded; the services are not called.
  if (GroupActive() || m_group == nullptr) {
    accepted = SUCCEEDED(GetServerServices()->ActivateItem(this, active));
    if (!accepted) m_active = previous;
  }
  // Tests the flag as it is after a possible rollback: an item whose deactivation was refused is
  // still active and keeps its quality and its pending change.
  if (!m_active && setOutOfService) {
    std::lock_guard lock(m_lock);
    m_quality = kQualityOutOfService;
    m_changed = false;
  }
  return accepted;
}

bool COpcItem::ActivateForDeviceRead() {
  {
    std::lock_guard lock(m_lock);
    if (m_deviceRead) return true;
    // A zero stamp is older than the start of any read, so IsFresh with a maxAge of 0 fails until
    // something new is reported.
    m_lastUpdate = FILETIME{};
  }
  const bool activated = SUCCEEDED(GetServerServices()->ActivateItem(this, true));
  std::lock_guard lock(m_lock);
  m_deviceRead = activated;
  return activated;
}

// Reads and clears the mark under one lock, so two callers cannot both get true for the same
// activation.
bool COpcItem::TakeDeviceReadActivation() {
  std::lock_guard lock(m_lock);
  const bool activated = m_deviceRead;
  m_deviceRead = false;
  return activated;
}

// 0xFFFFFFFF accepts a value of any age. Otherwise maxAge is in milliseconds, 10000 ticks each:
// 500 accepts an update up to 5,000,000 ticks before `since`. The product is formed in 64 bits,
// and the min stops the subtraction from wrapping below zero.
bool COpcItem::IsFresh(const FILETIME& since, DWORD maxAge) {
  if (maxAge == 0xFFFFFFFF) return true;
  const auto ticks = [](const FILETIME& t) { return (ULONGLONG{t.dwHighDateTime} << 32) | t.dwLowDateTime; };
  std::lock_guard lock(m_lock);
  const ULONGLONG lastUpdate = ticks(m_lastUpdate);
  if (maxAge > 0) return ticks(since) - std::min<ULONGLONG>(ticks(since), ULONGLONG{maxAge} * 10000) <= lastUpdate;
  if (ticks(since) > lastUpdate) return false;
  // With a maxAge of 0, success also counts as the first delivery, so TakeInitialForPass will not
  // send the value again.
  m_initialDelivered = true;
  return true;
}

// Has no active check, unlike OnInvalidate, so inactive items take the bad quality too.
void COpcItem::InvalidateBad() {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  std::lock_guard lock(m_lock);
  Invalidate(kQualityBad, now);
}

void COpcItem::SetDeadband(double fraction, bool own) {
  std::lock_guard lock(m_lock);
  m_deadband = fraction;
  m_hasDeadband = fraction != 0;
  m_ownDeadband = own;
}

double COpcItem::GetDeadband() const {
  std::lock_guard lock(m_lock);
  return m_deadband;
}

bool COpcItem::HasOwnDeadband() const {
  std::lock_guard lock(m_lock);
  return m_ownDeadband;
}

// Zero turns sampling off. Any other rate sets m_firstSample, which lets the next change out
// without waiting for an interval to pass.
void COpcItem::SetSamplingRate(DWORD milliseconds) {
  std::lock_guard lock(m_lock);
  m_samplingRate = milliseconds;
  m_sampled = milliseconds != 0;
  if (m_samples) m_samples->SetSamplingRate(milliseconds);
  if (milliseconds != 0) m_firstSample = true;
}

DWORD COpcItem::GetSamplingRate() const {
  std::lock_guard lock(m_lock);
  return m_samplingRate;
}

// Enabling twice keeps the queued samples; disabling discards them. m_buffered must follow
// m_samples, since other methods dereference the pointer on the strength of that flag.
void COpcItem::EnableSampleBuffer(bool enable) {
  std::lock_guard lock(m_lock);
  if (!enable) {
    m_samples.reset();
  } else if (!m_samples) {
    m_samples = std::make_unique<SampleBuffer>(m_samplingRate);
  }
  m_buffered = m_samples != nullptr;
}

bool COpcItem::HasSampleBuffer() const {
  std::lock_guard lock(m_lock);
  return m_samples != nullptr;
}

std::size_t COpcItem::QueuedSampleCount() const {
  std::lock_guard lock(m_lock);
  return m_samples ? m_samples->Count() : 0;
}

// Fails with E_UNEXPECTED without a buffer and with E_FAIL when nothing is queued. A sample
// without a value leaves `value` untouched and succeeds. The sample is off the queue before it is
// converted, so a failed conversion consumes it too.
HRESULT COpcItem::PopSample(VARIANT& value, WORD& quality, FILETIME& time) {
  const ConversionRules rules = ReadConversionRules();
  std::lock_guard lock(m_lock);
  if (!m_samples) return E_UNEXPECTED;
  VARIANT sample{};
  if (!m_samples->Pop(sample, quality, time)) return E_FAIL;
  const HRESULT result = sample.vt == VT_EMPTY ? S_OK : CopyForClient(value, sample, rules);
  VariantClear(&sample);
  return SUCCEEDED(result) ? S_OK : result;
}

bool COpcItem::TakeSampleOverflow() {
  std::lock_guard lock(m_lock);
  return m_samples && m_samples->TakeOverflow();
}

// The caller holds m_lock. An unbuffered item sampled more slowly than the group updates is held
// back with m_changed still set: at an update rate of 100 and a sampling rate of 1000, a change
// taken at tick 5000 blocks the next until 6000. The unsigned difference stays right when the tick
// count wraps.
bool COpcItem::TakeChangedLocked(DWORD updateRate) {
  if (!m_changed) return false;
  if (m_sampled && !m_buffered && m_samplingRate > updateRate) {
    const DWORD now = GetTickCount();
    if (!m_firstSample && now - m_lastSampleTick < m_samplingRate) return false;
    m_firstSample = false;
    m_lastSampleTick = now;
  }
  // Under the lock, as in OnUpdate.
  m_changed.store(false, std::memory_order_relaxed);
  m_initialDelivered.store(true, std::memory_order_release);
  return true;
}

COpcItem::PassRead COpcItem::TakeForPass(bool all, const ConversionRules& rules, ChangeEntry& entry) {
  // An unchanged item waits for the next pass without its lock being taken: a change that is
  // being made meanwhile goes out then.
  if (!m_active || (!all && !m_changed.load(std::memory_order_relaxed))) return PassRead::kNothing;
  const DWORD updateRate = m_group != nullptr ? m_group->GetRevisedUpdateRate() : 0;
  std::lock_guard lock(m_lock);
  // TakeChangedLocked stands before `all` so that a full pass clears the flag as well; the other
  // way round, the same change would go out again in the next pass. A "not connected" item keeps
  // its flag.
  if (m_quality == kQualityNotConnected || (!TakeChangedLocked(updateRate) && !all)) return PassRead::kNothing;
  return ReadForPassLocked(rules, entry);
}

COpcItem::PassRead COpcItem::TakeInitialForPass(const ConversionRules& rules, ChangeEntry& entry) {
  if (m_initialDelivered) return PassRead::kNothing;
  std::lock_guard lock(m_lock);
  // Checked again under the lock, because the first value may have been delivered since the look
  // without it.
  if (m_initialDelivered || !m_initialPending) return PassRead::kNothing;
  const bool changed = m_changed.load();
  m_initialDelivered = true;
  m_changed = false;
  return changed ? ReadForPassLocked(rules, entry) : PassRead::kNothing;
}

COpcItem::PassRead COpcItem::ReadForPassLocked(const ConversionRules& rules, ChangeEntry& entry) {
  // Queued samples go first; the entry is left unfilled and the caller reads the queue instead.
  if (m_buffered && m_samples->Count() > 0) return PassRead::kSamples;
  entry.clientHandle = m_clientHandle;
  entry.serverHandle = ServerHandle();
  entry.updateTime = m_lastUpdate;
  entry.changeTime = m_lastChange;
  // As GetValue: an item without a value reports quality bad from now on.
  if (m_value.vt == VT_EMPTY) m_quality = kQualityBad;
  const bool produced = m_value.vt == VT_EMPTY || SUCCEEDED(CopyForClient(entry.value, m_value, rules));
  // A failed conversion makes only this entry bad; the item's own quality stays, so a client type
  // that cannot be met does not alter the stored state.
  entry.quality = produced ? m_quality : kQualityBad;
  return PassRead::kCurrent;
}

HRESULT COpcItem::GetValue(VARIANT& value, bool filtered, FILETIME* lastUpdate, FILETIME* lastChange) {
  return ReadValue(value, filtered, lastUpdate, lastChange, true);
}

// Differs from GetValue in that reading an item without a value does not turn its quality bad.
HRESULT COpcItem::PeekValue(VARIANT& value, bool filtered) {
  return ReadValue(value, filtered, nullptr, nullptr, false);
}

// The time stamps are written even when there is no value or its conversion fails. An empty source
// returns S_OK and leaves `value` untouched, so the caller has to initialize it.
HRESULT COpcItem::ReadValue(VARIANT& value, bool filtered, FILETIME* lastUpdate, FILETIME* lastChange,
                            bool markEmptyBad) {
  const ConversionRules rules = ReadConversionRules();
  std::lock_guard lock(m_lock);
  if (lastUpdate != nullptr) *lastUpdate = m_lastUpdate;
  if (lastChange != nullptr) *lastChange = m_lastChange;
  const VARIANT& source = !filtered && m_hasDeadband ? m_latest : m_value;
  if (source.vt == VT_EMPTY) {
    if (markEmptyBad) m_quality = kQualityBad;
    return S_OK;
  }
  return CopyForClient(value, source, rules);
}

// The locale is 0 without a group or when the compliance option is off. The passes take the rules
// as an argument, so one reading can serve many items.
COpcItem::ConversionRules COpcItem::GroupConversionRules(const COpcGroup* group) {
  const COpcComplianceSettings& compliance = GetOpcComplianceSettings();
  const bool respectLocale = compliance.Get(ComplianceOption::kRespectClientLanguageId);
  return ConversionRules{respectLocale && group != nullptr ? group->GetLocale() : 0,
                         compliance.Get(ComplianceOption::kDataTypeHandling205A)};
}

// Converts only if a type was requested, it differs from the stored one and m_converts is set;
// otherwise the value is copied in its stored type.
HRESULT COpcItem::CopyForClient(VARIANT& value, const VARIANT& source, const ConversionRules& rules) const {
  if (source.vt != m_requestedType && m_requestedType != VT_EMPTY && m_converts)
    return ConvertVariant(&value, &source, rules.lcid, 0, m_requestedType, rules.arrayRules);
  return VariantCopy(&value, &source);
}

WORD COpcItem::GetQuality() const {
  std::lock_guard lock(m_lock);
  return m_quality;
}

// The access path "Line1" and the item ID "Speed" give "Line1.Speed"; without a path the ID stands
// alone.
std::u16string COpcItem::GetFullItemId() const {
  return m_accessPath.empty() ? m_itemId : m_accessPath + u"." + m_itemId;
}

VARTYPE COpcItem::GetRequestedType() const {
  std::lock_guard lock(m_lock);
  return m_requestedType;
}

// Takes effect at the next read, without a new report, because the stored value is not converted
// in place.
void COpcItem::SetRequestedType(VARTYPE type) {
  std::lock_guard lock(m_lock);
  m_requestedType = type;
}

VARTYPE COpcItem::GetCanonicalType() const {
  std::lock_guard lock(m_lock);
  return m_canonicalType;
}

void COpcItem::SetCanonicalType(VARTYPE type) {
  std::lock_guard lock(m_lock);
  m_canonicalType = type;
}

OPCHANDLE COpcItem::GetClientHandle() const {
  std::lock_guard lock(m_lock);
  return m_clientHandle;
}

void COpcItem::SetClientHandle(OPCHANDLE handle) {
  std::lock_guard lock(m_lock);
  m_clientHandle = handle;
}

bool COpcItem::Converts() const {
  std::lock_guard lock(m_lock);
  return m_converts;
}

void COpcItem::SetConverts(bool converts) {
  std::lock_guard lock(m_lock);
  m_converts = converts;
}

}  // namespace nx::opc
