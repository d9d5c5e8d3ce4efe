/*
 * Opens net-snmp trap listeners that devices with the same endpoint share, and turns accepted
 * traps into the values that trap and event tags read. AcquireTrapListener opens or joins a
 * listener, TrapListenerMembers tells which sessions a transport serves, and DispatchTrap stores a
 * trap in the device's records and event queue. The listener list has a lock of its own, while
 * DispatchTrap changes records and events under the registry's lock. UpdateTrapRecord, ReadTrapTag
 * and WriteTrapFlag take no lock themselves.
 */
#include "drivers/snmp/drv_snmp/traps.h"

#include <algorithm>
#include <list>
#include <mutex>

#include "drivers/snmp/drv_snmp/netsnmp_library.h"
#include "drivers/snmp/drv_snmp/registry.h"
#include "drivers/snmp/drv_snmp/settings.h"
#include "drivers/snmp/drv_snmp/tag_info.h"
#include "drivers/snmp/drv_snmp/values.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/text/ansi.h"
#include "platform/win/time.h"

// Last: the library's headers define macros of their own.
#include "drivers/snmp/drv_snmp/netsnmp_calls.h"

namespace nx::snmp {
namespace {

constexpr std::size_t kMaxListenerMembers = 100;
// Highest port with a slot of its own. Slot 0 stands for any port, so an object holds at most 1025
// slots.
constexpr std::uint32_t kMaxTrapSlot = 1024;
// snmpTrapOID.0, the binding whose value names an SNMPv2c notification.
const Oid kSnmpTrapOid{1, 3, 6, 1, 6, 3, 1, 1, 4, 1, 0};
const Oid kIfIndex{1, 3, 6, 1, 2, 1, 2, 2, 1, 1};

// One open endpoint. `transport` is the identity that TrapListenerMembers compares, `session` is
// what gets closed, and `members` holds the session ids that keep it open.
struct TrapListener {
  std::string endpoint;
  netsnmp_transport* transport = nullptr;
  netsnmp_session* session = nullptr;
  std::vector<std::uint32_t> members;
};

struct ListenerList {
  nx::sync::OrderedMutex lock{nx::sync::LockLevel::kDriverRegistry};
  std::list<TrapListener> listeners;
};

ListenerList& Listeners() {
  static ListenerList list;
  return list;
}

// Returning 1 lets net-snmp go on to parse the packet; the community is checked later, per device,
// in DispatchTrap.
int AcceptEveryMessage(netsnmp_session*, netsnmp_transport*, void*, int) { return 1; }

// The trap session on `endpoint`'s server transport, set up as net-snmp's trap receiver does.
bool OpenListener(TrapListener& listener) {
  bool opened = false;
  WithNetSnmp([&](const NetSnmpCalls& call) {
    netsnmp_transport* transport = call.netsnmp_transport_open_server("snmptrapd", listener.endpoint.c_str());
    if (transport == nullptr) return;
    netsnmp_session session;
    call.snmp_sess_init(&session);
    session.peername = nullptr;
    session.version = SNMP_DEFAULT_VERSION;
    session.community_len = 0;
    session.retries = SNMP_DEFAULT_RETRIES;
    session.timeout = SNMP_DEFAULT_TIMEOUT;
    session.callback = call.snmp_input;
    session.callback_magic = transport;
    session.authenticator = nullptr;
    session.isAuthoritative = SNMP_SESS_UNKNOWNAUTH;
    // snmp_add works from a copy of the session, so the local one may go out of scope; the pointer
    // it returns is the one to close later.
    netsnmp_session* added = call.snmp_add(&session, transport, &AcceptEveryMessage, nullptr);
    if (added == nullptr) {
      call.snmp_sess_perror("snmptrapd", &session);
      return;
    }
    listener.transport = transport;
    listener.session = added;
    opened = true;
  });
  // A trap sent right after the listener opens is read in the receive thread's next pass,
  // not after the wait it began without the listener's socket.
  if (opened) WakeNetSnmpReceiver();
  return opened;
}

// `format` must take six integers in the order month, day, year, hour, minute, second. Hour 9
// gives "09" with %02d and " 9" with %2d.
std::string LocalTimeText(const char* format) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  char text[64];
  std::snprintf(text, sizeof text, format, now.wMonth, now.wDay, now.wYear, now.wHour, now.wMinute, now.wSecond);
  return text;
}

// Indexed by the generic trap number, 0 to 5, so the order matters: 2 is linkDown.
const char* const kGenericNames[] = {"coldStart",      "warmStart", "linkDown", "linkUp", "authenticationFailure",
                                     "egpNeighborLoss"};

}  // namespace

