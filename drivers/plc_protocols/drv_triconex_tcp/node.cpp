/*
 * Runs a node's regular work in Service: retry writes, judge the networks, pass up to five queued
 * datagrams to HandleDatagram, then renew the subscription. OnDatagram supplies the queue from the
 * socket's thread. Added or dropped bin users reach the module only when KeepSubscription next
 * sends the set. At the start and after a drop, health checks stay suspended until a subscription
 * has brought an update or has had its time. Read answers from the image alone and sends nothing.
 */
#include "drivers/plc_protocols/drv_triconex_tcp/node.h"

#include <bit>
#include <mutex>

#include "platform/text/format.h"
#include "platform/win/clock.h"

namespace nx::triconex {

namespace tsaa = protocols::tsaa;

TriconexNode::TriconexNode(NodeHost& host) : m_host(host), m_settings(host.Settings()) {}

void TriconexNode::AddBinUser(int bin) { m_binUsers.Add(bin); }

void TriconexNode::DropBinUser(int bin) {
  if (!m_binUsers.Drop(bin)) return;
  // Updates may cease once the bin is dropped, and that silence must not count as a network fault.
  // CheckHealth resumes only after the next subscription that still uses a bin.
  m_suspended = true;
  m_subscriptionSent = false;
  m_firstUpdateSeen = false;
}

bool TriconexNode::HasBinData(int bin) const {
  if (bin < 0 || bin >= kBinCount) return false;
  std::lock_guard hold(m_lock);
  return m_bins[bin].received;
}

ReadResult TriconexNode::Read(const TriconexAddress& address, DATATYPE type) const {
  ReadResult result;
  const int bin = address.bin;
  if (bin >= kBinCount) return result;
  const int elements = address.IsArray() ? address.count : 1;
  {
    std::lock_guard hold(m_lock);
    const BinState& state = m_bins[bin];
    result.stamp = state.stamp;
    if (!state.received) {
      result.quality = kQualityNeverReceived;
      return result;
    }
    // The last element must lie within the bin's last complete update: offset 10 with 4 elements
    // needs index 13, so a lastIndex of 12 gives bad quality.
    if (address.offset + elements - 1 > state.lastIndex) return result;
    if (win::TickElapsed(GetTickCount(), state.lastUpdate) > HealthTimeoutMs()) {
      result.quality = kQualityStale;
      return result;
    }
  }
  const DATATYPE element = ScalarType(type);
  const bool array = address.IsArray();
  if (array && element != DATATYPE_LONG && element != DATATYPE_DWORD && element != DATATYPE_FLOAT) return result;
  for (int i = 0; i < elements; ++i) {
    const int offset = address.offset + i;
    std::optional<std::uint32_t> value;
    if (address.element == Element::Bit) {
      if (const auto bit = m_image.Bit(bin, offset)) value = *bit ? 1u : 0u;
    } else if (const auto word = m_image.Word(bin, offset)) {
      if (element == DATATYPE_BOOLEAN) {
        value = (*word & address.mask) != 0 ? 1u : 0u;
      } else if (element == DATATYPE_SHORT || element == DATATYPE_WORD) {
        // Two 16-bit values share a word: 0x12345678 gives 0x1234 for the high half and 0x5678 for
        // the low.
        value = address.highHalf ? *word >> 16 : *word & 0xFFFFu;
      } else {
        value = *word;
      }
    }
    if (!value) {
      result.values.clear();
      return result;
    }
    result.values.push_back(*value);
  }
  result.quality = kQualityGood;
  return result;
}

bool TriconexNode::StatusValue(StatusSelector selector) const {
  switch (selector) {
    case StatusSelector::PrimaryNetworkError:
      return NetworkInError(Network::Primary);
    case StatusSelector::SecondaryNetworkError:
      return NetworkInError(Network::Secondary);
    case StatusSelector::UpdatesFromPrimary:
      return m_active == Network::Primary;
    case StatusSelector::UpdatesFromSecondary:
      return m_active == Network::Secondary;
    case StatusSelector::None:
      break;
  }
  return false;
}

void TriconexNode::Service() {
  if (m_inFlight) RetryWrites();
  CheckHealth();
  if (m_receivedSincePass.exchange(false)) m_host.SetDeviceError(false);
  for (int i = 0; i < kDatagramsPerPass; ++i) {
    Received received;
    {
      std::lock_guard hold(m_queueLock);
      if (m_queue.empty()) break;
      received = std::move(m_queue.front());
      m_queue.pop_front();
    }
    HandleDatagram(received);
  }
  KeepSubscription();
}

void TriconexNode::OnDatagram(std::span<const std::uint8_t> datagram, Network network) {
  {
    std::lock_guard hold(m_queueLock);
    m_queue.push_back({{datagram.begin(), datagram.end()}, network});
  }
  // Receipt counts before the content is checked: even a malformed datagram shows that the network
  // is alive.
  NetworkState& state = m_networks[Index(network)];
  state.lastReceive = GetTickCount();
  state.inError = false;
  m_receivedSincePass = true;
}

// ---- subscriptions ----

void TriconexNode::KeepSubscription() {
  const NodeSettings now = m_host.Settings();
  const DWORD tick = GetTickCount();
  const bool intervalPassed =
      m_binUsers.Any() && win::TickElapsed(tick, m_lastSubscription) >= 1000u * now.subscriptionIntervalS;
  // m_boundNode starts at -1, which no 8-bit node number equals, so the first pass forces the
  // question before an interval has run.
  const std::optional<BinUsers::Change> change = m_binUsers.TakeChange(intervalPassed || m_boundNode != now.nodeNumber);
  if (!change) return;
  {
    std::lock_guard hold(m_lock);
    for (int bin = 0; bin < kBinCount; ++bin) {
      // The shift binds before the &, so bin 3 tests the value 8. A later user of the bin then
      // reads "never received" instead of old data.
      if ((change->dropped & 1u << bin) != 0) m_bins[bin].received = false;
    }
  }
  // The binding takes the adapters' locks, which rank above the node's.
  m_host.RefreshBinding();
  // SendOnNetworks looks at m_settings.redundancy, so the new settings must be in place before the
  // send.
  m_settings = now;
  m_boundNode = now.nodeNumber;
  if (!SendOnNetworks(tsaa::Subscription(now.nodeNumber, now.family, change->used, now.periodMs), std::nullopt)) {
    // m_lastSubscription stays unchanged, so an interval that has passed still counts as passed on
    // the next pass.
    m_binUsers.Restore(*change);
    return;
  }
  m_lastSubscription = tick;
  if (change->used != 0) {
    m_subscriptionTick = tick;
    m_subscriptionSent = true;
    m_firstUpdateSeen = false;
  }
}

bool TriconexNode::SendOnNetworks(std::span<const std::uint8_t> datagram, std::optional<Network> only) {
  bool sent = false;
  for (const Network network : {Network::Primary, Network::Secondary}) {
    if (only && *only != network) continue;
    if (network == Network::Secondary && !m_settings.redundancy) continue;
    if (!m_host.HasNetwork(network)) continue;
    // SendOn stands first so that it runs even when the other network has taken the datagram;
    // success on one is enough.
    sent = m_host.SendOn(network, datagram) || sent;
  }
  return sent;
}

// ---- network health ----

void TriconexNode::Activate(Network network) {
  if (m_active == network) return;
  m_active = network;
  std::lock_guard hold(m_lock);
  // Frames from the two networks must not be joined into one update: a Middle or Last frame is now
  // refused until a First one arrives.
  m_sequenceActive = false;
}

void TriconexNode::CheckHealth() {
  const DWORD tick = GetTickCount();
  if (m_suspended) {
    if (m_subscriptionSent && (m_firstUpdateSeen || win::TickElapsed(tick, m_subscriptionTick) > HealthTimeoutMs())) {
      m_suspended = false;
    }
    return;
  }
  NetworkState& primary = m_networks[Index(Network::Primary)];
  NetworkState& secondary = m_networks[Index(Network::Secondary)];
  if (win::TickElapsed(tick, primary.lastReceive) > HealthTimeoutMs()) primary.inError = true;
  // Without redundancy the secondary is held in error, so the test for two silent networks below
  // depends on the primary alone.
  if (!m_settings.redundancy || win::TickElapsed(tick, secondary.lastReceive) > HealthTimeoutMs()) {
    secondary.inError = true;
  }
  // The secondary stays active until it fails itself; a recovered primary alone does not cause a
  // switch back.
  if (m_active == Network::Primary) {
    if (!primary.inError) return;
    if (m_settings.redundancy) Activate(Network::Secondary);
  } else if (secondary.inError) {
    Activate(Network::Primary);
  }
  if (primary.inError && secondary.inError && !m_host.DeviceInError()) {
    m_host.Log(messages::kNotResponding.id, text::Format(messages::kNotResponding.text, m_settings.deviceName.c_str()));
    m_host.SetDeviceError(true);
  }
}

}  // namespace nx::triconex
