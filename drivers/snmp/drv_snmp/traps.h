// Trap reception: the trap listeners (one per transport endpoint, shared by every device session
// that listens there), the dispatch of a trap to a device's trap records and event queue, and
// the reads and writes of trap and event tags.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "drivers/snmp/drv_snmp/pdu_copy.h"
#include "drivers/vallib_3/variant_value.h"

class CDevice;

namespace nx::snmp {

class CSnmpMonitoredObject;
struct CSnmpTagInfo;
struct SnmpDeviceSettings;
struct CTrapEvent;

// A device session's membership of the listener of `endpoint` ("udp:162"): opens the listener
// for the first member; false when it cannot be opened or already has its 100 members.
bool AcquireTrapListener(const std::string& endpoint, std::uint32_t sessionId);
void ReleaseTrapListener(const std::string& endpoint, std::uint32_t sessionId);
// The sessions listening on the transport a trap came in on, in joining order.
std::vector<std::uint32_t> TrapListenerMembers(std::uintptr_t transport);
// Listeners open now (tests).
std::size_t OpenTrapListeners();

// Hands a trap to the device's trap records and event queue. With a trap community set, a
// trap without that community changes nothing.
void DispatchTrap(CDevice* device, const SnmpPdu& pdu, const SnmpDeviceSettings& settings);

// The event of a trap: the time, for an SNMPv1 trap its kind, then the bindings, in at most
// `fieldCount` fields (the first binding always).
CTrapEvent BuildTrapEvent(const SnmpPdu& pdu, std::int32_t fieldCount, const std::string& time);
// Updates slot 0 of a trap record from the trap (and the slot of an ifIndex binding's port).
void UpdateTrapRecord(CSnmpMonitoredObject& object, const SnmpPdu& pdu, const std::string& time);

// The value of an event tag of the device; false when the device has no trap listener.
bool ReadEventTag(CDevice* device, bool listening, const CSnmpTagInfo& info, CVariantValue& value);
void WriteEventCount(CDevice* device, std::uint32_t count);
// The value of a trap tag; false leaves the tag's value as it is (another specific trap).
bool ReadTrapTag(const CSnmpMonitoredObject& object, const CSnmpTagInfo& info, CVariantValue& value);
void WriteTrapFlag(CSnmpMonitoredObject& object, std::uint32_t slot, bool received);

}  // namespace nx::snmp
