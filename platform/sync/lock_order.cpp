/*
 * Names the lock levels for reports and, in debug builds, enforces their order for each thread. A
 * lock's owner calls CheckLockOrder before it blocks, NoteLockTaken once it holds the lock and
 * NoteLockReleased when it lets go; AssertLockHeld reads the same record. That record is
 * thread-local, so none of these functions needs a lock of its own. A broken rule prints a message
 * and the stack to standard error and aborts the process.
 */
#include "platform/sync/lock_order.h"

#include <execinfo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace nx::sync {

// Built in release builds too, unlike the checks below. The switch has no default label, which
// lets a compiler warn about a level without a name; a value outside the enumeration falls through
// to "unknown".
const char* LockLevelName(LockLevel level) {
  switch (level) {
    case LockLevel::kPluginHost:
      return "plug-in host";
    case LockLevel::kLoggerPlugin:
      return "logger plug-in";
    case LockLevel::kLoggerNamespace:
      return "logger namespace";
    case LockLevel::kLoggerSubscriptions:
      return "logger subscriptions";
    case LockLevel::kLoggerRegistration:
      return "logger registration";
    case LockLevel::kLoggerDatabase:
      return "logger database";
    case LockLevel::kLoggerDataSourceWrites:
      return "logger data source writes";
    case LockLevel::kLoggerGroupItems:
      return "logger group items";
    case LockLevel::kLoggerTableCreation:
      return "logger table creation";
    case LockLevel::kLoggerGroupTags:
      return "logger group tags";
    case LockLevel::kLoggerConnect:
      return "logger connect";
    case LockLevel::kOpcServerList:
      return "OPC server list";
    case LockLevel::kOpcRequestQueue:
      return "OPC request queue";
    case LockLevel::kOpcGroupItems:
      return "OPC group items";
    case LockLevel::kOpcGroupServer:
      return "OPC group server";
    case LockLevel::kOpcServerGroups:
      return "OPC server groups";
    case LockLevel::kProject:
      return "project";
    case LockLevel::kDriverContexts:
      return "driver contexts";
    case LockLevel::kDriverChannelTable:
      return "driver channel table";
    case LockLevel::kDriverRegistry:
      return "driver registry";
    case LockLevel::kDriverCard:
      return "driver card";
    case LockLevel::kDriverChannel:
      return "driver channel";
    case LockLevel::kDriverRequestList:
      return "driver request list";
    case LockLevel::kDriverObject:
      return "driver object";
    case LockLevel::kDriverLibrary:
      return "driver library";
    case LockLevel::kScanTagTable:
      return "scan tag table";
    case LockLevel::kKitEventLoop:
      return "kit event loop";
    case LockLevel::kKitServerSlots:
      return "kit server slots";
    case LockLevel::kKitDatagramReceivers:
      return "kit datagram receivers";
    case LockLevel::kKitListener:
      return "kit listener";
    case LockLevel::kKitShared:
      return "kit shared";
    case LockLevel::kCustomProperties:
      return "custom properties";
    case LockLevel::kDxClientConnection:
      return "data exchange client connection";
    case LockLevel::kRecords:
      return "record";
    case LockLevel::kDiagnosticsFrame:
      return "diagnostics frame";
    case LockLevel::kDiagnosticsView:
      return "diagnostics view";
    case LockLevel::kPortLifecycle:
      return "port lifecycle";
    case LockLevel::kSharedFileExchange:
      return "shared file exchange";
    case LockLevel::kSharedFileMapping:
      return "shared file mapping";
    case LockLevel::kSharedFileHeader:
      return "shared file header";
    case LockLevel::kRequestRing:
      return "request ring";
    case LockLevel::kTagValueHolder:
      return "tag value holder";
    case LockLevel::kHostResolver:
      return "host resolver";
    case LockLevel::kDxWriter:
      return "DX writer";
    case LockLevel::kDxEngine:
      return "DX engine";
    case LockLevel::kDxPersistence:
      return "DX persistence";
    case LockLevel::kDxTables:
      return "DX tables";
    case LockLevel::kOralinkConnections:
      return "Oracle connector connections";
    case LockLevel::kOralinkConnection:
      return "Oracle connector connection";
    case LockLevel::kOralinkItems:
      return "Oracle connector items";
    case LockLevel::kDxRecord:
      return "DX record";
    case LockLevel::kDxSourceMaster:
      return "DX source server master";
    case LockLevel::kDxSourceQueue:
      return "DX source server queue";
    case LockLevel::kPortState:
      return "port state";
    case LockLevel::kDriverJob:
      return "driver job";
    case LockLevel::kDriverUploadedProject:
      return "driver uploaded project";
    case LockLevel::kOpcRequest:
      return "OPC request";
    case LockLevel::kOpcItem:
      return "OPC item";
    case LockLevel::kServerState:
      return "server state";
    case LockLevel::kUiState:
      return "user-interface state";
    case LockLevel::kUaItemValue:
      return "OPC UA item value";
    case LockLevel::kLoggerItem:
      return "logger item";
    case LockLevel::kLoggerWaitingRows:
      return "logger waiting rows";
    case LockLevel::kLoggerTime:
      return "logger time";
    case LockLevel::kLoggerEventStore:
      return "logger event store";
    case LockLevel::kLoggerState:
      return "logger state";
    case LockLevel::kOracleItems:
      return "Oracle layer items";
    case LockLevel::kOracleConnections:
      return "Oracle layer connections";
    case LockLevel::kOracleQueue:
      return "Oracle layer queue";
    case LockLevel::kOracleDatabase:
      return "Oracle layer database";
    case LockLevel::kOracleSettings:
      return "Oracle layer settings";
    case LockLevel::kOracleLeaf:
      return "Oracle layer leaf";
    case LockLevel::kOralinkQueue:
      return "Oracle connector deletion queue";
    case LockLevel::kOralinkHeldValue:
      return "Oracle connector held value";
    case LockLevel::kDriverTagRegistry:
      return "driver tag registry";
    case LockLevel::kDriverLeaf:
      return "driver leaf";
    case LockLevel::kEventLog:
      return "event log";
    case LockLevel::kEventLogFile:
      return "event log file";
    case LockLevel::kEventLogState:
      return "event log state";
    case LockLevel::kSettingsCategory:
      return "settings category";
    case LockLevel::kTool:
      return "tool";
    case LockLevel::kPlatformService:
      return "platform service";
    case LockLevel::kPlatformObject:
      return "platform object";
    case LockLevel::kPlatformState:
      return "platform state";
    case LockLevel::kThreadJoin:
      return "thread join";
    case LockLevel::kHandleTable:
      return "handle table";
    case LockLevel::kAtomTable:
      return "atom table";
    case LockLevel::kDispatcher:
      return "dispatcher";
  }
  return "unknown";
}

