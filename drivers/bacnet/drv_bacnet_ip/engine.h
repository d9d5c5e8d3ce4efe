// A BACnet channel's engine: the object in the channel's slot. Its thread starts on the
// channel's first tick and runs a pass every 10 ms on the tick until the channel goes; a pass
// that throws logs once and ends the thread, leaving the channel without an engine until it is
// started again.
#pragma once

#include <condition_variable>

#include "platform/sync/ordered_mutex.h"
#include "platform/sync/owned_thread.h"
#include "platform/win/types.h"

class CChannel;
class CDevice;
class CChannelContext;
class CScanTag;

namespace nx::bacnet {

class CBacnetEngine {
 public:
  // How long a deleted channel waits for its engine's thread.
  static constexpr DWORD kStopBoundMs = 10000;
  static constexpr DWORD kPassMs = 10;

  // The channel's requests and devices are not served yet: the engine keeps neither.
  CBacnetEngine(CChannelContext* context, CChannel* channel);
  // Stops the thread and waits for it within kStopBoundMs.
  ~CBacnetEngine();
  CBacnetEngine(const CBacnetEngine&) = delete;
  CBacnetEngine& operator=(const CBacnetEngine&) = delete;

  // The slot hooks.
  void Tick(DWORD elapsedMs);
  void ReceiveByte(BYTE, DWORD) {}
  // A block member's value from its property's shared value.
  void DecodeTagValue(CScanTag* record);
  void AutoGenerateTagDatabase(CDevice*) {}

  bool ThreadStarted() const { return m_thread.Owned(); }

 private:
  void Run();
  // Waits one pass on the tick; false once the engine is stopping.
  bool WaitPass();
  void Pass();

  bool m_startTried = false;

  nx::sync::OrderedMutex m_stopLock{nx::sync::LockLevel::kDriverObject};
  std::condition_variable_any m_stopChanged;
  bool m_stopping = false;
  nx::sync::OwnedThread m_thread;
};

}  // namespace nx::bacnet
