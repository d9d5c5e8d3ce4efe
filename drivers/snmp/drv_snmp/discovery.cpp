#include "drivers/snmp/drv_snmp/discovery.h"

#include <chrono>
#include <future>
#include <optional>
#include <thread>

#include "drivers/kit/transport/datagram_client.h"
#include "drivers/kit/transport/length_framers.h"
#include "drivers/kit/transport/stream_client.h"
#include "drivers/protocols/snmp_ber/ber.h"
#include "drivers/protocols/snmp_ber/snmp_message.h"
#include "drivers/snmp/drv_snmp/settings.h"
#include "platform/text/format.h"

namespace nx::snmp {
namespace {

using nx::snmp::CSnmpMessage;

// The longest community the scan sends, in characters (one octet each).
constexpr std::size_t kCommunityCharacters = 511;
// How often a waiting probe looks at the stop flag.
constexpr auto kStopSlice = std::chrono::milliseconds(10);

// Takes a reply when it decodes and carries the request's ID; anything else fails the probe
// (it receives once).
class ReplyMatcher final : public nx::kit::Matcher {
 public:
  explicit ReplyMatcher(std::uint32_t requestId) : m_requestId(requestId) {}
  Verdict Judge(std::span<const std::uint8_t> frame) override {
    CSnmpMessage reply(frame.data(), frame.size());
    return reply.Decode() && reply.RequestId() == m_requestId ? Verdict::Accept : Verdict::FailTry;
  }

 private:
  std::uint32_t m_requestId;
};

// Hands the probe's outcome to the waiting scan thread, once.
class ProbeOwner final : public nx::kit::LinkOwner {
 public:
  std::future<bool> Outcome() { return m_outcome.get_future(); }
  void OnReply(std::span<const std::uint8_t>) override { Tell(true); }
  void OnNoReply(nx::kit::LinkFailure) override { Tell(false); }

 private:
  void Tell(bool found) {
    if (m_told.exchange(true)) return;
    m_outcome.set_value(found);
  }

