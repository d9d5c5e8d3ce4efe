// The channel engine's thread: a pass every 10 ms on the tick until the channel goes.
#include "drivers/bacnet/drv_bacnet_ip/engine.h"

#include <exception>
#include <mutex>

#include "drivers/bacnet/drv_bacnet_ip/tag_fields.h"
#include "drivers/vallib_3/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "platform/sync/tick_wait.h"

namespace nx::bacnet {

CBacnetEngine::CBacnetEngine(CChannelContext*, CChannel*) {}

CBacnetEngine::~CBacnetEngine() {
  {
    std::unique_lock lock(m_stopLock);
    m_stopping = true;
  }
  m_stopChanged.notify_all();
  // Every wait of the thread ends on the stop, so the bound only guards a pass that hangs.
  if (!m_thread.Join(kStopBoundMs)) FwLogFormatted(u"BACnet - the channel's engine did not stop in time.");
}

void CBacnetEngine::Tick(DWORD) {
  if (m_startTried) return;
  m_startTried = true;
  m_thread.Start([this] { Run(); });
}

void CBacnetEngine::DecodeTagValue(CScanTag* record) {
  if (record == nullptr) return;
  // A member whose part is not in its property's value goes bad with its block.
  bool good = false;
  try {
    good = MemMapRead(*record);
  } catch (const std::exception&) {
    FwLogFormatted(u"BACnet - CStateMachine::MemMapRead Exception.");
  }
  record->flags.lastReadGood = good;
}

void CBacnetEngine::Run() {
  try {
    while (WaitPass()) Pass();
  } catch (const std::exception&) {
    FwLogFormatted(u"BACnet - CStateMachine::ThreadProc Exception.");
  }
}

bool CBacnetEngine::WaitPass() {
  std::unique_lock lock(m_stopLock);
  nx::sync::WaitOnTick(m_stopChanged, lock, kPassMs, [this] { return m_stopping; });
  return !m_stopping;
}

// One pass over the channel: nothing is taken from the framework yet, so its requests wait in
// its queues.
void CBacnetEngine::Pass() {}

}  // namespace nx::bacnet
