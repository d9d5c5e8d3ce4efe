// The node of one Triconex device: it subscribes to the bins its tags use, keeps the data the
// module pushes for them in its image (the frames of an update checked in sequence, every
// datagram checked before anything is taken from it), answers tag reads from the image with a
// quality that tells a bin never received from one gone stale, gathers writes into write
// messages with their retries over the networks, and watches both networks' health: updates
// are taken from the active network only, a silent primary hands over to the secondary, and
// two silent networks put the device in error.
//
// Threads: OnDatagram runs on a socket's thread and only queues (the queue's lock) and notes
// the network's receipt; everything else runs on the channel's thread. The node lock guards the
// bins' and the sequence's state; the bins' users and the image have their own.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <vector>

#include "drivers/kit/transport/request_attempts.h"
#include "drivers/plc_protocols/drv_triconex_tcp/bin_users.h"
#include "drivers/plc_protocols/drv_triconex_tcp/data_image.h"
#include "drivers/plc_protocols/drv_triconex_tcp/node_host.h"
#include "drivers/plc_protocols/drv_triconex_tcp/node_messages.h"
#include "drivers/protocols/tsaa/update_frames.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/win/types.h"

namespace nx::triconex {

inline constexpr BYTE kQualityGood = 0xC0;
inline constexpr BYTE kQualityBad = 0x00;
inline constexpr BYTE kQualityNeverReceived = 0x1C;  // bad, out of service
inline constexpr BYTE kQualityStale = 0x44;          // uncertain, last usable value

struct ReadResult {
  BYTE quality = kQualityBad;
  // The elements read on good quality: a Boolean 0 or 1, a Short or Word its 16 bits, any
  // other its 32-bit word.
  std::vector<std::uint32_t> values;
  ULONGLONG stamp = 0;  // the bin's device time stamp (FILETIME); 0 until a Trident sent one
};

class TriconexNode {
 public:
  static constexpr int kDatagramsPerPass = 5;
  static constexpr std::size_t kWritesPerMessage = 4;  // more pending asks for a send

  explicit TriconexNode(NodeHost& host);

  // A tag starts or stops using a bin (its address was parsed or released).
  void AddBinUser(int bin);
  void DropBinUser(int bin);
  bool HasBinData(int bin) const;

  ReadResult Read(const TriconexAddress& address, DATATYPE type) const;
  bool StatusValue(StatusSelector selector) const;

  // False while a write message is in flight; else the request goes in front of the pending.
  bool QueueWrite(WriteRequest request);
  std::size_t WritesPending() const { return m_pending.size(); }
  bool ShouldSendWrites() const { return m_pending.size() >= kWritesPerMessage; }
  void SendWrites();
  bool WriteInFlight() const { return m_inFlight; }

  // One pass of the channel's thread: write retries, network health, up to five queued
  // datagrams, subscription upkeep.
  void Service();

  // A socket's thread: a datagram from the device's CM arrived on the network.
  void OnDatagram(std::span<const std::uint8_t> datagram, Network network);

  // What the networks look like, for the channel and tests.
  bool NetworkInError(Network network) const { return m_networks[Index(network)].inError.load(); }
  Network ActiveNetwork() const { return m_active; }
  bool Monitoring() const { return !m_suspended; }

 private:
  enum class WriteFault : std::uint8_t { Timeout, NoData, MessageType, NodeNumber, Model, Crc, Format, Code };
  struct BinState {
    int lastIndex = -1;
    DWORD lastUpdate = 0;
    bool received = false;
    ULONGLONG stamp = 0;
  };
  struct NetworkState {
    std::atomic<DWORD> lastReceive{0};
    std::atomic<bool> inError{false};
  };
  struct Received {
    std::vector<std::uint8_t> bytes;
    Network network = Network::Primary;
  };

  static std::size_t Index(Network network) { return static_cast<std::size_t>(network); }

  // Subscriptions.
  void KeepSubscription();
  bool SendOnNetworks(std::span<const std::uint8_t> datagram, std::optional<Network> only);
  // Network health.
  void CheckHealth();
  void Activate(Network network);
  // Received datagrams.
  void HandleDatagram(const Received& received);
  void HandleUpdate(std::span<const std::uint8_t> datagram);
  bool FrameInSequence(const protocols::tsaa::UpdateHead& head);
  void ReportUpdateFault(const messages::Message& message);
  void StoreBlocks(std::span<const protocols::tsaa::Block> blocks);
  void HandleWriteResponse(std::span<const std::uint8_t> datagram);
  // Writes.
  std::optional<protocols::tsaa::WriteItem> ItemOf(const WriteRequest& request) const;
  void RetryWrites();
  void SendInFlight(std::optional<Network> only);
  void CompleteWrites(std::optional<WriteFault> fault, std::uint8_t code = 0, std::uint8_t subReason = 0);
  DWORD HealthTimeoutMs() const { return 2u * m_settings.periodMs; }

  NodeHost& m_host;
  NodeSettings m_settings;
  DataImage m_image;

  mutable sync::OrderedMutex m_lock{sync::LockLevel::kDriverCard};
  std::array<BinState, kBinCount> m_bins{};
  BinUsers m_binUsers;
  DWORD m_lastSubscription = 0;  // channel thread
  int m_boundNode = -1;          // the device ID of the last binding
  // The frames of an update in progress.
  bool m_sequenceActive = false;
  int m_lastFrame = 0;
  std::uint8_t m_updateNumber = 0;
  bool m_reportArmed = true;

  // Monitoring (channel thread).
  std::atomic<bool> m_suspended{true};  // also set by DropBinUser
  std::atomic<bool> m_subscriptionSent{false};
  std::atomic<bool> m_firstUpdateSeen{false};
  DWORD m_subscriptionTick = 0;
  std::array<NetworkState, 2> m_networks;
  Network m_active = Network::Primary;

  // Writes (channel thread).
  std::deque<WriteRequest> m_pending;  // newest first
  std::uint8_t m_sequence = 0;
  std::vector<std::vector<std::uint8_t>> m_messages;  // in flight
  std::vector<bool> m_answered;
  DWORD m_lastSend = 0;
  kit::RequestAttempts m_attempts;
  int m_sends = 0;
  Network m_firstSendOn = Network::Primary;
  bool m_inFlight = false;

  // Received datagrams (queue lock).
  sync::OrderedMutex m_queueLock{sync::LockLevel::kDriverRequestList};
  std::deque<Received> m_queue;
  std::atomic<bool> m_receivedSincePass{false};
};

}  // namespace nx::triconex
