// The driver's object for one server channel, a kit channel object in the driver's channel
// table. It owns the channel's controller connections (one per device, one per gateway address)
// and its request chain: the tick takes the framework's due reads and writes into the channel
// queue and packs the next request from it (one device, at most 500 bytes each way, a block
// read or an oversized tag alone), which goes on the device's connection; the reply's
// completion, on the connection's socket thread, reaches the channel in its slot (InSlot),
// completes the tags and starts the next request at once, so a busy channel is clocked by its
// replies and the tick only restarts an idle one.
//
// It stands on the kit's channel object rather than on its link channel or channel worker: a
// request goes on its device's connection, whose socket thread of its own (one per connection)
// carries it through the connection's set-up, upload and shut-down steps and runs its attempts
// on the kit's blocking request cycle (logix_socket.h).
//
// Locks: the channel lock (kDriverChannel) is taken under the table's lock, by the tick and by
// a completion, which a socket thread runs only in the channel's slot (InSlot: inside the
// table's With(slot, ...)); the framework's completion services are called under it, never the
// other way round. The table destroys a deleted channel after letting its lock go, so that the
// channel may wait for its connections' threads.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "drivers/ab_pccc/cipnet/channel/device_connections.h"
#include "drivers/ab_pccc/cipnet/channel/tag_completion.h"
#include "drivers/ab_pccc/cipnet/channel/tag_database_request.h"
#include "drivers/ab_pccc/cipnet/channel/tag_services.h"
#include "drivers/ab_pccc/cipnet/pccc/pccc_tag_io.h"
#include "drivers/ab_pccc/cipnet/settings/driver_services.h"
#include "drivers/ab_pccc/cipnet/upload/physical_requests.h"
#include "drivers/ab_pccc/cipnet/upload/symbol_cache.h"
#include "drivers/kit/channel/channel_object.h"
#include "drivers/protocols/pccc/messages.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/win/types.h"

class CDevice;
class CScanTag;

namespace nx::cipnet {

class PcccTagRequest;
class TagRequest;

class CLogixChannel final : public kit::ChannelObject, private CompanionQueue {
 public:
  // The most tags one request carries, and the bytes it keeps within either way.
  static constexpr std::size_t kMaxRequestTags = 40;
  static constexpr std::size_t kRequestLimit = 500;

  explicit CLogixChannel(kit::ChannelSlot slot, const DriverServices& services = {});
  ~CLogixChannel() override;

  void Tick(DWORD elapsedMs);
  // A block member's value from its block's data, by the CIP type the block's reply told; a
  // decode that fails (no memory) leaves the tag as it was.
  void DecodeTagValue(CScanTag* record) override;
  void AutoGenerateTagDatabase(CDevice* device) { m_tagDatabase.Record(device); }

  // The device's connection, made on first use; null when the device's ID gives no route.
  CVALSock* ConnectionOf(CDevice& device) { return m_connections.For(device); }
  std::size_t ConnectionCount() const { return m_connections.Count(); }

 private:
  void QueueLengthWrite(CScanTag& companion) override { m_queue.push_front(&companion); }
  void QueueLengthRead(CScanTag& companion) override { m_queue.push_front(&companion); }

  // Under the channel lock.
  void StartNextRequestLocked();
  void RefillLocked();
  bool ServeStatistic(CScanTag& tag);
  bool StartRequestLocked();
  // The request of a data-table tag at the front of the queue: one tag or block alone.
  bool StartPcccRequestLocked();
  void FinishPccc(PcccTagRequest& request, const PcccTagCommand& sent);
  bool ReleaseWhileInError(CScanTag& tag, std::size_t& released);
  void Finish(TagRequest& request, CDevice* device);
  bool TakeProjectCheck(CDevice* device, std::span<const std::uint8_t> reply, const std::vector<CScanTag*>& tags);
  void FailProjectCorrelation(const std::vector<CScanTag*>& tags, CDevice& device);
  void CompleteTag(CScanTag& tag, std::uint8_t service, std::span<const std::uint8_t> reply);
  void CompleteRead(CScanTag& tag, std::uint8_t cipType, std::span<const std::uint8_t> values);
  // A value read, or one the tag's data could not give; `fromDevice` when the device sent it now.
  void TakeReadValue(CScanTag& tag, bool good, bool fromDevice);
  DeviceProject ProjectOf(CDevice* device);
  // The next page of the tag's physical read (the first starts the read).
  TagService BuildPhysicalRead(CScanTag& tag, const PhysicalRoute& route);
  // A Physical Blocking tag that another tag of the request reads the symbol for, or whose
  // symbol's data is fresh for it: served without a service of its own.
  bool JoinSymbolRead(CScanTag& tag, const PhysicalRoute& route, const std::vector<CScanTag*>& request);
  void CompletePhysicalRead(CScanTag& tag, std::span<const std::uint8_t> reply);
  // The tag's read or write state goes; the tags a physical read of it was to serve are
  // invalidated for this pass.
  void ForgetTag(CScanTag& tag);
  bool NextWritePiece(CScanTag& tag);
  void FailTag(CScanTag& tag, bool unbuilt);
  void RequeueTag(CScanTag& tag);
  void UndoReadBeforeWrite(CScanTag& tag);
  void FailTags(const TagRequest& request);

  // Before the connections: their socket threads may end a retrieval until they stop.
  TagDatabaseRequest m_tagDatabase;
  DeviceConnections m_connections;
  TagCompletion m_completion;
  sync::OrderedMutex m_lock{sync::LockLevel::kDriverChannel};
  std::deque<CScanTag*> m_queue;
  // The fragments of a read so far, by tag.
  std::map<CScanTag*, enip::FragmentedRead> m_fragments;
  // Writes that go in pieces, by tag: the value and the piece that goes next (or is in flight).
  struct WritePieces {
    std::shared_ptr<const WriteValue> value;
    std::size_t next = 0;
  };
  std::map<CScanTag*, WritePieces> m_writes;
  // Physical reads by tag, in flight or between pages: the route, the memory still to ask for,
  // what came so far, and for the read of a whole symbol the other tags it serves.
  struct PhysicalRead {
    PhysicalRoute route;
    PhysicalRange left;
    std::vector<std::uint8_t> data;
    std::vector<std::pair<CScanTag*, PhysicalRoute>> served;
  };
  std::map<CScanTag*, PhysicalRead> m_physicalReads;
  SymbolDataCache m_symbolCache;
  // Data-table devices: the TNS of their commands.
  pccc::TnsCounter m_tns;
  std::atomic<bool> m_busy{false};
};

}  // namespace nx::cipnet
