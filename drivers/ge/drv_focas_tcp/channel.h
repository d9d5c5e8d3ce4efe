// The driver's object for one channel: it takes the framework's requests on the tick, answers
// block members from their block's data at once and hands every request that needs the
// library to its request thread, one at a time. The thread runs the library calls outside
// every lock and completes the request under the channel's slot (InSlot: the order
// channel_table.h asks of a driver's own thread). Slave devices are fed by unsolicited
// messages: their requests are answered from the channel's unsolicited server (unsolicited.h).
#pragma once

#include <functional>
#include <memory>

#include "drivers/ge/drv_focas_tcp/library_requests.h"
#include "drivers/kit/channel/channel_object.h"
#include "platform/sync/critical_section.h"
#include "platform/sync/owned_thread.h"
#include "platform/win/types.h"

class CScanTag;

namespace nx::focas_tcp {

class CFocasUnsolicitedServer;

// A scan tag's value from its data at `place` (a block member's bytes, or a read of its own).
void DecodeScanTagValue(CScanTag& record, const BYTE* place);

class CFocasChannel final : public kit::ChannelObject {
 public:
  CFocasChannel(kit::ChannelSlot slot, const CFocasLibrary& library);
  // Stops the request thread (its handles are freed) and gives a request in work back.
  ~CFocasChannel() override;

  void Tick(DWORD elapsedMs);
  void DecodeTagValue(CScanTag* record) override;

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
  // An operation of the unsolicited server's threads, under the channel's slot.
  void RunUnderSlot(const std::function<void()>& operation) { operation(); }
  static void RunWorker(const std::shared_ptr<Worker>& worker);

  const CFocasLibrary& m_library;
  CCriticalSection m_lock;
  bool m_busy = false;               // guarded by m_lock
  CScanTag* m_current = nullptr;     // guarded by m_lock
  std::shared_ptr<Worker> m_worker;  // made with the first request that needs it
  nx::sync::OwnedThread m_thread;
  std::unique_ptr<CFocasUnsolicitedServer> m_unsolicited;  // made with the first slave device request
};

}  // namespace nx::focas_tcp
