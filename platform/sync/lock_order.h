// The one order in which the locks of the server, the driver framework and the platform are
// taken (docs/threads-and-locks.md): every lock has a level, and a thread never takes a lock
// of a lower level than one it holds. Locks of one level may nest (the tables of one tree:
// a parent's before its child's); a lock the thread already holds it may take again (the
// critical sections are recursive), whatever it took since.
//
// Debug builds check the order at run time: each thread keeps the locks it holds, and taking a
// lock below the level of one held is an inversion, reported with the thread's stack on the
// standard error stream before the process aborts. Release builds (NDEBUG) compile the checks
// out.
#pragma once

namespace nx::sync {

enum class LockLevel : int {
  // The project's lock, outermost of all: every item operation, lookup and browse of the
  // project runs under it and reaches tags, drivers and client items from there.
  kProject = 50,
  // The driver framework's: the channel contexts, a driver's channel table, a scan tag table.
  // A driver holds them while it calls the server's records.
  kDriverContexts = 100,
  kDriverChannelTable = 110,
  kScanTagTable = 120,
  // The driver kit's event loop of a channel: the work posted to it from other threads. A
  // driver posts under its own locks; no handler runs under it.
  kKitEventLoop = 160,
  // The driver kit's listeners: a stream server's connection slots, a datagram server's
  // receivers by sender, a listening socket. Held for that state only: no serving routine or
  // receiver runs under them.
  kKitServerSlots = 170,
  kKitDatagramReceivers = 171,
  kKitListener = 172,
  // A driver's custom properties of a channel or device: their owner's record comes after.
  kCustomProperties = 200,
  // Every table's and record's own lock (CTable, CTableObj): the project's channels, devices,
  // tag groups, tags and phone books, and the drivers' own tables; and the modem lines' locks
  // (the line manager's, then a channel's modem lock). They nest both ways (a record takes its
  // table's lock to note a change, a table takes its records'; an owner takes what it owns, a
  // destroyed child its parent's table; a line's state change reaches the channel's internal
  // tags under the line manager's lock), so they share one level.
  kRecords = 300,
  // A channel's communication diagnostics window: its frame lock, then its terminal view's
  // lock, taken by a driver's thread under the channel's record lock to hand over a frame.
  kDiagnosticsFrame = 340,
  kDiagnosticsView = 350,
  // A framework port's opening and closing: its session and I/O thread state come after.
  kPortLifecycle = 400,
  // A shared-memory file of several processes: the lock its users hold around an exchange,
  // then the file's mapping in this process, then the attach count in the file's header.
  kSharedFileExchange = 450,
  kSharedFileMapping = 460,
  kSharedFileHeader = 470,
  // Leaf locks: nothing is taken under them.
  kRequestRing = 500,
  kTagValueHolder = 510,
  kHostResolver = 520,
  // The state of a framework port (serial session, socket, I/O thread, transmit buffer).
  kPortState = 530,
  // A driver's tag generation job: its own state only, neither the work nor the hand-over.
  kDriverJob = 540,
  // The user-interface layer's own state (work queue, window records, modal loops, menus,
  // message boxes, clipboard, drag and drop): held for that state only, no handler runs.
  kUiState = 600,
  // An OPC UA server item's value, quality and times: set by the tag's notifications under the
  // tag's record lock, read by the OPC UA server's loop; nothing is taken under it.
  kUaItemValue = 700,
  // The platform's own: handle and atom tables, and the dispatcher of every waitable object
  // and message queue, the innermost lock of all.
  kHandleTable = 900,
  kAtomTable = 910,
  kDispatcher = 950,
};

// The level's name, for reports.
const char* LockLevelName(LockLevel level);

#ifndef NDEBUG
// Called before a thread blocks on `lock`: aborts when the order forbids taking it now.
void CheckLockOrder(const void* lock, LockLevel level);
// Called once the thread holds `lock` (again), and when it lets it go.
void NoteLockTaken(const void* lock, LockLevel level);
void NoteLockReleased(const void* lock);
// Aborts unless the calling thread holds `lock`.
void AssertLockHeld(const void* lock, const char* what);

// Marks, for its lifetime, a known inversion on the calling thread that is still to be
// removed (docs/threads-and-locks.md lists each): locks taken meanwhile are not checked.
class KnownLockInversion {
 public:
  KnownLockInversion();
  ~KnownLockInversion();
  KnownLockInversion(const KnownLockInversion&) = delete;
  KnownLockInversion& operator=(const KnownLockInversion&) = delete;
};
#else
// Nothing to note in a release build; a scope still declares one without a warning.
class KnownLockInversion {
 public:
  KnownLockInversion() {}  // NOLINT(modernize-use-equals-default): keeps the marker a used variable
};
inline void CheckLockOrder(const void*, LockLevel) {}
inline void NoteLockTaken(const void*, LockLevel) {}
inline void NoteLockReleased(const void*) {}
inline void AssertLockHeld(const void*, const char*) {}
#endif

}  // namespace nx::sync
