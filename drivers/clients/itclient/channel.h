// The driver's object for one channel: its worker thread (the kit's channel worker, started by
// the first tick) takes the framework's requests and serves them through the devices'
// connections, woken by the tick whenever it is not busy; a pass serves at most
// kRequestsPerPass requests and ends at the first that fails, and then dispatches the thread's
// messages. The worker takes each request and completes it under the channel's slot (the order
// channel_table.h asks of a driver's own thread); the library calls run outside it.
//
// A tag import of a device runs on the kit's tag generation job; while one is pending or
// running the worker is not woken, and the tick hands the result to the server once the job
// has ended.
#pragma once

#include "drivers/kit/channel/channel_object.h"
#include "drivers/kit/channel/channel_worker.h"
#include "drivers/kit/jobs/generation_job.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/win/types.h"

class CDevice;
class CScanTag;

namespace nx::itclient {

inline constexpr int kMaxChannels = 16;
inline constexpr int kRequestsPerPass = 100;

class CInTouchChannel final : public kit::ChannelObject {
 public:
  explicit CInTouchChannel(kit::ChannelSlot slot);

  void Tick(DWORD elapsedMs);
  // The device's tags are imported on the next tick; a later request replaces the device.
  void AutoGenerateTagDatabase(CDevice* device);

 private:
  // The worker's turn: a pass once the tick woke it.
  void Turn();
  void ProcessRequests();
  bool Serve(CScanTag& record);
  bool Import(CDevice* device, CTagDatabaseContainer& tags);

  nx::sync::OrderedMutex m_lock{nx::sync::LockLevel::kDriverChannel};
  bool m_busy = false;                // under m_lock
  CDevice* m_importDevice = nullptr;  // under m_lock
  bool m_started = false;             // the tick's: the worker runs
  bool m_wasConnected = true;         // the worker's own
  nx::kit::TagGenerationJob m_import;
  // Last: it stops and is waited for before the rest goes (the import after it).
  kit::ChannelWorker m_worker;
};

}  // namespace nx::itclient
