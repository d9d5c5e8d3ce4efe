// The MPI adapter session (mpi_session.h) on a serial master of the kit (the channel's): the
// PC's turns (its STX, its frames) are the master's frames, each with the request's time-out
// (while connecting the longer of it and the connect time-out); the answers the PC owes the
// adapter (the DLE to its STX, the acknowledgement of its frame) go out from the receive path as
// link bytes. Every change of the link's state starts the wait again. The exchange is the
// master's receiver; whoever runs the master (the channel) passes it the master's client hooks
// and takes the requests.
//
// A request that times out with attempts left goes again from where the link allows it (the
// transaction's first step, or a new initialisation of the adapter); a link that was in no
// state to go again fails the request at once. The last attempt resets every connection; the
// first such failure while connecting since the last connection is a connection time-out, the
// others request time-outs. After the adapter's error text the next frame waits a second.
//
// The exchange runs on its master's calls alone, so it needs no lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "drivers/kit/transport/serial_master.h"
#include "drivers/siemens/drv_s7_mpi/mpi_session.h"

namespace nx::s7mpi {

struct MpiRequest {
  CDevice* device = nullptr;
  std::uint8_t station = 0;
  bool write = false;
  std::vector<std::uint8_t> message;  // the S7 job
  int attempts = 1;
  std::uint32_t requestTimeoutMs = 0;
  std::uint32_t connectTimeoutMs = 0;
};

struct MpiOutcome {
  enum class End : std::uint8_t { Success, AddressError, Failed };
  End end = End::Failed;
  std::uint8_t station = 0;
  // What the failure logs: the connection time-out (once until the next connection), else
  // the request time-out; neither when the link could not go again.
  bool connectionTimeout = false;
  bool requestTimeout = false;
  std::span<const std::uint8_t> data;  // a read's
};

class MpiExchange final : public kit::SerialReceiver {
 public:
  // Each attempt sends the request's turn again; the wait runs from the last change of the link.
  static constexpr kit::SerialMasterRules kRules{
      .attempts = kit::AttemptsMeaning::Sends,
      .quietTimeouts = 0,
      .lateReplyTimeouts = 0,
  };
  // A second's pause before the next frame after the adapter's error text.
  static constexpr std::uint32_t kErrorTextPauseMs = 1000;

  class Owner {
   public:
    virtual ~Owner() = default;
    virtual void Finished(const MpiOutcome& outcome) = 0;
  };

  // `master`: run with kRules, this exchange its receiver.
  MpiExchange(kit::SerialMaster& master, Owner& owner);
  MpiExchange(const MpiExchange&) = delete;
  MpiExchange& operator=(const MpiExchange&) = delete;

  void Configure(const MpiAdapterSettings& settings) { m_session.Configure(settings); }

  // When the master takes its next request: the request begins with its first STX; false when
  // its job does not fit a frame (nothing is sent).
  bool Start(const MpiRequest& request);

  bool Busy() const { return m_master.Busy(); }
  const MpiSession& Session() const { return m_session; }

  // The master's client hooks (kit::SerialClient), passed on by whoever runs the master.
  void BeforeSend();
  kit::SerialClient::Verdict OnFrame();
  void OnTimedOut();
  void OnSentWithoutReply();

  // SerialReceiver: the session takes every byte; a change it makes is a frame for OnFrame.
  void Listen() override { m_turnSet = false; }  // the turn has gone
  void ListenAgain() override {}
  Result Feed(std::uint8_t byte, std::size_t pending) override;

 private:
  using Verdict = kit::SerialClient::Verdict;

  struct Chunk {
    std::vector<std::uint8_t> bytes;
    MpiLink::Sent kind;
  };

  void Output(std::span<const std::uint8_t> bytes, MpiLink::Sent kind);
  // Sends what the session has put out: answers at once, a turn as the master's next frame.
  Verdict Flush();
  bool SetTurn(std::span<const std::uint8_t> turn);
  MpiOutcome Failed() const;
  // The outcome of the reply that ended the request.
  MpiOutcome Replied() const;
  void Finish(MpiOutcome outcome);

  kit::SerialMaster& m_master;
  Owner& m_owner;
  MpiSession m_session;
  MpiRequest m_request;
  bool m_inWork = false;
  std::vector<Chunk> m_out;
  MpiResult m_result = MpiResult::Pending;
  bool m_turnSet = false;     // the next frame is the session's own turn, not a resend
  bool m_connecting = false;  // the request was connecting when last seen
  bool m_pauseDue = false;    // the adapter's error text came: the next frame waits
  bool m_errorSeen = false;
  bool m_connectionLogged = false;  // the connection time-out was logged since the last connection
};

}  // namespace nx::s7mpi
