// The driver-wide registry of what the tags of a device share: one monitored object per
// (device, OID, trap flag) with its history of received values and its trap record, one
// network analyst per device, and each device's queue and count of trap events.
//
// Everything here is guarded by the registry's one lock (Hold), a tag-registry lock: the tag
// hooks register under the scan tag table, and nothing is completed while it is held. Only
// the library lock is taken under it.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "drivers/snmp/drv_snmp/analyst.h"
#include "drivers/snmp/drv_snmp/pdu_copy.h"
#include "drivers/vallib_3/variant_value.h"
#include "platform/sync/ordered_mutex.h"

class CDevice;
class CScanTag;

namespace nx::snmp {

struct CSnmpTagInfo;

// One slot of a trap record: slot 0 any port, slots 1-1024 interface numbers.
struct TrapSlot {
  bool received = false;
  std::string time;
  std::string enterprise;
  std::int32_t generic = 0;
  std::int32_t specific = 0;
  std::uint32_t uptime = 0;
  std::int32_t count = 0;
  std::vector<std::string> items;  // OID text, value text, for each binding
};

class CSnmpMonitoredObject {
 public:
  CSnmpMonitoredObject(std::uint32_t id, Oid key) : m_id(id), m_key(std::move(key)) {}

  std::uint32_t Id() const { return m_id; }
  const Oid& Key() const { return m_key; }

  void StampSample(DWORD now);
  void StoreSample(const CVariantValue& value) { StoreInstanceSample(1, value); }
  void StoreInstanceSample(std::uint32_t instance, const CVariantValue& value);
  void TrimInstances(std::uint32_t instances);
  void RaiseInstanceDepth(std::uint32_t instance, std::uint32_t points);
  std::uint32_t InstanceCount() const { return static_cast<std::uint32_t>(m_samples.size()); }
  std::uint32_t Depth(std::uint32_t instance) const;

  void AddRequestedInstance(std::uint32_t instance);
  void RemoveRequestedInstance(std::uint32_t instance);
  // The highest "[n]" asked for by a tag of the object, 0 when none.
  std::uint32_t HighestRequestedInstance() const { return m_requested.empty() ? 0 : m_requested.back(); }

  // The value of a tag from the history: the newest sample, the one before it "(PV)", the
  // seconds between the last two samples "(DT)", or the mean of the newest points "(MA)".
  bool GetDerivedValue(const CSnmpTagInfo& info, CVariantValue& value) const;

  char writeType = '=';
  int tagCount = 0;
  std::vector<TrapSlot> trapSlots{1};

 private:
  std::uint32_t m_id;
  Oid m_key;
  std::deque<std::uint32_t> m_depths{2};
  std::deque<std::deque<CVariantValue>> m_samples;
  DWORD m_newestTick = 0;
  DWORD m_previousTick = 0;
  std::vector<std::uint32_t> m_requested;  // ascending
};

// One trap event: its fields and their joined text.
struct CTrapEvent {
  std::vector<std::string> fields;
  std::string text;
};

struct DeviceEvents {
  std::deque<CTrapEvent> queue;  // newest first
  std::uint32_t count = 0;
};

class CSnmpObjectRegistry {
 public:
  std::unique_lock<nx::sync::OrderedMutex> Hold() { return std::unique_lock(m_lock); }

  // drv_ParseTagAddress and drv_ReleaseTag of object, trap, instance and analyst tags: the
  // tag joins its object's (or the device's analyst's) scan block.
  void RegisterTag(CScanTag& record, CSnmpTagInfo& info);
  void UnregisterTag(CSnmpTagInfo& info);

  // With the lock held: the trap object of (device, key), or null.
  CSnmpMonitoredObject* FindTrapObject(CDevice* device, const Oid& key);
  DeviceEvents& EventsOf(CDevice* device) { return m_events[device]; }
  // drv_Stop: the objects no tag uses any more and every device's events go, so that a device
  // of a later start begins afresh.
  void ForgetUnused();
  // With the lock held: the device's analyst, or null.
  CNetworkAnalyst* AnalystOf(CDevice* device);

 private:
  using ObjectKey = std::pair<Oid, bool>;
  nx::sync::OrderedMutex m_lock{nx::sync::LockLevel::kDriverTagRegistry};
  std::map<CDevice*, std::map<ObjectKey, std::unique_ptr<CSnmpMonitoredObject>>> m_objects;
  std::map<CDevice*, std::unique_ptr<CNetworkAnalyst>> m_analysts;
  std::map<CDevice*, DeviceEvents> m_events;
  std::uint32_t m_nextId = 1;
};

CSnmpObjectRegistry& Registry();

}  // namespace nx::snmp