// Joins the listener on `endpoint` or opens it. The lock is held across the opening, so two
// devices cannot both try to open the same endpoint. A listener enters the list only once it is
// open, so after a failure the next call tries again.
bool AcquireTrapListener(const std::string& endpoint, std::uint32_t sessionId) {
  ListenerList& list = Listeners();
  std::lock_guard lock(list.lock);
  for (TrapListener& listener : list.listeners) {
    if (listener.endpoint != endpoint) continue;
    if (listener.members.size() >= kMaxListenerMembers) return false;
    listener.members.push_back(sessionId);
    return true;
  }
  TrapListener listener;
  listener.endpoint = endpoint;
  if (!OpenListener(listener)) return false;
  listener.members.push_back(sessionId);
  list.listeners.push_back(std::move(listener));
  return true;
}

// Every copy of the id goes at once, so an id acquired twice is released by one call. An unknown
// endpoint changes nothing.
void ReleaseTrapListener(const std::string& endpoint, std::uint32_t sessionId) {
  ListenerList& list = Listeners();
  std::lock_guard lock(list.lock);
  for (auto it = list.listeners.begin(); it != list.listeners.end(); ++it) {
    if (it->endpoint != endpoint) continue;
    std::erase(it->members, sessionId);
    if (!it->members.empty()) return;
    netsnmp_session* session = it->session;
    // Closing and erasing happen under one lock, so TrapListenerMembers never matches the pointer
    // of a closed transport.
    WithNetSnmp([&](const NetSnmpCalls& call) { call.snmp_close(session); });
    WakeNetSnmpReceiver();
    list.listeners.erase(it);
    return;
  }
}

// Returns a copy, which the caller can walk without the lock; an unknown transport gives an empty
// list.
std::vector<std::uint32_t> TrapListenerMembers(std::uintptr_t transport) {
  ListenerList& list = Listeners();
  std::lock_guard lock(list.lock);
  for (const TrapListener& listener : list.listeners) {
    if (reinterpret_cast<std::uintptr_t>(listener.transport) == transport) return listener.members;
  }
  return {};
}

std::size_t OpenTrapListeners() {
  ListenerList& list = Listeners();
  std::lock_guard lock(list.lock);
  return list.listeners.size();
}

// Overwrites slot 0, then copies it to the slot of the port named by an ifIndex binding. trapSlots
// must already hold slot 0. Items alternate between a binding's name and its value.
void UpdateTrapRecord(CSnmpMonitoredObject& object, const SnmpPdu& pdu, const std::string& time) {
  TrapSlot& slot = object.trapSlots[0];
  slot.received = true;
  slot.time = time;
  // Version 0 is SNMPv1 on the wire. Other versions have no such header fields, so these read as
  // zero or empty.
  const bool v1 = pdu.version == 0;
  slot.enterprise = v1 ? DottedOid(pdu.enterprise) : std::string();
  slot.generic = v1 ? static_cast<std::int32_t>(pdu.genericTrap) : 0;
  slot.specific = v1 ? static_cast<std::int32_t>(pdu.specificTrap) : 0;
  slot.uptime = v1 ? pdu.uptime : 0;
  slot.items.clear();
  std::int64_t port = 0;
  for (const SnmpVar& var : pdu.vars) {
    slot.items.push_back(DottedOid(var.name));
    slot.items.push_back(TrapValueText(var));
    // The name must be the ifIndex column plus one row number; the size test also keeps std::equal
    // within the name. The port is the binding's value, and the last match wins.
    if (var.name.size() == kIfIndex.size() + 1 && std::equal(kIfIndex.begin(), kIfIndex.end(), var.name.begin()) &&
        var.hasValue && (var.type == kAsnInteger || var.type == kAsnGauge32 || var.type == kAsnCounter32)) {
      port = var.integer;
    }
  }
  slot.count = static_cast<std::int32_t>(pdu.vars.size());
  if (port >= 1 && port <= kMaxTrapSlot) {
    const auto p = static_cast<std::size_t>(port);
    // resize may move the slots and leave `slot` dangling, so the copy below indexes slot 0
    // afresh. Port 12 needs 13 slots.
    if (object.trapSlots.size() < p + 1) object.trapSlots.resize(p + 1);
    object.trapSlots[p] = object.trapSlots[0];
  }
}

