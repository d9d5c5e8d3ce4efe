// The driver's object for one server channel: a device thread of its own takes the channel's
// requests from the framework, one device and one kind (reads or writes) per cycle, runs the
// cycle's ADS calls synchronously outside every lock and then completes the requests. Taking
// and completing requests happen only inside the channel table's slot operation (the order
// channel_table.h asks of a driver's own thread); a request taken is always completed, held
// over for the next cycle, or given back when the channel goes.
//
// Locks: the channel lock (kDriverChannel) guards the pending tag generation, which the
// framework's generation request sets under the table's lock. The lists, the held-over request
// and the tags' ADS fields belong to the device thread alone.
#pragma once

#include <atomic>
#include <functional>
#include <vector>

#include "drivers/kit/jobs/generation_job.h"
#include "drivers/twincat_optilogic/adsdrv/ads_calls.h"
#include "drivers/twincat_optilogic/adsdrv/cycle_tags.h"
#include "drivers/twincat_optilogic/adsdrv/opc_inheritance.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/sync/owned_thread.h"
#include "platform/win/types.h"

class CChannel;
class CChannelContext;
class CDevice;
class CScanTag;

namespace nx::adsdrv {

class CAdsDeviceSettings;
class CAdsHandleRegistry;
class CAdsLibrary;

class CAdsChannel {
 public:
  using Operation = std::function<void(CAdsChannel&)>;
  // Runs an operation on the channel in its slot under the channel table's lock (skipped when
  // the slot is empty or holds another channel by then).
  using UnderTable = std::function<void(const Operation&)>;

  // The most reads of one cycle, and the writes before the channel's consecutive-write limit
  // divides them, by model.
  static constexpr int kSymbolicCycleLimit = 500;
  static constexpr int kFileCycleLimit = 100;

  // Starts the device thread; throws std::system_error when the system refuses it.
  CAdsChannel(CChannelContext* context, CChannel* channel, const CAdsLibrary& library, CAdsHandleRegistry& registry,
              UnderTable underTable);
  // Stops the device thread (after its cycle) and gives back the requests it holds.
  ~CAdsChannel();
  CAdsChannel(const CAdsChannel&) = delete;
  CAdsChannel& operator=(const CAdsChannel&) = delete;

  void Tick(DWORD) {}
  void ReceiveByte(BYTE, DWORD) {}
  void DecodeTagValue(CScanTag*) {}
  // The device's tags are generated on the device thread's next turn.
  void AutoGenerateTagDatabase(CDevice* device);

 private:
  void ThreadMain();
  CDevice* TakePendingGeneration();
  void GenerateTags(CDevice& device);
  // Inside the slot operation: takes the next cycle's requests; false when there are none.
  bool CollectRequests();
  // Places the request; false when the cycle is full or the request belongs to the next one.
  bool Place(CScanTag* request);
  void FailWithoutDevice(CScanTag& request);
  void PrepareDevice(CDevice& device);
  // The ADS calls of the collected cycle, outside every lock.
  void RunCycle();
  // A BC/BX device's symbol file into its empty model; a failure is logged once until a read
  // succeeds.
  void LoadSymbolFile(CAdsDeviceSettings& settings);
  void UnderOwnSlot(const std::function<void()>& operation);

  CChannelContext* const m_context;
  CChannel* const m_channel;
  const CAdsLibrary& m_library;
  CAdsHandleRegistry& m_registry;
  const UnderTable m_underTable;
  std::atomic<bool> m_running{true};

  // The requests being collected, the cycle made of them, and the request that did not fit.
  std::vector<CScanTag*> m_requests;
  bool m_writes = false;
  CScanTag* m_heldOver = nullptr;
  CycleTags m_cycle;
  // The cycle's device as prepared.
  CDevice* m_device = nullptr;
  int m_model = -1;
  AmsAddressBytes m_address{};
  int m_attempts = 1;
  OpcOptions m_opc;

  nx::kit::TagGenerationJob m_generation;
  sync::OrderedMutex m_lock{sync::LockLevel::kDriverChannel};
  CDevice* m_pendingGeneration = nullptr;  // under m_lock
  sync::OwnedThread m_thread;              // last: it starts once the rest exists
};

}  // namespace nx::adsdrv
