// The MBAP transport of a Modbus TCP/UDP channel object, one for every Modbus driver that polls
// devices over Ethernet: the MBAP client of each device's socket slot on the channel's event
// loop, under the driver kit's request cycle (drivers/kit/transport/request_cycle.h), which
// owns the request in flight, its attempts and retries on the tick after a request that got no
// usable reply, and the next request taken on the reply's thread as soon as one ends. The MBAP
// client times replies out itself and tells the cycle.
//
// What is the driver's (where requests come from, what is served without traffic, how the
// PDU is built, how a reply is checked and completed, its messages, tag generation) is its
// MbapCycleClient, whose hooks run under the cycle's lock.
//
// Threads: Tick runs on the timer thread and gives the tick back at once while a reply holds
// the lock (that thread posts the next request itself); replies come on the loop's thread.
// StopSockets waits for the loop: call it without holding the lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "drivers/kit/modbus_tcp/mbap_client.h"
#include "drivers/kit/transport/request_cycle.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/win/types.h"

class CChannel;
class CDevice;

namespace nx::kit {
class EventLoop;
}  // namespace nx::kit

namespace nx::modbus {

// Socket slots of a cycle: one per device number (or slot 0 for all).
inline constexpr int kTcpClientSlots = 8192;

// The driver's hooks; a reply is the response PDU.
using MbapCycleClient = kit::RequestCycleClient<std::span<const std::uint8_t>>;

class MbapRequestCycle final : public MbapClientOwner, private kit::RequestResend {
 public:
  // Binding failures are logged with `bindFailedMessage` and the adapter's name.
  MbapRequestCycle(MbapCycleClient& client, CChannel* channel, kit::EventLoop& loop, UINT bindFailedMessage);
  ~MbapRequestCycle();
  MbapRequestCycle(const MbapRequestCycle&) = delete;
  MbapRequestCycle& operator=(const MbapRequestCycle&) = delete;

  // The lock the hooks run under, for the client's own steps off the cycle's threads.
  sync::OrderedMutex& Lock() { return m_lock; }
  void Tick();
  // Makes every socket slot at once; throws std::bad_alloc.
  void ReserveSockets() { m_sockets.resize(kTcpClientSlots); }
  // Stops every socket: first all tell nothing more, then the loop is waited for, then they close.
  void StopSockets();

  // The steps below are the hooks' (under the lock).
  // The socket of the slot with the transport set; made on first use. Null for a slot out of
  // range or a socket whose loop does not start (the next request tries again).
  MbapClient* SocketFor(int slot, const MbapTransport& transport);
  // A transaction starts on the socket to the destination, with the device's attempts.
  void Begin(MbapClient& socket, const MbapDestination& destination, CDevice& device);
  // Sends a PDU of the transaction (kept, so that a retry sends it again). False when it could
  // not go out: the next tick retries it.
  bool Send(std::span<const std::uint8_t> pdu);
  // The transaction ended: idle.
  void Finish() { m_cycle.Finish(); }
  // The transaction ended without a retry; the cycle waits for the next tick.
  void Abandon() { m_cycle.Abandon(); }
  bool Idle() const { return m_cycle.Idle(); }
  // A connection the peer refuses (or that cannot be made) fails the request at once, without
  // the remaining attempts.
  void FailRefusedConnects(bool fail) { m_failRefusedConnects = fail; }

  void OnResponse(std::span<const std::uint8_t> pdu) override;
  void OnNoResponse(kit::LinkFailure why) override;
  std::uint32_t AdapterAddress() override;
  void OnTxFrame(std::span<const std::uint8_t> frame) override;
  void OnRxFrame(std::span<const std::uint8_t> frame) override;
  void OnBindFailed() override;

 private:
  // The same PDU again, on the same socket.
  void Resend() override { Post(); }
  bool Post();

  CChannel* const m_channel;
  kit::EventLoop& m_loop;
  const UINT m_bindFailedMessage;

  // The channel's transaction state: taken under the driver's channel table by the tick, alone
  // by the loop's thread, and held while a reply completes its request (the scan tag table).
  sync::OrderedMutex m_lock{sync::LockLevel::kDriverChannel};
  std::vector<std::unique_ptr<MbapClient>> m_sockets;  // by slot
  kit::RequestCycle<std::span<const std::uint8_t>> m_cycle;
  MbapClient* m_socket = nullptr;
  MbapDestination m_destination;
  std::uint8_t m_pdu[kMbapClientBufferSize] = {};
  std::size_t m_pduLength = 0;
  bool m_failRefusedConnects = false;
};

}  // namespace nx::modbus