CTrapEvent BuildTrapEvent(const SnmpPdu& pdu, std::int32_t fieldCount, const std::string& time) {
  CTrapEvent event;
  event.fields.push_back(time);
  if (pdu.version == 0) {
    // A generic number outside 0 to 6 adds no heading, only the time and the bindings.
    if (pdu.genericTrap >= 0 && pdu.genericTrap <= 5) {
      event.fields.emplace_back(kGenericNames[pdu.genericTrap]);
    } else if (pdu.genericTrap == 6) {
      event.fields.push_back("Enterprise - Specific type: " + std::to_string(pdu.specificTrap));
      event.fields.push_back("Enterprise OID: " + DottedOid(pdu.enterprise));
    }
  }
  // The heading fields and the first binding always fit; further bindings up to the count.
  const std::size_t limit = static_cast<std::size_t>(std::max<std::int32_t>(fieldCount, 0));
  // With a count of 3, a linkDown trap keeps the time, the name and one binding. An enterprise
  // trap has three headings already and still gets its first binding, making four fields.
  for (std::size_t i = 0; i < pdu.vars.size(); ++i) {
    if (i > 0 && event.fields.size() >= limit) break;
    event.fields.push_back(EventFieldText(pdu.vars[i]));
  }
  for (const std::string& field : event.fields) event.text += field + "; ";
  return event;
}

// Records one trap for one device. An empty community setting accepts any community; a mismatch
// returns before the record, queue or count changes.
void DispatchTrap(CDevice* device, const SnmpPdu& pdu, const SnmpDeviceSettings& settings) {
  const std::string community = nx::text::Utf16ToAnsi(std::u16string_view(settings.trapCommunity));
  if (!community.empty() && (!pdu.hasCommunity || pdu.community != community)) return;
  Oid key;
  if (pdu.version == 0) {
    key = pdu.enterprise;
    // A linkDown from .1.3.6.1.2.1.11 is looked up as .1.3.6.1.2.1.11.2. The specific number is
    // not part of the key, so ReadTrapTag compares it instead.
    if (key.size() < kMaxOidLength) key.push_back(static_cast<std::uint32_t>(pdu.genericTrap));
  } else {
    for (const SnmpVar& var : pdu.vars) {
      if (var.name == kSnmpTrapOid && var.type == kAsnObjectId) {
        key = var.objectId;
        break;
      }
    }
  }
  const std::string recordTime = LocalTimeText("%d/%d/%04d %02d:%02d:%02d");
  const std::string eventTime = LocalTimeText("%d/%d/%d %2d:%02d:%02d");
  CTrapEvent event = BuildTrapEvent(pdu, settings.trapFieldCount, eventTime);

  CSnmpObjectRegistry& registry = Registry();
  auto lock = registry.Hold();
  if (CSnmpMonitoredObject* object = registry.FindTrapObject(device, key)) UpdateTrapRecord(*object, pdu, recordTime);
  // Objects that monitor the bare enterprise are updated too, whatever the generic number.
  if (pdu.version == 0 && !pdu.enterprise.empty()) {
    if (CSnmpMonitoredObject* object = registry.FindTrapObject(device, pdu.enterprise)) {
      UpdateTrapRecord(*object, pdu, recordTime);
    }
  }
  DeviceEvents& events = registry.EventsOf(device);
  // The newest event is at index 0. The count is independent of the queue length: 15 traps into a
  // queue of 10 leave a count of 15 and events 15 down to 6. With length 0 the event is dropped
  // but still counted.
  events.queue.push_front(std::move(event));
  ++events.count;
  const auto length = static_cast<std::size_t>(std::max<std::int32_t>(settings.trapEventQueueLength, 0));
  while (events.queue.size() > length) events.queue.pop_back();
}

