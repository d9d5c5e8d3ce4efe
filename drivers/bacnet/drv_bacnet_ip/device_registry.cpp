/*
 * Decides which client's queue gets a datagram that the node received. Route filters and decodes
 * it, works out the sender's BACnet address and asks OwnerOf, which looks at the registration
 * owner, the bound addresses and the awaited instances in turn. The tables hold plain queue
 * pointers, so a client must take its entries out before its queue goes away. The methods lock for
 * themselves, except OwnerOf, which relies on Route holding the lock.
 */
#include "drivers/bacnet/drv_bacnet_ip/device_registry.h"

#include <mutex>
#include <variant>

#include "drivers/protocols/bacnet/services.h"
#include "platform/win/clock.h"

namespace nx::bacnet {

void DeviceRegistry::SetEndpoint(const NodeEndpoint& endpoint) {
  std::lock_guard lock(m_lock);
  m_endpoint = endpoint;
}

NodeEndpoint DeviceRegistry::Endpoint() {
  std::lock_guard lock(m_lock);
  return m_endpoint;
}

bool DeviceRegistry::AddDeviceInstance(ReceiveQueue* client, std::uint64_t key) {
  std::lock_guard lock(m_lock);
  // A second add of the same key is refused even when it comes from the same client.
  return m_instances.emplace(key, client).second;
}

void DeviceRegistry::RemoveDeviceInstance(std::uint64_t key) {
  std::lock_guard lock(m_lock);
  // The holder is not checked: a client whose add returned false must not remove the key, or it
  // drops the other client's entry.
  m_instances.erase(key);
}

bool DeviceRegistry::AddDeviceAddress(ReceiveQueue* client, const std::string& address) {
  std::lock_guard lock(m_lock);
  return m_addresses.emplace(address, client).second;
}

void DeviceRegistry::RemoveDeviceAddress(const std::string& address) {
  std::lock_guard lock(m_lock);
  m_addresses.erase(address);
}

void DeviceRegistry::SetRegistrationOwner(ReceiveQueue* client) {
  std::lock_guard lock(m_lock);
  m_registrationOwner = client;
}

void DeviceRegistry::ClearRegistrationOwner() { SetRegistrationOwner(nullptr); }

bool DeviceRegistry::OwnedByOther(const ReceiveQueue* client) {
  std::lock_guard lock(m_lock);
  return m_registrationOwner != nullptr && m_registrationOwner != client;
}

void DeviceRegistry::StartRegistrationTimer(bool enabled, std::uint16_t timeToLive) {
  std::lock_guard lock(m_lock);
  m_registered = enabled;
  // The longest time, 65535 seconds, is 65535000 ms and fits a DWORD.
  m_registrationMs = enabled ? DWORD{timeToLive} * 1000 : 0;
  m_registrationStart = enabled ? GetTickCount() : 0;
}

DWORD DeviceRegistry::RegistrationRemaining() {
  std::lock_guard lock(m_lock);
  if (!m_registered) return 0;
  const DWORD elapsed = nx::win::TickElapsed(GetTickCount(), m_registrationStart);
  if (elapsed >= m_registrationMs) {
    m_registered = false;
    return 0;
  }
  return m_registrationMs - elapsed;
}

RouteResult DeviceRegistry::Route(std::span<const std::uint8_t> bytes, std::uint32_t sourceIp,
                                  std::uint16_t sourcePort) {
  std::lock_guard lock(m_lock);
  if (bytes.empty() || bytes[0] != kBacnetIp) return RouteResult::Ignored;
  if (sourceIp == m_endpoint.ip && sourcePort == m_endpoint.port) return RouteResult::Ignored;
  Datagram datagram;
  if (DecodeDatagram(bytes, datagram) != DatagramResult::Ok) return RouteResult::Undecodable;
  const bool viaBbmd = datagram.function == BvllFunction::ForwardedNpdu || datagram.function == BvllFunction::Result;
  // An unset bbmdIp is unequal to every address, so without a configured BBMD all forwards and
  // results end here. The BBMD must also send from the port number that the node itself uses.
  if (viaBbmd && (m_endpoint.bbmdIp != sourceIp || sourcePort != m_endpoint.port)) return RouteResult::NotFromBbmd;

  // A forwarded datagram names its original sender; otherwise the UDP sender counts.
  ReceivedMessage message{.raw = Bytes(bytes.begin(), bytes.end()),
                          .source = datagram.originalSource.value_or(MakeBipAddress(sourceIp, sourcePort))};
  // A source in the NPDU takes precedence, as for a device behind a router. Without one, the
  // sender is on the node's own network.
  if (datagram.npdu && datagram.npdu->source) {
    message.sourceAddress = *datagram.npdu->source;
  } else {
    message.sourceAddress = {m_endpoint.network, Bytes(message.source.begin(), message.source.end())};
  }
  ReceiveQueue* owner = OwnerOf(datagram, message);
  if (owner == nullptr) return RouteResult::NoOwner;
  // Pushed under the lock, so the owner cannot be removed between the lookup and the push.
  owner->Push(std::move(message));
  return RouteResult::Queued;
}

ReceiveQueue* DeviceRegistry::OwnerOf(const Datagram& datagram, const ReceivedMessage& message) {
  if (datagram.function == BvllFunction::Result) return m_registrationOwner;
  // Bound addresses come first, so an I-Am from a bound device goes to its client and not to one
  // still discovering.
  if (const auto bound = m_addresses.find(FormatAddress(message.sourceAddress)); bound != m_addresses.end()) {
    return bound->second;
  }
  const bool iAm = datagram.apdu && datagram.apdu->type == PduType::UnconfirmedRequest &&
                   datagram.apdu->serviceChoice == static_cast<std::int32_t>(UnconfirmedService::IAm);
  if (!iAm || m_instances.empty()) return nullptr;
  UnconfirmedRequest request;
  if (DecodeUnconfirmedServiceRequest(0, datagram.apdu->data, request) != Status::Ok) return nullptr;
  const auto* announced = std::get_if<IAmRequest>(&request);
  if (announced == nullptr) return nullptr;
  // Network 1 with instance 1001 gives the key 4194304 + 1001 = 4195305.
  const auto waiting = m_instances.find(MakeDeviceKey(message.sourceAddress.network, announced->device.instance));
  return waiting == m_instances.end() ? nullptr : waiting->second;
}

}  // namespace nx::bacnet
