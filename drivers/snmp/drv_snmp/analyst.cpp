#include "drivers/snmp/drv_snmp/analyst.h"

#include <algorithm>
#include <cmath>

#include "drivers/snmp/drv_snmp/addresses.h"
#include "drivers/snmp/drv_snmp/tag_info.h"

namespace nx::snmp {

std::uint64_t CounterDelta(std::uint64_t newer, std::uint64_t older) {
  const std::uint64_t delta = newer >= older ? newer - older : newer - older - 1;
  return (delta >> 63) != 0 ? 0 : delta;
}

double UtilisationPercent(std::uint64_t unicast, std::uint64_t nonUnicast, std::uint64_t octets, double seconds,
                          double speedBitsPerSecond) {
  double kbits = speedBitsPerSecond / 1000;
  if (kbits <= 0) kbits = 100000;
  const double percent =
      ((static_cast<double>(unicast) + static_cast<double>(nonUnicast)) * 16.0 + static_cast<double>(octets) * 0.8) /
      seconds / kbits;
  if (!(percent > 0)) return 0;
  return std::min(100.0, std::round(percent));
}

void CNetworkAnalyst::SetPortCount(int ports) {
  m_ports = std::max(ports, 0);
  m_portData.assign(static_cast<std::size_t>(m_ports) + 1, Port{});
  for (Port& port : m_portData) {
    for (CounterHistory* history : {&port.inNonUnicast, &port.inOctets, &port.outOctets, &port.inUnicast,
                                    &port.outUnicast, &port.outNonUnicast}) {
      history->push_back(0);
    }
    for (History* history : {&port.speed, &port.inPercent, &port.outPercent}) history->push_back(0);
  }
  m_status.assign(static_cast<std::size_t>(m_ports), -1);
}

void CNetworkAnalyst::Push(CounterHistory& history, std::uint64_t value) const {
  history.push_front(value);
  while (history.size() > static_cast<std::size_t>(m_window)) history.pop_back();
}

void CNetworkAnalyst::Push(History& history, double value) const {
  history.push_front(value);
  while (history.size() > static_cast<std::size_t>(m_window)) history.pop_back();
}

double CNetworkAnalyst::Sum(const History& history) const {
  double sum = 0;
  for (double v : history) sum += v;
  return sum;
}

void CNetworkAnalyst::AddSample(int portNumber, const AnalystCounters& c, DWORD now) {
  if (portNumber < 0 || portNumber > m_ports) return;
  Port& port = m_portData[static_cast<std::size_t>(portNumber)];
  Push(port.inNonUnicast, c.inNonUnicast);
  Push(port.inOctets, c.inOctets);
  Push(port.outOctets, c.outOctets);
  Push(port.inUnicast, c.inUnicast);
  Push(port.outUnicast, c.outUnicast);
  Push(port.outNonUnicast, c.outNonUnicast);
  Push(port.speed, c.speed);
  if (portNumber == 1) {
    m_timeBefore = m_timeNow;
    m_timeNow = now;
  }
  const double seconds = m_timeNow > m_timeBefore ? (m_timeNow - m_timeBefore) / 1000.0 : 1.0;
  const auto delta = [](const CounterHistory& h) { return h.size() < 2 ? 0 : CounterDelta(h[0], h[1]); };
  Push(port.inPercent, UtilisationPercent(delta(port.inUnicast), delta(port.inNonUnicast), delta(port.inOctets),
                                          seconds, port.speed[0]));
  Push(port.outPercent, UtilisationPercent(delta(port.outUnicast), delta(port.outNonUnicast), delta(port.outOctets),
                                           seconds, port.speed[0]));
}

bool CNetworkAnalyst::Read(const CSnmpTagInfo& info, const std::vector<std::int32_t>& excludedPorts, double& value) {
  if (m_failed) return false;
  if (info.analystItem == static_cast<std::uint32_t>(kAnalystSwitchStatus)) {
    std::int32_t highest = 0;
    for (std::size_t i = 0; i < m_status.size(); ++i) {
      const auto port = static_cast<std::int32_t>(i + 1);
      if (std::find(excludedPorts.begin(), excludedPorts.end(), port) != excludedPorts.end()) continue;
      highest = std::max(highest, m_status[i]);
    }
    value = highest;
    return true;
  }
  const std::uint32_t p = info.port;
  if (p < 1 || p > static_cast<std::uint32_t>(m_ports)) return false;
  const Port& port = m_portData[p];
  const bool inbound = info.analystItem == static_cast<std::uint32_t>(kAnalystInbound);
  const History& percent = inbound ? port.inPercent : port.outPercent;
  if (info.analystItem == static_cast<std::uint32_t>(kAnalystStatus)) {
    const double average = Sum(port.inPercent) / m_window;
    const std::int32_t status = average < info.statusLimit0 ? 0 : average < info.statusLimit1 ? 1 : 2;
    m_status[p - 1] = status;
    value = status;
    return true;
  }
  if (info.suffixKind == static_cast<std::uint32_t>(kDerivedMovingAverage)) {
    const double sum = Sum(percent);
    value = sum > 0 ? sum / m_window : 0;
    return true;
  }
  value = percent.size() > 1 ? percent[1] : 0;
  return true;
}

}  // namespace nx::snmp
