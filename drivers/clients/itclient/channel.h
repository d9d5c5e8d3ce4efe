// The driver's object for one channel: its worker thread takes the framework's requests and
// serves them through the devices' connections, woken by the tick whenever it is not busy; a
// pass serves at most kRequestsPerPass requests and ends at the first that fails. The worker
// takes each request and completes it inside the channel table's slot operation (the order
// channel_table.h asks of a driver's own thread); the library calls run outside it.
//
// A tag import of a device runs on the kit's tag generation job; while one is pending or
// running the worker is not woken, and the tick hands the result to the server once the job
// has ended.
#pragma once

#include <functional>
#include <memory>

#include "drivers/kit/jobs/generation_job.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/sync/owned_thread.h"
#include "platform/win/types.h"

class CChannel;
class CChannelContext;
class CDevice;
class CScanTag;

namespace nx::itclient {

class CInTouchChannel;

inline constexpr int kMaxChannels = 16;
inline constexpr int kRequestsPerPass = 100;

// Runs an operation on the channel of a slot inside the driver's slot operation.
using SlotOperation = std::function<void(int slot, const std::function<void(CInTouchChannel&)>& operation)>;

class CInTouchChannel {
 public:
  CInTouchChannel(CChannelContext* context, CChannel* channel, SlotOperation withSlot);
  // Stops the worker and waits for it, and for an import that runs.
  ~CInTouchChannel();
  CInTouchChannel(const CInTouchChannel&) = delete;
  CInTouchChannel& operator=(const CInTouchChannel&) = delete;

  void SetSlot(int slot) { m_slot = slot; }
  void Tick(DWORD elapsedMs);
  void ReceiveByte(BYTE, DWORD) {}
  void DecodeTagValue(CScanTag*) {}
  // The device's tags are imported on the next tick; a later request replaces the device.
  void AutoGenerateTagDatabase(CDevice* device);

 private:
  void RunWorker();
  void ProcessRequests();
  bool Serve(CScanTag& record);
  bool Import(CDevice* device, CTagDatabaseContainer& tags);

  CChannelContext* const m_context;
  const SlotOperation m_withSlot;
  int m_slot = -1;
  nx::sync::OrderedMutex m_lock{nx::sync::LockLevel::kDriverChannel};
  bool m_busy = false;                // under m_lock
  CDevice* m_importDevice = nullptr;  // under m_lock
  bool m_wasConnected = true;         // the worker's own
  HANDLE m_stop = nullptr;
  HANDLE m_work = nullptr;
  nx::kit::TagGenerationJob m_import;
  nx::sync::OwnedThread m_worker;  // last: it ends before the rest goes
};

}  // namespace nx::itclient
