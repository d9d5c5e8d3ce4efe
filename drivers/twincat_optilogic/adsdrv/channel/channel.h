// The driver's object for one server channel: a device thread of its own (the kit's channel
// worker) takes the channel's requests from the framework, one device and one kind (reads or
// writes) per cycle, runs the cycle's ADS calls synchronously outside every lock, each call's
// tries on the worker's blocking request cycle, and then completes the requests. Taking and
// completing requests happen only under the channel's own slot (the order channel_table.h asks
// of a driver's own thread); a request taken is always completed, held over for the next cycle,
// or given back when the channel goes.
//
// Locks: the channel lock (kDriverChannel) guards the pending tag generation, which the
// framework's generation request sets under the table's lock. The lists, the held-over request
// and the tags' ADS fields belong to the device thread alone.
#pragma once

#include <vector>

#include "drivers/kit/channel/channel_object.h"
#include "drivers/kit/channel/channel_worker.h"
#include "drivers/kit/jobs/generation_job.h"
#include "drivers/kit/transport/request_attempts.h"
#include "drivers/twincat_optilogic/adsdrv/generation/opc_inheritance.h"
#include "drivers/twincat_optilogic/adsdrv/tags/cycle_tags.h"
#include "drivers/twincat_optilogic/adsdrv/transport/ads_calls.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/win/types.h"

class CDevice;
class CScanTag;

namespace nx::adsdrv {

class CAdsDeviceSettings;
class CAdsHandleRegistry;
class CAdsLibrary;

class CAdsChannel final : public kit::ChannelObject {
 public:
  // The most reads of one cycle, and the writes before the channel's consecutive-write limit
  // divides them, by model.
  static constexpr int kSymbolicCycleLimit = 500;
  static constexpr int kFileCycleLimit = 100;

  // Starts the device thread; throws std::system_error when the system refuses it.
  CAdsChannel(kit::ChannelSlot slot, const CAdsLibrary& library, CAdsHandleRegistry& registry);
  // Stops the device thread (its calls end at the stop) and gives back the requests it holds.
  ~CAdsChannel() override;

  void Tick(DWORD) {}
  // The device's tags are generated on the device thread's next turn.
  void AutoGenerateTagDatabase(CDevice* device);

 private:
  // One turn of the device thread: due handle releases, then a generation or a cycle.
  void Turn();
  // A target of the cycle's device, its calls ended by the worker's stop.
  AdsTarget Target() const;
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

  const CAdsLibrary& m_library;
  CAdsHandleRegistry& m_registry;

  // The requests being collected, the cycle made of them, and the request that did not fit.
  std::vector<CScanTag*> m_requests;
  bool m_writes = false;
  CScanTag* m_heldOver = nullptr;
  CycleTags m_cycle;
  // The cycle's device as prepared.
  CDevice* m_device = nullptr;
  int m_model = -1;
  AmsAddressBytes m_address{};
  kit::RequestAttempts m_attempts;
  OpcOptions m_opc;

  nx::kit::TagGenerationJob m_generation;
  sync::OrderedMutex m_lock{sync::LockLevel::kDriverChannel};
  CDevice* m_pendingGeneration = nullptr;  // under m_lock
  kit::ChannelWorker m_worker;             // last: it starts once the rest exists
};

}  // namespace nx::adsdrv
