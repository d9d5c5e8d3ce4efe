// Agent discovery: a scan of an IPv4 address range for SNMP agents, as the device-ID wizard's
// dialog runs it. `CNetworkDiscovery` walks the range (every address once, in ascending order,
// those ending in .0 or .255 skipped) and hands each address to its probe; `CSnmpDiscovery`'s
// probe sends a GetNextRequest of 1.3 over UDP or TCP, SNMPv2c first and then SNMPv1, for
// retries + 1 rounds at most, and records the agents that answer. Each probe opens a link of
// its own on the kit's datagram or stream client and closes it again; the scan runs on a
// thread of its own and can be stopped from any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "drivers/kit/transport/event_loop.h"
#include "drivers/kit/transport/framing.h"
#include "drivers/kit/transport/link.h"
#include "platform/mfc/cstring.h"
#include "platform/sync/owned_thread.h"
#include "platform/win/types.h"

namespace nx::snmp {

class CSnmpDeviceProp;

inline constexpr int kDiscoveryTcp = 0;
inline constexpr int kDiscoveryUdp = 1;

// Cuts a stream into SNMP messages by their outer SEQUENCE (a datagram is one message): a
// first octet other than 0x30, an indefinite length or one past 2048 octets is bad.
class CSnmpMessageFramer final : public nx::kit::Framer {
 public:
  Result Scan(std::span<const std::uint8_t> bytes) const override;
};

// Where and how one probe asks.
struct ProbeTarget {
  std::uint32_t address = 0;  // host order, the first octet high
  std::uint16_t port = 161;
  int protocol = kDiscoveryUdp;
  std::uint32_t adapter = nx::kit::kNoAdapter;
  DWORD timeoutMs = 500;
  std::u16string community;
  std::vector<std::uint32_t> objectId{1, 3};
};

// Sends one GetNextRequest of `version` (0 SNMPv1, 1 SNMPv2c) to the target on a link of its
// own and waits for the reply: true when a message came back within the time-out (the
// connect's, then the reply's) that decodes and carries the request's ID. `stop`, when set
// while it waits, ends the wait at once (not found).
bool ProbeAgent(nx::kit::EventLoop& loop, const ProbeTarget& target, int version, const std::atomic<bool>& stop);

// The generic range scan; its probe does nothing. A class that overrides the hooks the scan
// thread calls stops and joins the scan in its own destructor, before its part goes.
class CNetworkDiscovery {
 public:
  CNetworkDiscovery();
  virtual ~CNetworkDiscovery();
  CNetworkDiscovery(const CNetworkDiscovery&) = delete;
  CNetworkDiscovery& operator=(const CNetworkDiscovery&) = delete;

  // Starts the scan of `start` to `end` (host order) on the scan thread; false while one runs
  // or when the thread cannot start.
  bool StartScan(std::uint32_t start, std::uint32_t end, int retries);
  // The stop flag: the scan notices it before the next address (and the SNMP probe while it
  // waits).
  void Stop() { m_stop = true; }
  // Stops the scan and waits until its thread has ended (a probe in progress ends at once).
  void StopAndJoin();
  bool Scanning() const { return m_scanning.load(); }
  // The scan on the calling thread: 1 when it was stopped, 0 otherwise.
  int Scan(std::uint32_t start, std::uint32_t end, int retries);

  // One address of the range, with the retries of the scan.
  virtual void ProbeAddress(std::uint32_t address, int retries);

 protected:
  // The status line, a message box (from the scan thread) and the end of a scan.
  virtual void ShowStatus(const std::u16string& text);
  virtual void ShowMessage(const std::u16string& text);
  virtual void ScanEnded() {}

  bool Stopping() const { return m_stop.load(); }
  const std::atomic<bool>& StopFlag() const { return m_stop; }

  int m_found = 0;

 private:
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_scanning{false};
  nx::sync::OwnedThread m_thread;
};

// One agent found: the row the dialog shows.
struct FoundAgent {
  std::u16string address;  // "%d.%d.%d.%d", the first octet first
  std::u16string version;  // "V2c" or "V1"
  // The protocol index in the low 16 bits, the version (1 v2c, 0 v1) in the high 16 bits.
  DWORD itemData = 0;
};

class CSnmpDiscovery : public CNetworkDiscovery {
 public:
  CSnmpDiscovery();
  ~CSnmpDiscovery() override;

  // The values the dialog takes from its controls; the timeout may change during a scan (the
  // next probe uses it).
  std::atomic<int> protocol{kDiscoveryUdp};
  std::atomic<int> port{161};
  std::atomic<int> timeoutMs{500};
  std::u16string community{u"public"};
  std::uint32_t adapter = nx::kit::kNoAdapter;

  void ProbeAddress(std::uint32_t address, int retries) override;

  // "Maximum scan time per address: %3.1f seconds", for a timeout and retry count.
  static std::u16string EstimateText(int timeoutMs, int retries);

 protected:
  // One probe of the address with `version`; the SNMP probe on the kit by default.
  virtual bool Probe(std::uint32_t address, int version);
  // An agent that answered, counted already.
  virtual void AgentFound(const FoundAgent& agent);

 private:
  std::unique_ptr<nx::kit::EventLoop> m_loop;
};

// The agent of a row chosen: its protocol, version and the dialog's port and community (the
// one the agent answered) become the device's settings (the record marked modified only when
// they differ).
void ApplyChosenAgent(DWORD itemData, int port, const CString& community, CSnmpDeviceProp& settings);

}  // namespace nx::snmp
