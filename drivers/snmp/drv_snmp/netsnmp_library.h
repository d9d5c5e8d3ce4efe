// The net-snmp library, loaded by name from the driver's folder ("snmp/netsnmp.dll", the trap
// receiver's library, whose handle also finds the core library's names) and bound into one
// table of calls. The library is started once per process: its MIB directory is "snmp/mibs"
// beside the driver, its configuration is read from a private folder of the driver's own
// ("snmp/conf") and it keeps no persistent state. One receive thread waits on all of the
// library's sockets and lets it run its timers.
//
// Every call into the library goes through one lock (WithNetSnmp), so that the address checks
// of the server's threads and the receive thread never run the library at the same time.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "drivers/snmp/drv_snmp/pdu_copy.h"

namespace nx::snmp {

// The library could not be started: the DLL is missing or lacks a call the driver binds.
// The text names neither.
class NetSnmpFailure : public std::runtime_error {
 public:
  NetSnmpFailure() : std::runtime_error("the SNMP library could not be started") {}
};

struct NetSnmpCalls;

// The folder the library, its MIB modules and its configuration are found in: the driver's
// own folder unless one was set (tests).
std::u16string NetSnmpFolder();
void SetNetSnmpFolder(std::u16string folder);

// Starts the library once per process (throws NetSnmpFailure) and, when asked for and not yet
// running, the receive thread.
void StartNetSnmp(bool withReceiveThread);
// Wakes the receive thread from its wait, so that its next pass waits on the library's
// sockets as they are now: called when a session or trap listener opens or closes.
void WakeNetSnmpReceiver();
// Stops the receive thread (at once, also while it waits for sockets). The library stays
// initialised for the process (net-snmp cannot be initialised a second time without losing
// what it allocated), so a later start only starts the thread again.
void StopNetSnmp();

struct NetSnmpState {
  bool started = false;
  bool receiving = false;
  int initialisations = 0;   // library initialisations in this process
  std::uint64_t passes = 0;  // receive-thread passes so far
};
NetSnmpState CurrentNetSnmpState();

// Runs `call` with the bound library under the library lock; false when it is not started.
bool WithNetSnmp(const std::function<void(const NetSnmpCalls&)>& call);

// An OID text parsed by the library (numbers or names of the loaded MIB modules); nothing
// when it does not parse or has more than 128 sub-identifiers, or the library is not started.
std::optional<std::vector<std::uint32_t>> ParseOidText(const std::string& text);

// The deepest MIB node of the loaded tree on the OID's path: its type and access.
struct MibNode {
  int type = 0;
  int access = 0;
};
std::optional<MibNode> FindMibNode(std::span<const std::uint32_t> oid);

// What the library's callbacks reported during a pass of the receive thread: a session's
// response, time-out or send failure (operation 1 to 5 of net-snmp's callbacks), or a trap
// on a trap listener's transport. The PDU is the driver's copy.
struct NetSnmpEvent {
  bool trap = false;
  int operation = 0;
  std::uint32_t session = 0;  // the id the session was opened with
  int requestId = 0;
  std::uintptr_t transport = 0;  // a trap's transport, for finding its listener
  bool hasPdu = false;
  SnmpPdu pdu;
};
// Receives the events of each pass on the receive thread, after the library lock is released
// (so that the receiver may call the library again).
using NetSnmpDelivery = std::function<void(std::vector<NetSnmpEvent>&)>;
void SetNetSnmpDelivery(NetSnmpDelivery delivery);
// Delivers what is queued now (the receive thread does it after every pass).
void DeliverNetSnmpEvents();

}  // namespace nx::snmp
