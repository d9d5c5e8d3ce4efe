// The driver's object for its one channel: the request service of the timer thread, which
// serves reads from the links' last values and queues whatever needs DDE traffic, and the
// service thread, which empties the queues by handing the engine its commands.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "drivers/clients/ddelink/engine.h"
#include "drivers/kit/channel/channel_object.h"
#include "drivers/kit/queues/locked_queue.h"
#include "platform/sync/owned_thread.h"
#include "platform/win/types.h"

class CScanTag;

namespace nx::ddelink {

// What the driver keeps in a scan tag.
struct TagLink {
  LinkHandle link;
  bool special = false;
};

// The most requests served before the tick ends, counted across ticks.
inline constexpr int kRequestsPerRun = 32;
// The service thread's pass, on the tick.
inline constexpr DWORD kServicePassMs = 100;
// The waiting links are counted on the first pass and every eleventh after.
inline constexpr int kRecountEvery = 11;
// How long a channel's deletion waits for its service thread.
inline constexpr DWORD kServiceStopMs = 2500;

// The service thread is bounded at the channel's deletion and let go past it, so it is no kit
// channel worker (whose stop waits for its turn).
class DdeChannel final : public kit::ChannelObject {
 public:
  DdeChannel(kit::ChannelSlot slot, std::shared_ptr<DdeEngine> engine);
  // Stops the service thread within kServiceStopMs (else lets it go, logged) and fails the
  // writes still waiting for their pokes.
  ~DdeChannel() override;

  // The timer thread, under the channel table's lock.
  void Tick(DWORD elapsedMs);

 private:
  struct WriteRecord {
    LinkHandle link;
    std::string text;
    bool reinitialize = false;
    std::shared_ptr<PokeOutcome> outcome;
  };
  // What the service thread uses: shared, so that a thread let go after its bound keeps it.
  struct Service {
    explicit Service(std::shared_ptr<DdeEngine> e) : engine(std::move(e)) {}
    ~Service();
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;
    std::shared_ptr<DdeEngine> engine;
    std::atomic<bool> abort{false};
    HANDLE stop = nullptr;
    nx::kit::LockedQueue<LinkHandle> advise;
    nx::kit::LockedQueue<LinkHandle> check;
    nx::kit::LockedQueue<WriteRecord> writes;
    std::atomic<int> waitingLinks{0};
    std::atomic<DWORD> checkIntervalMs{0};
    std::atomic<DWORD> initialDelayMs{0};
  };
  // A write whose poke has not completed yet.
  struct PendingWrite {
    CScanTag* record = nullptr;
    std::shared_ptr<PokeOutcome> outcome;
    DWORD since = 0;
    DWORD timeoutMs = 0;
  };

  void ServeRequests();
  void ReadRequest(CScanTag& record, const TagLink& tag);
  void WriteRequest(CScanTag& record, const TagLink& tag);
  void SpecialRequest(CScanTag& record);
  void CompleteWrites(bool all);
  void Queue(DdeLink& link, LinkHandle handle, DdeLink::Queue queue);

  static void ServiceMain(const std::shared_ptr<Service>& service);
  static void CountWaiting(Service& service);
  static void ProcessAdvise(Service& service, DdeLink& link);
  static void Check(Service& service, DdeLink& link);
  static void Reinitialize(Service& service);

  std::shared_ptr<Service> m_service;
  nx::sync::OwnedThread m_thread;
  std::vector<PendingWrite> m_pendingWrites;  // the timer thread's
  int m_served = 0;
};

}  // namespace nx::ddelink
