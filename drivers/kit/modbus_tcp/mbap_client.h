// The Modbus TCP/UDP client socket of one request slot: frames each request with the MBAP
// header and a fresh transaction identifier and sends it on the driver kit's stream or
// datagram link of the device (connect on demand, the inter-request delay when one is set),
// where the MBAP framer and matcher take the response to the request; the response PDU, or the
// news that no usable response came, goes back to the owner.
//
// At most one request is outstanding: the owner posts the next one only after OnResponse.
// BuildRequest, SetTarget and Stop are the owner's; the owner may post from inside OnResponse
// (on the link's event loop). A client runs on an event loop of its own unless it is given the
// loop of its channel, which serves every device of the channel on one thread: a run of
// requests to one or several devices then goes on without a hand-over between threads. Join
// and Stop wait for the loop, so they must not be called while holding a lock that OnResponse
// takes; an owner of several clients asks all of them to stop (RequestStop), then joins all,
// and only then stops (closes) any.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "drivers/kit/modbus_tcp/mbap_client_match.h"
#include "drivers/kit/transport/link.h"
#include "drivers/kit/transport/no_adapter.h"
#include "platform/net/socket.h"

namespace nx::kit {
class EventLoop;
}  // namespace nx::kit

namespace nx::modbus {

class MbapClientOwner {
 public:
  // The response PDU; empty when no usable response came.
  virtual void OnResponse(std::span<const std::uint8_t> pdu) = 0;
  // No response came, for the reason given; by default an empty response.
  virtual void OnNoResponse(kit::LinkFailure) { OnResponse({}); }
  // The address of the local adapter the socket binds to (host byte order; kit::kNoAdapter: none),
  // asked with every request.
  virtual std::uint32_t AdapterAddress() { return kit::kNoAdapter; }
  // Diagnostics copies of every frame sent and every chunk received.
  virtual void OnTxFrame(std::span<const std::uint8_t>) {}
  virtual void OnRxFrame(std::span<const std::uint8_t>) {}
  // Binding to the adapter failed; told once until a bind succeeds.
  virtual void OnBindFailed() {}

 protected:
  ~MbapClientOwner() = default;
};

struct MbapTransport {
  std::uint32_t connectTimeoutS = 3;
  bool udp = false;
  std::uint32_t interRequestDelayMs = 0;
};

struct MbapDestination {
  std::uint32_t address = 0;  // IPv4, host byte order
  std::uint16_t port = 502;
  std::uint8_t unit = 0;
  std::uint32_t replyTimeoutMs = 1000;
};

class MbapClient {
 public:
  // On an event loop of its own.
  MbapClient(MbapClientOwner& owner, const MbapTransport& transport);
  // On the channel's loop, which its owner starts, and stops after the client.
  MbapClient(MbapClientOwner& owner, const MbapTransport& transport, kit::EventLoop& loop);
  ~MbapClient();
  MbapClient(const MbapClient&) = delete;
  MbapClient& operator=(const MbapClient&) = delete;

  // Starts the event loop; false when its thread or its descriptors cannot be made.
  bool StartThread();
  // The client tells its owner nothing more.
  void RequestStop();
  // Asks the client to stop and ends a loop of its own (waiting for it); the socket stays.
  void Join();
  // Stops the client (the request in progress gets no outcome) and closes the socket.
  void Stop();

  // Before each request: a change of protocol closes the socket so that the next request
  // reconnects with the new one.
  void SetTarget(const MbapTransport& transport);
  // Frames and posts one request PDU (1 to 253 bytes). True when posted or sent; false when
  // the PDU cannot be framed or the loop does not run.
  bool BuildRequest(std::span<const std::uint8_t> pdu, const MbapDestination& destination);

  // For tests and diagnostics.
  std::uint16_t TransactionId() const { return m_transactionId.load(); }
  std::uint32_t BadReplies() const;
  bool IsConnected() const;

 private:
  // The links and their MBAP framing (mbap_client.cpp), kept out of this header.
  class Links;

  MbapClientOwner& m_owner;
  MbapTransport m_transport;
  std::atomic<std::uint16_t> m_transactionId{0};
  std::unique_ptr<Links> m_links;
};

}  // namespace nx::modbus