#ifndef NDEBUG
namespace {

// One lock held by the thread, identified by its address because several locks can share a level.
// A lock taken again keeps its single entry and raises `count`, which stays at least 1 while the
// entry is in the list.
struct HeldLock {
  const void* lock;
  LockLevel level;
  int count;
};

// The locks the thread holds, in the order it took them. Plain storage without a destructor:
// a thread's last exit work (closing its message queue) still takes locks after the thread's
// other objects are gone.
constexpr int kMaxHeld = 64;
// Only the first `count` entries are valid, and begin and end span just those. Thread-local
// storage starts zeroed, so a new thread holds nothing without a constructor having to run.
struct HeldLocks {
  HeldLock entries[kMaxHeld];
  int count;

  HeldLock* begin() { return entries; }
  HeldLock* end() { return entries + count; }
  // The pointer returned is good only until the next release, which may shift the entries.
  HeldLock* Find(const void* lock) {
    for (HeldLock& entry : *this) {
      if (entry.lock == lock) return &entry;
    }
    return nullptr;
  }
};
thread_local HeldLocks t_held;
// How many KnownLockInversion scopes the thread is in.
thread_local int t_knownInversions = 0;

// Writes the stack straight to descriptor 2, since backtrace_symbols_fd does not allocate memory
// for the names, and so depends less on the state of the failing process. At most 48 frames are
// shown.
[[noreturn]] void Fail() {
  void* frames[48];
  backtrace_symbols_fd(frames, backtrace(frames, 48), 2);
  std::abort();
}

}  // namespace

// A counter rather than a flag, so that scopes can nest: the checks resume only when the outermost
// one ends.
KnownLockInversion::KnownLockInversion() { ++t_knownInversions; }
KnownLockInversion::~KnownLockInversion() { --t_knownInversions; }

// Runs before the thread blocks, so an inversion is reported even when the timing would have let
// the lock succeed, and a real deadlock is reported instead of hanging. A lock the thread already
// holds passes whatever was taken since, because taking it again cannot block.
void CheckLockOrder(const void* lock, LockLevel level) {
  if (t_knownInversions > 0 || t_held.Find(lock) != nullptr) return;
  // Compares with every entry, not just the newest: inside a KnownLockInversion scope a lower
  // level may be added after a higher one. With levels 300 and then 50 held, taking 100 must still
  // fail against the 300.
  for (const HeldLock& entry : t_held) {
    // Equal levels pass, so two kRecords locks (300) may nest. Holding kProject (50) and taking
    // kRecords is fine; holding kRecords and taking kProject aborts.
    if (entry.level <= level) continue;
    std::fprintf(stderr, "lock order inversion: taking a %s lock (level %d) while holding a %s lock (level %d)\n",
                 LockLevelName(level), static_cast<int>(level), LockLevelName(entry.level),
                 static_cast<int>(entry.level));
    Fail();
  }
}

// Records the lock even inside a KnownLockInversion scope, which suspends only the order check;
// otherwise later checks and AssertLockHeld would miss a lock still held after the scope ends.
void NoteLockTaken(const void* lock, LockLevel level) {
  if (HeldLock* held = t_held.Find(lock)) {
    ++held->count;
    return;
  }
  // Checked before the write, as the array cannot grow: the 64th different lock still fits and the
  // 65th aborts. Taking a held lock again needs no new entry and never gets here.
  if (t_held.count == kMaxHeld) {
    std::fprintf(stderr, "lock order: a thread holds more than %d locks\n", kMaxHeld);
    Fail();
  }
  t_held.entries[t_held.count++] = HeldLock{lock, level, 1};
}

// Only the last release of a lock taken several times removes its entry. A lock with no entry is
// ignored.
void NoteLockReleased(const void* lock) {
  HeldLock* held = t_held.Find(lock);
  if (held == nullptr || --held->count > 0) return;
  // Locks may be released in any order, so the later entries move down one place to close the gap:
  // releasing B from A, B, C leaves A, C. For the newest lock the range is empty and only the
  // count drops.
  std::copy(held + 1, t_held.end(), held);
  --t_held.count;
}

// Looks at the calling thread's record alone, so a lock held by another thread counts as not held.
// `what` appears only in the message.
void AssertLockHeld(const void* lock, const char* what) {
  if (t_held.Find(lock) != nullptr) return;
  std::fprintf(stderr, "lock not held: %s\n", what);
  Fail();
}
#endif

}  // namespace nx::sync
