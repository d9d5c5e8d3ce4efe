// The network analyst of one device: per-port histories of interface counters, turned into
// inbound and outbound utilisation in percent, their averages, a port status and a switch
// status. Guarded by the object registry's lock (registry.h).
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/win/types.h"

namespace nx::snmp {

struct CSnmpTagInfo;

// The counters of one port as one response gave them.
struct AnalystCounters {
  std::uint64_t inNonUnicast = 0;
  std::uint64_t inOctets = 0;
  std::uint64_t outOctets = 0;
  std::uint64_t inUnicast = 0;
  std::uint64_t outUnicast = 0;
  std::uint64_t outNonUnicast = 0;
  double speed = 0;  // bit/s
};

class CNetworkAnalyst {
 public:
  explicit CNetworkAnalyst(std::uint32_t id) : m_id(id) {}

  std::uint32_t Id() const { return m_id; }
  // Rebuilds every per-port history for ports 0..ports, each with one zero sample.
  void SetPortCount(int ports);
  int PortCount() const { return m_ports; }
  void SetWindow(int points) { m_window = points < 1 ? 1 : points; }
  int Window() const { return m_window; }
  bool Failed() const { return m_failed; }
  void MarkFailed() { m_failed = true; }
  int& TagCount() { return m_tagCount; }

  // One port's sample (port 1 opens a sampling cycle at `now`); computes the port's
  // utilisation from the difference to the sample before.
  void AddSample(int port, const AnalystCounters& counters, DWORD now);
  // The value of an analyst tag; false when the analyst failed or the port is not kept.
  // `excludedPorts` is the device's ExcludePorts list.
  bool Read(const CSnmpTagInfo& info, const std::vector<std::int32_t>& excludedPorts, double& value);

 private:
  using History = std::deque<double>;
  using CounterHistory = std::deque<std::uint64_t>;
  struct Port {
    CounterHistory inNonUnicast, inOctets, outOctets, inUnicast, outUnicast, outNonUnicast;
    History speed, inPercent, outPercent;
  };

  void Push(CounterHistory& history, std::uint64_t value) const;
  void Push(History& history, double value) const;
  double Sum(const History& history) const;

  std::uint32_t m_id;
  int m_window = 30;
  bool m_failed = false;
  std::vector<Port> m_portData;
  std::vector<std::int32_t> m_status;
  DWORD m_timeNow = 0;
  DWORD m_timeBefore = 0;
  int m_tagCount = 0;
  int m_ports = 0;
};

// The utilisation in percent of one direction over `seconds`: ((d(unicast) + d(non-unicast))
// x 16 + d(octets) x 0.8) / seconds / S, S the speed in kbit/s (100000 when it is 0),
// negative as 0, rounded and limited to 0..100.
double UtilisationPercent(std::uint64_t unicast, std::uint64_t nonUnicast, std::uint64_t octets, double seconds,
                          double speedBitsPerSecond);
// The difference of two counter readings; a wrap (new below old) or a difference with its top
// bit set gives 0.
std::uint64_t CounterDelta(std::uint64_t newer, std::uint64_t older);

}  // namespace nx::snmp