// Fails only when the device is not listening, leaving `value` untouched. An event or field that
// does not exist reads as empty text, or as 0 for a count.
bool ReadEventTag(CDevice* device, bool listening, const CSnmpTagInfo& info, CVariantValue& value) {
  if (!listening) return false;
  CSnmpObjectRegistry& registry = Registry();
  auto lock = registry.Hold();
  const DeviceEvents& events = registry.EventsOf(device);
  value.Clear();
  if (info.countTag && info.eventNumber < 0) {
    value.vt = VT_UI4;
    value.ulVal = events.count;
    return true;
  }
  const CTrapEvent* event = info.eventNumber >= 0 && static_cast<std::size_t>(info.eventNumber) < events.queue.size()
                                ? &events.queue[static_cast<std::size_t>(info.eventNumber)]
                                : nullptr;
  if (info.countTag) {
    value.vt = VT_UI4;
    value.ulVal = event != nullptr ? static_cast<DWORD>(event->fields.size()) : 0;
    return true;
  }
  std::string text;
  if (event != nullptr) {
    if (info.eventField < 0) {
      text = event->text;
    } else if (static_cast<std::size_t>(info.eventField) < event->fields.size()) {
      text = event->fields[static_cast<std::size_t>(info.eventField)];
    }
  }
  value.SetString(nx::text::AnsiToUtf16(text).c_str());
  return true;
}

// The queued events stay; the next trap counts on from the written number, so after 0 it reads 1.
void WriteEventCount(CDevice* device, std::uint32_t count) {
  CSnmpObjectRegistry& registry = Registry();
  auto lock = registry.Hold();
  registry.EventsOf(device).count = count;
}

bool ReadTrapTag(const CSnmpMonitoredObject& object, const CSnmpTagInfo& info, CVariantValue& value) {
  const TrapSlot empty;
  // A port that has had no trap may have no slot yet; it reads as a default slot, not as a
  // failure.
  const TrapSlot& slot = info.port < object.trapSlots.size() ? object.trapSlots[info.port] : empty;
  // Objects are shared by all specific numbers of an enterprise, so a tag for one of them fails
  // while the newest trap in slot 0 carries another.
  if (info.trapVersion == 0 && !info.trapSuffixMarker && info.genericTrap == 6 && info.specificTrap >= 0 &&
      object.trapSlots[0].specific != info.specificTrap) {
    return false;
  }
  const std::uint32_t field = info.instanceNumber;
  const auto text = [&](const std::string& t) { value.SetString(nx::text::AnsiToUtf16(t).c_str()); };
  value.Clear();
  const auto number = [&](VARTYPE type, std::int64_t n) {
    value.vt = type;
    if (type == VT_UI4) {
      value.ulVal = static_cast<DWORD>(n);
    } else {
      value.lVal = static_cast<LONG>(n);
    }
  };
  switch (field) {
    case 0:
      value.vt = VT_BOOL;
      value.boolVal = slot.received ? VARIANT_TRUE : VARIANT_FALSE;
      break;
    case 1:
      text(slot.time);
      break;
    case 2:
      text(slot.enterprise);
      break;
    case 3:
      number(VT_I4, slot.generic);
      break;
    case 4:
      number(VT_I4, slot.specific);
      break;
    case 5:
      number(VT_UI4, slot.uptime);
      break;
    case 6:
      number(VT_I4, slot.count);
      break;
    default: {
      // Odd fields from 7 are names and even ones from 8 are values: field 12 is item 5, the third
      // binding's value.
      const std::size_t item = field - 7;
      text(item < slot.items.size() ? slot.items[item] : std::string());
      break;
    }
  }
  return true;
}

// Changes only the received flag of that one slot, growing the list if needed; slots above the
// limit are ignored.
void WriteTrapFlag(CSnmpMonitoredObject& object, std::uint32_t slot, bool received) {
  if (slot > kMaxTrapSlot) return;
  if (object.trapSlots.size() < slot + 1) object.trapSlots.resize(slot + 1);
  object.trapSlots[slot].received = received;
}

}  // namespace nx::snmp
