// The driver object: one per driver module, built when the module is loaded and reachable
// through GetDriverModule(). It holds the driver information block, the version text, the
// driver's registry key, the channel contexts with their lock, the timer thread and the four
// server callbacks.
//
// Lock order: the context lock first, then a driver's channel table lock, then a scan tag
// table lock. Nothing that waits for another thread (the server's tag insertion, a message
// box) is called while the context lock is held.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/contract/driver_info.h"
#include "drivers/vallib_3/server_callbacks.h"
#include "drivers/vallib_3/timer_thread.h"
#include "platform/mfc/cstring.h"
#include "platform/sync/critical_section.h"
#include "platform/win/types.h"

class CChannel;
class CChannelContext;
class CDevice;
class CTableObj;
class CTagDatabaseContainer;

class CDriverModule {
 public:
  // Makes the information block from the driver's description (driver_description.h), then
  // the context array, the registry key, the version text, and reads DisableDeactivateTag.
  explicit CDriverModule(HINSTANCE instance);
  // Stops the timer thread and deletes what contexts remain.
  ~CDriverModule();
  CDriverModule(const CDriverModule&) = delete;
  CDriverModule& operator=(const CDriverModule&) = delete;

  HINSTANCE GetInstance() const { return m_instance; }
  const _tagDRIVERINFO& GetDriverInfo() const { return m_info; }
  const WCHAR* GetDriverName() const { return m_info.szName; }
  // The module's file description, a blank and its version string.
  const CString& GetVersionText() const { return m_versionText; }
  // "Software\<company>\<product>\Drivers\<driver name>" below HKEY_LOCAL_MACHINE, from the
  // driver's name: while the block is made, the registry flags of the description come from
  // its own key.
  std::u16string GetRegistryKeyPath() const;
  // One REG_DWORD of the driver's key; `fallback` when the key or the value is missing
  // (FwReadRegistryDword).
  DWORD ReadRegistryDword(const WCHAR* name, DWORD fallback) const;
  bool IsDeactivateTagDisabled() const { return m_disableDeactivateTag; }

  // Server callbacks, written once before fn_Start.
  ServerCallbacks& Callbacks() { return m_callbacks; }
  // The log callback with the driver name; 0 without a callback (FwLogText).
  int LogText(const WCHAR* text, int eventType) const;
  // The show-help callback with the driver name; 0 without a callback (FwShowHelp).
  int ShowHelp(UINT command, DWORD data) const;
  // The get-channel callback with the driver name; null without a callback.
  CChannel* GetChannel(int index) const;
  // The host resolver callback with the nine values unchanged (server_callbacks.h says
  // what they are); -1 without a callback.
  int ResolveHostByName(DWORD first, DWORD id0, DWORD id1, DWORD id2, DWORD id3, ULONG_PTR host, DWORD sixth,
                        DWORD timeoutMs, ULONG_PTR addresses) const;
  // A message box over the host's main window; a null caption shows the driver name.
  int MessageBox(const WCHAR* text, const WCHAR* caption, UINT style) const;

  // Channel contexts (each under the context lock). CreateContext throws what the context's
  // construction throws, and std::length_error when the array is full.
  void CreateContext(CChannel* channel);
  // False when the channel has no context.
  bool DeleteContext(CChannel* channel);
  void DeleteAllContexts();
  // Calls `action` with the context of the channel record under the context lock; false
  // (nothing called) when the record has no context.
  template <typename Action>
  bool WithContextOf(const CTableObj* channel, Action&& action);
  // The index-th context in creation order; null past the last (FwGetChannelContext).
  CChannelContext* GetContext(int index);

  // The timer thread (fn_Start, fn_Stop). StartTimer throws the system error code when the
  // thread cannot be created. StopTimer is false when a pass is stuck in a call that does not
  // return: the module is then kept loaded, and this object and its contexts must be kept too.
  void StartTimer();
  bool StopTimer();

  // Hands generated tags to the server (CChannel::OnAddTags), which waits there for its
  // user-interface thread. A thread that holds the context lock (a timer pass, an entry
  // point) posts a copy to the context instead, which the timer thread hands over after
  // its next pass, holding no lock; elsewhere the call is made at once
  // (FwAddGeneratedTags).
  void HandOverGeneratedTags(CChannelContext& context, CTagDatabaseContainer& tags);

 private:
  class ContextLock;

  void TimerPass(DWORD elapsedMs);
  void DeliverPostedTags();
  CChannelContext* FindContextLocked(const CTableObj* channel);

  const HINSTANCE m_instance;
  _tagDRIVERINFO m_info;
  CString m_versionText;
  std::vector<std::unique_ptr<CChannelContext>> m_contexts;  // at most dwMaxChannels
  bool m_timerPassStuck = false;                             // a pass was left running by StopTimer
  CCriticalSection m_contextLock{nx::sync::LockLevel::kDriverContexts};
  ServerCallbacks m_callbacks;
  bool m_disableDeactivateTag = false;
  CTimerThread m_timer;
};

// The module's driver object; null before the module's entry ran and after it detached.
CDriverModule* GetDriverModule();
// Set by a successful fn_Start, cleared by fn_Stop.
bool IsDriverStarted();
// True while fn_Stop runs.
bool IsDriverStopping();

// Holds the context lock for a scope and counts, per thread, how deep the thread holds it.
class CDriverModule::ContextLock {
 public:
  explicit ContextLock(CDriverModule& module);
  ~ContextLock();
  ContextLock(const ContextLock&) = delete;
  ContextLock& operator=(const ContextLock&) = delete;

  // True when the calling thread holds the context lock.
  static bool HeldByThisThread();

 private:
  CCriticalSection& m_lock;
};

template <typename Action>
bool CDriverModule::WithContextOf(const CTableObj* channel, Action&& action) {
  ContextLock lock(*this);
  CChannelContext* context = FindContextLocked(channel);
  if (context == nullptr) return false;
  action(*context);
  return true;
}
