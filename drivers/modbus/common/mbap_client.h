// The Modbus TCP/UDP client socket of one request slot: frames each request with the MBAP
// header and a fresh transaction identifier, connects on demand, sends (after the device's
// inter-request delay when one is set), receives on an I/O thread of its own, matches the
// response to the request and hands the response PDU, or the news that no usable response
// came, back to its owner.
//
// At most one request is outstanding: the owner posts the next one only after OnResponse.
// BuildRequest, SetTarget and Stop are the owner's; the owner may post from inside
// OnResponse (on the I/O thread). A request that an owner posts from the I/O thread of this or
// another of its clients is received on that thread, so that a run of requests to one or
// several devices goes on without a hand-over between threads. Join and Stop wait for the
// thread, so they must not be called while holding a lock that OnResponse takes; an owner of
// several clients asks all of them to stop (RequestStop), then joins all, and only then stops
// (closes) any, as one may be receiving on another's thread.
//
// Over TCP the first bytes of a response are awaited in a receive that waits in the kernel (one
// call where a wait and a receive would be two); RequestStop shuts the socket down to end it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <thread>

#include "drivers/modbus/common/mbap_client_match.h"
#include "drivers/modbus/common/stream_buffer.h"
#include "platform/net/io_wait.h"
#include "platform/net/socket.h"

namespace nx::modbus {

// No local adapter to bind to.
inline constexpr std::uint32_t kNoAdapter = 0xFFFFFFFFu;
// A socket whose responses fail to match this many times in a row is closed.
inline constexpr std::uint32_t kMaxBadReplies = 16;

class MbapClientOwner {
 public:
  // The response PDU; empty when no usable response came.
  virtual void OnResponse(std::span<const std::uint8_t> pdu) = 0;
  // The address of the local adapter the socket binds to (host byte order; kNoAdapter: none),
  // asked with every request.
  virtual std::uint32_t AdapterAddress() { return kNoAdapter; }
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
  MbapClient(MbapClientOwner& owner, const MbapTransport& transport);
  ~MbapClient();
  MbapClient(const MbapClient&) = delete;
  MbapClient& operator=(const MbapClient&) = delete;

  // Starts the I/O thread; false when it or its wake-up cannot be made.
  bool StartThread();
  // Interrupts the client's waits and tells its thread to end, without waiting for it.
  void RequestStop();
  // Asks the thread to end and waits for it; the socket stays as it is.
  void Join();
  // Ends the thread (interrupting any wait; the request in progress gets no outcome) and
  // closes the socket.
  void Stop();

  // Before each request: a change of protocol closes the socket so that the next request
  // reconnects with the new one.
  void SetTarget(const MbapTransport& transport);
  // Frames and posts one request PDU (1 to 253 bytes). True when posted or sent; false when
  // the PDU cannot be framed or an immediate send failed.
  bool BuildRequest(std::span<const std::uint8_t> pdu, const MbapDestination& destination);

  // For tests and diagnostics.
  std::uint16_t TransactionId() const { return m_transactionId.load(); }
  std::uint32_t BadReplies() const { return m_badReplies.load(); }
  bool IsConnected() const { return m_connected.load(); }

 private:
  class SocketSource;

  void Run();
  // Receives the replies to requests (of this client or others) that were sent on this thread.
  void RunAdoptedReads();
  void ConnectAndSend();
  void DelayedSend();
  void ReadReply();
  void ReadReplyTcp();
  void ReadReplyUdp();
  void OnBadReply(std::size_t declaredPdu);

  bool Connect();
  bool CreateSocket();
  bool ConnectSocket();
  bool SendRequest();
  // Drops what came since the last response: the bytes kept and what waits in the socket.
  void DrainInput();
  void CloseSocket();
  // Receives 1 to into.size() bytes (TCP) or one datagram (UDP) before the deadline; closes
  // the socket on a time-out, an error or a peer close. The bytes received, 0 on failure.
  std::size_t ReceiveSome(std::span<std::uint8_t> into, const net::Deadline& deadline);
  // The same for the first bytes of a TCP response, in one receive that waits in the kernel for
  // up to the reply time-out.
  std::size_t ReceiveFirst(std::span<std::uint8_t> into);
  // Posts work to the I/O thread.
  void PostWork(int work);
  // Hands the outcome of the request to the owner.
  void Report(std::span<const std::uint8_t> pdu);

  // What every request touches comes first, together; the buffers last.
  MbapClientOwner& m_owner;
  MbapTransport m_transport;
  MbapDestination m_destination;
  std::uint32_t m_adapterAddress = kNoAdapter;
  bool m_bindReport = true;

  net::Socket m_socket;                  // opened and closed under m_mutex, which RequestStop takes to shut it down
  std::uint32_t m_receiveTimeoutMs = 0;  // the socket's receive time-out; 0: none set
  std::uint32_t m_connectedAddress = 0;
  std::atomic<bool> m_connected{false};

  std::size_t m_sendLength = 0;
  // The last response did not end cleanly (or brought more than itself): input is drained
  // before the next request. Datagrams are drained before every request.
  bool m_drainBeforeSend = false;
  std::atomic<std::uint16_t> m_transactionId{0};
  std::uint16_t m_previousTransactionId = 0;
  std::atomic<std::uint32_t> m_badReplies{0};
  bool m_firstReplyWait = false;        // the next wait is the first of a reply (I/O thread only)
  MbapClient* m_adoptedRead = nullptr;  // a client whose reply this thread receives next (I/O thread only)
  std::atomic<bool> m_stopping{false};  // set under m_mutex, also read without it

  // Work for the I/O thread, guarded by m_mutex.
  enum Work : int { kNone = 0, kRead = 1, kConnect = 2, kDelayedSend = 4 };
  std::mutex m_mutex;
  std::condition_variable m_workPosted;
  int m_work = kNone;
  net::WakeEvent m_stopWake;  // interrupts socket waits on Stop
  std::thread m_thread;

  std::uint8_t m_sendBuffer[kMbapClientBufferSize] = {};
  std::uint8_t m_responsePdu[kMbapClientBufferSize] = {};
  // TCP responses as they arrive, room for two of the longest.
  StreamBuffer<2 * kMbapClientBufferSize> m_stream;
};

}  // namespace nx::modbus
