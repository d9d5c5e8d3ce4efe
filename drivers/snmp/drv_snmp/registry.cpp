/*
 * Keeps what the tags of a device share and works out the values they read from an object's
 * history. RegisterTag finds or creates the shared object or analyst, counts the tag on it and
 * gives the tag's record the matching block key; UnregisterTag takes the count back, and
 * ForgetUnused later erases objects whose count has fallen to zero. Received values enter newest
 * first through StoreInstanceSample, and GetDerivedValue reads them back. RegisterTag,
 * UnregisterTag and ForgetUnused take the registry lock themselves; the remaining methods take
 * none and rely on their caller for it.
 */
#include "drivers/snmp/drv_snmp/registry.h"

#include <algorithm>

#include "common/contract/device.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/snmp/drv_snmp/settings.h"
#include "drivers/snmp/drv_snmp/tag_info.h"
#include "drivers/vallib_3/scan/scan_tag.h"

namespace nx::snmp {

// The previous tick stays 0 until the second stamp, which GetDerivedValue takes to mean that there
// is no interval yet.
void CSnmpMonitoredObject::StampSample(DWORD now) {
  m_previousTick = m_newestTick;
  m_newestTick = now;
}

// Instances count from 1, so 0 is ignored and instance n sits at index n - 1. Both lists grow as
// far as needed: storing instance 3 first also creates empty histories for 1 and 2.
void CSnmpMonitoredObject::StoreInstanceSample(std::uint32_t instance, const CVariantValue& value) {
  if (instance < 1) return;
  while (m_samples.size() < instance) m_samples.emplace_back();
  while (m_depths.size() < instance) m_depths.push_back(2);
  std::deque<CVariantValue>& samples = m_samples[instance - 1];
  samples.push_front(value);
  while (samples.size() > m_depths[instance - 1]) samples.pop_back();
}

void CSnmpMonitoredObject::TrimInstances(std::uint32_t instances) {
  if (m_samples.size() > instances) m_samples.resize(instances);
  // One depth entry stays even after a walk without rows, so instance 1 keeps the depth its tags
  // raised.
  if (m_depths.size() > instances) m_depths.resize(std::max<std::uint32_t>(instances, 1));
}

void CSnmpMonitoredObject::RaiseInstanceDepth(std::uint32_t instance, std::uint32_t points) {
  if (instance < 1) return;
  while (m_depths.size() < instance) m_depths.push_back(2);
  // A depth only grows, because tags with different windows share the history: windows of 5 and 10
  // points keep 10 samples.
  m_depths[instance - 1] = std::max(m_depths[instance - 1], points);
}

std::uint32_t CSnmpMonitoredObject::Depth(std::uint32_t instance) const {
  return instance >= 1 && instance <= m_depths.size() ? m_depths[instance - 1] : 0;
}

void CSnmpMonitoredObject::AddRequestedInstance(std::uint32_t instance) {
  // One entry per tag, duplicates included: adding 3 to {1, 3} gives {1, 3, 3}, so releasing one
  // of the two tags still leaves 3 as the highest.
  m_requested.insert(std::upper_bound(m_requested.begin(), m_requested.end(), instance), instance);
}

void CSnmpMonitoredObject::RemoveRequestedInstance(std::uint32_t instance) {
  const auto found = std::find(m_requested.begin(), m_requested.end(), instance);
  if (found != m_requested.end()) m_requested.erase(found);
}

// The value is cleared first, so a false result leaves it empty. Tags other than instance tags
// read the history of instance 1.
bool CSnmpMonitoredObject::GetDerivedValue(const CSnmpTagInfo& info, CVariantValue& value) const {
  value.Clear();
  std::uint32_t instance = 1;
  if (info.kind == TagKind::Instance) {
    instance = info.instanceNumber;
    if (instance < 1 || instance > m_samples.size()) return false;
  } else if (m_samples.empty()) {
    return false;
  }
  const std::deque<CVariantValue>& samples = m_samples[instance - 1];
  switch (info.suffixKind) {
    case kDerivedNone:
      if (samples.empty()) return false;
      value.Copy(samples[0]);
      return true;
    case kDerivedPreviousValue:
      if (samples.size() < 2) return false;
      value.Copy(samples[1]);
      return true;
    case kDerivedDeltaTime:
      value.vt = VT_UI4;
      // Whole seconds, rounded down: ticks 1000 and 3500 give 2. The unsigned subtraction stays
      // right when the tick counter wraps between the two stamps.
      value.ulVal = m_previousTick == 0 ? 0 : static_cast<DWORD>(m_newestTick - m_previousTick) / 1000;
      return true;
    case kDerivedMovingAverage: {
      const std::uint32_t points = info.averagePoints;
      if (points < 2 || Depth(instance) < 2 || samples.empty()) return false;
      // Until the window has filled, the mean covers what is there: 5 points with samples 10, 20
      // and 60 give 30.
      const std::size_t used = std::min<std::size_t>(points, samples.size());
      double sum = 0;
      for (std::size_t i = 0; i < used; ++i) sum += samples[i].GetDouble();
      value.vt = VT_R8;
      value.dblVal = sum / static_cast<double>(used);
      return true;
    }
    default:
      return false;
  }
}

void CSnmpObjectRegistry::RegisterTag(CScanTag& record, CSnmpTagInfo& info) {
  // The settings first: their lock ranks above the registry's.
  const int ports = info.kind == TagKind::Analyst ? SettingsOf(record.device).networkAnalystNumPorts : 0;
  const int deviceNumber = record.device != nullptr ? record.device->GetDriverNum() : 0;
  auto lock = Hold();
  std::uint32_t blockId = 0;
  if (info.kind == TagKind::Analyst) {
    // The slot is null for a new device and also after UnregisterTag destroyed the analyst; either
    // way a new one is made, with a new id.
    std::unique_ptr<CNetworkAnalyst>& analyst = m_analysts[record.device];
    if (analyst == nullptr) {
      analyst = std::make_unique<CNetworkAnalyst>(m_nextId++);
      analyst->SetPortCount(ports);
    }
    ++analyst->TagCount();
    analyst->SetWindow(static_cast<int>(info.averagePoints));
    info.analyst = analyst.get();
    blockId = analyst->Id();
  } else if (info.kind == TagKind::Object || info.kind == TagKind::Trap || info.kind == TagKind::Instance) {
    Oid key(info.oid.begin(), info.oid.begin() + info.oidLength);
    const bool trap = info.kind == TagKind::Trap;
    // The generic trap number becomes the last arc of the key, so traps of one OID that differ in
    // it get separate objects. FindTrapObject needs a key built the same way.
    if (trap && info.trapVersion == 0 && !info.trapSuffixMarker && key.size() < kMaxOidLength) {
      key.push_back(static_cast<std::uint32_t>(info.genericTrap));
    }
    // The trap flag in the key keeps a polled object and a trap with the same OID apart.
    std::unique_ptr<CSnmpMonitoredObject>& object = m_objects[record.device][ObjectKey(key, trap)];
    // Objects and analysts draw their ids from one counter, so their block ids do not collide.
    if (object == nullptr) object = std::make_unique<CSnmpMonitoredObject>(m_nextId++, key);
    ++object->tagCount;
    const std::uint32_t instance = info.kind == TagKind::Instance ? info.instanceNumber : 1;
    if (info.suffixKind == kDerivedMovingAverage) object->RaiseInstanceDepth(instance, info.averagePoints);
    if (info.kind == TagKind::Instance) object->AddRequestedInstance(info.instanceNumber);
    info.object = object.get();
    blockId = object->Id();
  } else {
    return;
  }
  // The tags of one object (or of one analyst) form one scan block, read once per scan; the
  // block's data is the driver's own, so each member takes a place of the widest value.
  const kit::WideBlockKey key = kit::DeviceBlockKey(deviceNumber, blockId, 32);
  record.blockKey1 = key.key1;
  record.blockKey2 = key.key2;
  record.offset = 0;
  if (record.dataSize <= 0) record.dataSize = sizeof(double);
  if (!record.flags.blockRecord) record.flags.blockable = true;
}

void CSnmpObjectRegistry::UnregisterTag(CSnmpTagInfo& info) {
  auto lock = Hold();
  // An object stays in the map with a count of 0, so a tag registered again before ForgetUnused
  // finds its history and learned write type.
  if (info.object != nullptr) {
    if (info.kind == TagKind::Instance) info.object->RemoveRequestedInstance(info.instanceNumber);
    --info.object->tagCount;
    info.object = nullptr;
  }
  if (info.analyst != nullptr) {
    CNetworkAnalyst* analyst = info.analyst;
    info.analyst = nullptr;
    // The analyst goes with its last tag. Only the pointer is reset; the empty slot stays until
    // ForgetUnused, so AnalystOf can return null for a device that has one.
    if (--analyst->TagCount() > 0) return;
    for (auto& [device, owned] : m_analysts) {
      if (owned.get() == analyst) owned.reset();
    }
  }
}

CSnmpMonitoredObject* CSnmpObjectRegistry::FindTrapObject(CDevice* device, const Oid& key) {
  // A lookup with find adds no empty entry for a device without objects.
  const auto of = m_objects.find(device);
  if (of == m_objects.end()) return nullptr;
  const auto found = of->second.find(ObjectKey(key, true));
  return found == of->second.end() ? nullptr : found->second.get();
}

void CSnmpObjectRegistry::ForgetUnused() {
  auto lock = Hold();
  for (auto device = m_objects.begin(); device != m_objects.end();) {
    std::erase_if(device->second, [](const auto& entry) { return entry.second->tagCount <= 0; });
    // Erasing returns the next iterator, so the loop advances either way.
    device = device->second.empty() ? m_objects.erase(device) : std::next(device);
  }
  std::erase_if(m_analysts, [](const auto& entry) { return entry.second == nullptr; });
  m_events.clear();
}

CNetworkAnalyst* CSnmpObjectRegistry::AnalystOf(CDevice* device) {
  const auto found = m_analysts.find(device);
  return found == m_analysts.end() ? nullptr : found->second.get();
}

CSnmpObjectRegistry& Registry() {
  static CSnmpObjectRegistry registry;
  return registry;
}

}  // namespace nx::snmp
