/*
 * Carries out ADS requests over connections shared by all callers, one for each host. Read, Write
 * and ReadWrite check their pointers and build the request data; Call then finds the route, gets
 * or creates the host's connection and exchanges the packet on it. The mutex guards the open
 * count, the routes and the connection map, and is not held during an exchange.
 */
#include "drivers/twincat_optilogic/common/tcads/ads_client.h"

#include <mutex>
#include <utility>
#include <vector>

namespace nx::tcads {
namespace {

using namespace nx::ads;

// The port fills the low 16 bits with the address above it, so targets routed to the same host and
// port share one connection.
std::uint64_t HostKey(const net::Endpoint& host) { return std::uint64_t{host.address} << 16 | host.port; }

template <class Byte>
std::span<Byte> Bytes(Byte* data, ULONG length) {
  // A null pointer gives an empty span whatever the length says.
  return {data, data != nullptr ? length : 0};
}

}  // namespace

LONG AdsClient::PortOpen() {
  std::lock_guard lock(m_mutex);
  // Routes are read at the first open only; a changed route table counts once every open has been
  // closed and the port is opened again.
  if (m_opened++ == 0) m_routes = ReadAmsRoutes();
  return kLocalPort;
}

LONG AdsClient::PortClose() {
  std::map<std::uint64_t, std::shared_ptr<AdsConnection>> closing;
  {
    std::lock_guard lock(m_mutex);
    if (m_opened == 0) return kErrorPortNotOpen;
    // Only the close that matches the first open takes the connections. They are moved out so that
    // closing them happens without the mutex.
    if (--m_opened == 0) closing = std::exchange(m_connections, {});
  }
  for (auto& [host, connection] : closing) connection->Close();
  return 0;
}

LONG AdsClient::SetTimeout(LONG milliseconds) {
  if (milliseconds <= 0) return kErrorInvalidTimeout;
  // Applies to exchanges that start afterwards; a running one was handed its value at the start.
  m_timeoutMs.store(static_cast<DWORD>(milliseconds));
  return 0;
}

LONG AdsClient::Read(const void* address, ULONG group, ULONG offset, ULONG length, void* data) {
  // A null buffer is accepted when nothing is to be read into it.
  if (data == nullptr && length != 0) return kErrorInvalidParameter;
  return Call(address, kCommandRead, ReadRequestData(group, offset, length),
              Bytes(static_cast<std::uint8_t*>(data), length));
}

LONG AdsClient::Write(const void* address, ULONG group, ULONG offset, ULONG length, const void* data) {
  if (data == nullptr && length != 0) return kErrorInvalidParameter;
  return Call(address, kCommandWrite,
              WriteRequestData(group, offset, Bytes(static_cast<const std::uint8_t*>(data), length)), {});
}

LONG AdsClient::ReadWrite(const void* address, ULONG group, ULONG offset, ULONG readLength, void* readData,
                          ULONG writeLength, const void* writeData) {
  if ((readData == nullptr && readLength != 0) || (writeData == nullptr && writeLength != 0)) {
    return kErrorInvalidParameter;
  }
  return Call(
      address, kCommandReadWrite,
      ReadWriteRequestData(group, offset, readLength, Bytes(static_cast<const std::uint8_t*>(writeData), writeLength)),
      Bytes(static_cast<std::uint8_t*>(readData), readLength));
}

LONG AdsClient::Call(const void* address, std::uint16_t command, std::span<const std::uint8_t> data,
                     std::span<std::uint8_t> into) {
  if (address == nullptr) return kErrorInvalidParameter;
  // Neither the request nor its reply may exceed the largest AMS packet.
  constexpr std::size_t kMostData = kMaxAmsPacketBytes - kAmsHeaderBytes - 8;
  if (data.size() > kMostData || into.size() > kMostData) return static_cast<LONG>(kErrorInvalidSize);
  AdsCall call{.header = {}, .data = data, .into = into};
  // Reads exactly eight bytes, so the caller's address must be at least that long.
  call.header.target = AmsAddressFrom(std::span<const std::uint8_t, 8>(static_cast<const std::uint8_t*>(address), 8));
  call.header.command = command;
  std::shared_ptr<AdsConnection> connection;
  {
    std::lock_guard lock(m_mutex);
    // Checked under the mutex that PortClose takes, so no connection can enter the map after the
    // last close has emptied it.
    if (m_opened == 0) return kErrorPortNotOpen;
    call.header.source = {m_routes.localNetId, kLocalPort};
    const std::optional<net::Endpoint> host = RouteTo(m_routes, call.header.target.netId);
    if (!host) return static_cast<LONG>(kErrorNoRoute);
    // Creates an empty slot for a host not seen before, which the next line fills.
    std::shared_ptr<AdsConnection>& slot = m_connections[HostKey(*host)];
    if (!slot) slot = std::make_shared<AdsConnection>(*host);
    // The copy keeps the connection alive through the exchange even if PortClose drops it from the
    // map meanwhile.
    connection = slot;
  }
  // Runs without the mutex, so a slow host does not hold up calls to others.
  return connection->Exchange(call, m_timeoutMs.load());
}

}  // namespace nx::tcads