  std::promise<bool> m_outcome;
  std::atomic<bool> m_told{false};
};

std::u16string Dotted(std::uint32_t address) {
  return nx::text::Format(u"%d.%d.%d.%d", address >> 24, address >> 16 & 0xFF, address >> 8 & 0xFF, address & 0xFF);
}

}  // namespace

nx::kit::Framer::Result CSnmpMessageFramer::Scan(std::span<const std::uint8_t> bytes) const {
  if (bytes.empty()) return {};
  if (bytes[0] != nx::ber::kSequence) return {Status::Bad, 0};
  const Result framed = nx::kit::BerFrameLength(bytes);
  if (framed.status != Status::Frame) return framed;
  if (framed.length > nx::snmp::kMessageCapacity) return {Status::Bad, 0};
  if (bytes.size() < framed.length) return {};
  return framed;
}

bool ProbeAgent(nx::kit::EventLoop& loop, const ProbeTarget& target, int version, const std::atomic<bool>& stop) {
  CSnmpMessage request(nx::snmp::kGetNextRequest);
  request.SetVersion(version);
  request.SetCommunity(target.community);
  if (!request.AddNull(target.objectId)) return false;
  const std::span<const std::uint8_t> octets = request.Encode();
  if (octets.empty()) return false;

  nx::kit::LinkRules rules;
  rules.connectTimeoutMs = target.timeoutMs;
  rules.receiveCapacity = nx::snmp::kMessageCapacity;
  rules.maxBadReplies = 0;
  rules.keepAlive = false;
  const CSnmpMessageFramer framer;
  ReplyMatcher matcher(request.RequestId());
  ProbeOwner owner;
  std::future<bool> outcome = owner.Outcome();
  std::optional<nx::kit::StreamClient> stream;
  std::optional<nx::kit::DatagramClient> datagram;
  nx::kit::Link* link = nullptr;
  if (target.protocol == kDiscoveryTcp) {
    link = &stream.emplace(loop, owner, framer, matcher, rules);
  } else {
    rules.drainBeforeSend = true;
    link = &datagram.emplace(loop, owner, framer, matcher, rules);
  }
  const nx::kit::LinkPeer peer{.remote = {target.address, target.port}, .adapter = target.adapter, .localPort = 0};
  bool found = false;
  if (link->Request(peer, octets, target.timeoutMs)) {
    // The link's own time-outs end the wait; the bound only guards against a loop that stops.
    const auto bound = std::chrono::steady_clock::now() + std::chrono::milliseconds(2 * target.timeoutMs + 1000);
    while (!stop.load() && std::chrono::steady_clock::now() < bound) {
      if (outcome.wait_for(kStopSlice) == std::future_status::ready) {
        found = outcome.get();
        break;
      }
    }
  }
  link->Close();
  std::this_thread::yield();
  return found && !stop.load();
}

CNetworkDiscovery::CNetworkDiscovery() = default;

CNetworkDiscovery::~CNetworkDiscovery() { StopAndJoin(); }

bool CNetworkDiscovery::StartScan(std::uint32_t start, std::uint32_t end, int retries) {
  if (m_scanning.load()) return false;
  if (m_thread.Owned()) m_thread.Join(INFINITE);
  m_scanning = true;
  if (!m_thread.Start([this, start, end, retries] {
        Scan(start, end, retries);
        m_scanning = false;
        ScanEnded();
      })) {
    m_scanning = false;
    return false;
  }
  return true;
}

void CNetworkDiscovery::StopAndJoin() {
  Stop();
  if (m_thread.Owned()) m_thread.Join(INFINITE);
}

int CNetworkDiscovery::Scan(std::uint32_t start, std::uint32_t end, int retries) {
  m_stop = false;
  m_found = 0;
  if (start > end) {
    ShowMessage(u"End address is lower than Start address");
    return 0;
  }
  for (std::uint64_t address = start; address <= end; ++address) {
    if (m_stop.load()) {
      ShowStatus(u"Search terminated");
      return 1;
    }
    const std::uint32_t last = address & 0xFF;
    if (last == 0 || last == 255) continue;
    ProbeAddress(static_cast<std::uint32_t>(address), retries);
  }
  ShowStatus(u"Search completed");
  return 0;
}

void CNetworkDiscovery::ProbeAddress(std::uint32_t, int) {}
void CNetworkDiscovery::ShowStatus(const std::u16string&) {}
void CNetworkDiscovery::ShowMessage(const std::u16string&) {}

CSnmpDiscovery::CSnmpDiscovery() = default;

CSnmpDiscovery::~CSnmpDiscovery() {
  // The scan thread probes on the loop: it ends before the loop goes.
  StopAndJoin();
  if (m_loop != nullptr) m_loop->Stop();
}

std::u16string CSnmpDiscovery::EstimateText(int timeoutMs, int retries) {
  constexpr float kSecondsPerMs = 0.001f;
  const double seconds = static_cast<double>(static_cast<float>(timeoutMs) * kSecondsPerMs) * (retries + 1) * 2;
  return nx::text::Format(u"Maximum scan time per address: %3.1f seconds", seconds);
}

bool CSnmpDiscovery::Probe(std::uint32_t address, int version) {
  if (m_loop == nullptr) {
    m_loop = std::make_unique<nx::kit::EventLoop>();
    if (!m_loop->Start()) {
      m_loop.reset();
      return false;
    }
  }
  ProbeTarget target;
  target.address = address;
  target.port = static_cast<std::uint16_t>(port.load());
  target.protocol = protocol.load();
  target.adapter = adapter;
  target.timeoutMs = static_cast<DWORD>(timeoutMs.load());
  target.community = community.substr(0, kCommunityCharacters);
  return ProbeAgent(*m_loop, target, version, StopFlag());
}

void CSnmpDiscovery::ProbeAddress(std::uint32_t address, int retries) {
  const int scanProtocol = protocol.load();
  const char16_t* name = scanProtocol == kDiscoveryTcp ? u"tcp" : u"udp";
  const auto text = [&](const char16_t* format) {
    return nx::text::Format(format, name, address >> 24, address >> 16 & 0xFF, address >> 8 & 0xFF, address & 0xFF,
                            port.load());
  };
  ShowStatus(text(u"Trying %s:%d.%d.%d.%d:%d SNMP Version 2c\r\n"));
  bool found = Probe(address, 1);
  bool v2c = found;
  if (Stopping()) return;
  while (!found) {
    ShowStatus(text(u"Trying %s:%d.%d.%d.%d:%d SNMP Version 1\r\n"));
    found = Probe(address, 0);
    if (found) break;
    if (retries <= 0) return;
    --retries;
    ShowStatus(text(u"Trying %s:%d.%d.%d.%d:%d SNMP Version 2c\r\n"));
    found = v2c = Probe(address, 1);
    if (Stopping()) return;
  }
  const std::u16string status = text(v2c ? u"Found SNMP Agent at %s:%d.%d.%d.%d:%d using V2c\r\n"
                                         : u"Found SNMP Agent at %s:%d.%d.%d.%d:%d using V1\r\n");
  FoundAgent agent{Dotted(address), v2c ? u"V2c" : u"V1",
                   static_cast<DWORD>(scanProtocol & 0xFFFF) + (v2c ? 0x10000u : 0u)};
  ++m_found;
  AgentFound(agent);
  ShowStatus(status);
}

void CSnmpDiscovery::AgentFound(const FoundAgent&) {}

void ApplyChosenAgent(DWORD itemData, int chosenPort, const CString& community, CSnmpDeviceProp& settings) {
  SnmpDeviceSettings s = settings.Get();
  s.snmpProtocol = static_cast<std::int32_t>(itemData & 0xFFFF) == kDiscoveryTcp ? kProtocolTcp : kProtocolUdp;
  s.snmpVersion = (itemData >> 16) != 0 ? kSnmpVersion2c : kSnmpVersion1;
  s.snmpPort = chosenPort;
  s.snmpCommunity = community;
  settings.Set(s);
}

}  // namespace nx::snmp
