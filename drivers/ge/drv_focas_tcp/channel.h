// The driver's object for one channel: it takes the framework's requests on the tick, answers
// block members from their block's data at once and hands every request that needs the
// library to its request thread, one at a time. The thread runs the library calls outside
// every lock and completes the request inside the channel table's slot operation (the order
// channel_table.h asks of a driver's own thread). Slave devices are fed by unsolicited
// messages: their requests are answered from the channel's unsolicited server (unsolicited.h).
#pragma once

#include <functional>
#include <memory>

#include "drivers/ge/drv_focas_tcp/library_requests.h"
#include "platform/sync/critical_section.h"
#include "platform/sync/owned_thread.h"
#include "platform/win/types.h"

class CChannel;
class CChannelContext;
class CDevice;
class CScanTag;

namespace nx::focas_tcp {

class CFocasChannel;
class CFocasUnsolicitedServer;

// Runs an operation on the channel of a slot inside the driver's slot operation.
using SlotOperation = std::function<void(int slot, const std::function<void(CFocasChannel&)>& operation)>;

// A scan tag's value from its data at `place` (a block member's bytes, or a read of its own).
void DecodeScanTagValue(CScanTag& record, const BYTE* place);

class CFocasChannel {
 public:
  CFocasChannel(CChannelContext* context, CChannel* channel, const CFocasLibrary& library, SlotOperation withSlot);
  // Stops the request thread (its handles are freed) and gives a request in work back.
  ~CFocasChannel();
  CFocasChannel(const CFocasChannel&) = delete;
  CFocasChannel& operator=(const CFocasChannel&) = delete;

  void SetSlot(int slot) { m_slot = slot; }
  void Tick(DWORD elapsedMs);
  void ReceiveByte(BYTE, DWORD) {}
  void DecodeTagValue(CScanTag* record);
  void AutoGenerateTagDatabase(CDevice*) {}

 private:
  struct Worker;

  void Dispatch();
  // Hands the request to the request thread; false when the thread cannot be started.
  bool HandToWorker(CScanTag* record, RequestJob job);
  // Makes the unsolicited server with its thread and window; false when that fails.
  bool StartUnsolicited();
  void Complete(CScanTag* record, const RequestJob& job, const RequestOutcome& outcome);
  void CompleteRead(CScanTag* record, const RequestJob& job, const RequestOutcome& outcome);
  void ReportRequestError(CScanTag* record, RequestError kind, int code);
  static void RunWorker(const std::shared_ptr<Worker>& worker);

  CChannelContext* const m_context;
  CChannel* const m_channel;
  const CFocasLibrary& m_library;
  const SlotOperation m_withSlot;
  int m_slot = -1;
  CCriticalSection m_lock;
  bool m_busy = false;               // guarded by m_lock
  CScanTag* m_current = nullptr;     // guarded by m_lock
  std::shared_ptr<Worker> m_worker;  // made with the first request that needs it
  nx::sync::OwnedThread m_thread;
  std::unique_ptr<CFocasUnsolicitedServer> m_unsolicited;  // made with the first slave device request
};

}  // namespace nx::focas_tcp
