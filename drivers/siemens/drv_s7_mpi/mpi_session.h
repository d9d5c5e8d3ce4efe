// The PC's side of an MPI adapter for one request at a time, on the adapter link (mpi_link.h):
// the adapter's initialisation, the connection to the request's node (connect request, the
// controller's reference, the connection acknowledgement, the setup of the communication and
// its data acknowledgement) and the transaction of the S7 job (the job frame, the controller's
// reply, the data acknowledgement that advances the node's sequence number).
//
// In the set-up a frame that is not the one due is looked at for what it says: a disconnect
// indication of the connection's local reference starts the connection again with the next
// free local reference above it (or resets everything when none is left, or when the
// controller's reference is out of range); one of the whole adapter ends the set-up; the
// adapter's error text is kept. The set-up then waits for the adapter's next frame. In the
// transaction a frame that is neither the controller's acknowledgement nor the reply to the
// job resets everything. What then remains in work runs into its time-out, which the channel
// counts; `Retry` starts the request again where the link allows it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "drivers/protocols/s7/mpi_frames.h"
#include "drivers/siemens/drv_s7_mpi/mpi_link.h"
#include "drivers/siemens/drv_s7_mpi/node_table.h"

namespace nx::s7mpi {

// The adapter's settings: the PC's station, the bus, how the port is reached.
struct MpiAdapterSettings {
  std::uint8_t localStation = 0;
  protocols::s7::MpiHighestStation highest = protocols::s7::MpiHighestStation::Hsa31;
  bool onlyMaster = true;
  bool encapsulated = false;  // the port is the framework's Ethernet encapsulation
};

// How a request ended; `Pending` while it is in work.
enum class MpiResult : std::uint8_t { Pending, Success, AddressError };

class MpiSession {
 public:
  // The longest reply data kept.
  static constexpr std::size_t kMaxData = 255;

  explicit MpiSession(MpiLink::Output output) : m_link(std::move(output)) {}

  void Configure(const MpiAdapterSettings& settings);

  // A request to `station`: the S7 message of its read or write job. Sends the first STX.
  void Start(std::uint8_t station, bool write, std::span<const std::uint8_t> message);
  MpiResult Feed(std::uint8_t byte);
  // The request's time-out ran out with attempts left: true when it goes again (from the
  // transaction's first step on a connected node, else from a new adapter initialisation),
  // false when the link was in no state to go again and the request fails at once.
  bool Retry();
  // Every connection dropped, the adapter to be initialised again.
  void ResetAll();

  bool Connecting() const { return m_mode == Mode::Connecting; }
  bool Connected(std::uint8_t station) { return m_nodes.Node(station).connected; }
  // The adapter reported an error text since the request started.
  bool AdapterError() const { return m_adapterError; }
  // A read's data.
  const std::vector<std::uint8_t>& Data() const { return m_data; }
  const MpiNode& Node() { return m_nodes.Node(m_station); }
  MpiLink::State LinkState() const { return m_link.state(); }

 private:
  enum class Mode : std::uint8_t { Idle, Connecting, Transaction };
  enum class Step : std::uint8_t {
    // the connection set-up
    InitStx,
    InitAck,
    InitReply,
    ConnectStx,
    ConnectAck,
    ConnectReply,
    ConnectionAckStx,
    ConnectionAckAck,
    SetupStx,
    SetupAck,
    SetupConfirm,
    SetupReply,
    SetupDataAckStx,
    SetupDataAckAck,
    // the transaction
    JobStx,
    JobAck,
    JobReply,
    DataAckStx,
    DataAckAck,
    Finished,
  };

  void StartSetup();
  void StartTransaction();
  void Send(std::span<const std::uint8_t> frame) { m_link.SendFrame(protocols::s7::MpiFramed(frame)); }
  void SendStxFor(Step next);
  MpiResult OnEvent(MpiLink::Event event);
  void OnSetupEvent(MpiLink::Event event);
  MpiResult OnTransactionEvent(MpiLink::Event event);
  bool ConnectReplyFits(const std::vector<std::uint8_t>& frame);
  bool ConnectionAckFits(const std::vector<std::uint8_t>& frame);
  void SetupFailed(const std::vector<std::uint8_t>& frame);
  bool TakeReply(const std::vector<std::uint8_t>& frame);

  MpiLink m_link;
  MpiNodeTable m_nodes;
  MpiAdapterSettings m_settings;
  bool m_initialised = false;
  bool m_adapterError = false;

  Mode m_mode = Mode::Idle;
  Step m_step = Step::Finished;
  std::uint8_t m_station = 0;
  bool m_write = false;
  std::vector<std::uint8_t> m_message;
  MpiResult m_result = MpiResult::Pending;
  std::vector<std::uint8_t> m_data;
};

}  // namespace nx::s7mpi
