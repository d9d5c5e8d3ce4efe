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
  // The data exchange client's connection of one server record, outermost: held while the
  // record connects or disconnects, which calls the OPC DA and OPC DX interfaces of a server
  // that may be this server's own (the client also runs in the server's process), deletes its
  // tables' records and takes the tools' locks.
  kDxClientConnection = 5,
  // Plug-ins' outer locks (10-49): taken before the project's lock, by a plug-in's own thread
  // or entry point that then reaches the project through the host's item operations. Locks
  // of different plug-ins never nest. 20-29 are the OPC UA bridge's.
  // The table logger's (10-19), outermost first: the plug-in object; the runtime's namespace
  // of server tags; the data sources' subscription lock, held across a service pass; a log
  // group's registration and database locks; a data source's write turn, which its groups
  // take in turn under their database locks; a group's item list and table creation locks;
  // the group's own server tags; the database connect lock.
  kLoggerPlugin = 10,
  kLoggerNamespace = 11,
  kLoggerSubscriptions = 12,
  kLoggerRegistration = 13,
  kLoggerDatabase = 14,
  kLoggerDataSourceWrites = 15,
  kLoggerGroupItems = 16,
  kLoggerTableCreation = 17,
  kLoggerGroupTags = 18,
  kLoggerConnect = 19,
  // The OPC Data Access server's outer locks (30-49), taken by a client's call before it reaches
  // the project: the server module's list of server objects (held across calls into them, which
  // reach their groups); a group's queue of asynchronous requests (its worker takes the group's
  // items under it); a group's item list, held for whole item calls, which look tags up in the
  // project; a group's link to its server object; a server object's list of groups.
  kOpcServerList = 30,
  kOpcRequestQueue = 34,
  kOpcGroupItems = 36,
  kOpcGroupServer = 38,
  kOpcServerGroups = 40,
  // The OPC DX plug-in's outer locks (42-46), taken by configuration calls and its worker
  // before anything of the server: the engine's lock (one configuration call at a time), then
  // the configuration file's persistence lock, then the tables of source servers and DX
  // connections, held while their records create and remove their tags.
  kDxEngine = 42,
  kDxPersistence = 44,
  kDxTables = 46,
  // The Oracle connector's outer locks: its connection table, a connection, an item table;
  // the host's item operations and the interface layer are called under them.
  kOralinkConnections = 47,
  kOralinkConnection = 48,
  kOralinkItems = 49,
  // The project's lock, outermost of the server: every item operation, lookup and browse of
  // the project runs under it and reaches tags, drivers and client items from there.
  kProject = 50,
  // A plug-in host's own lock: taken under the project's lock when the project is saved or
  // loaded with the plug-in's data, and held while the host calls its plug-in (a plug-in's
  // entry points reached this way take none of its outer locks).
  kPluginHost = 60,
  // The OPC DX plug-in's hand-over of client writes to the DX connection that owns the written
  // tags: taken under the project's lock, which serves the write, and held while the
  // connection answers it through the host.
  kDxWriter = 62,
  // The driver framework's: the channel contexts, then a driver's channel table (the table of
  // slots every slot hook runs under; a driver's own thread takes it too before it completes a
  // request, channel_table.h).
  kDriverContexts = 100,
  kDriverChannelTable = 110,
  // The driver band (111-149): a driver's own nested locks, taken under its channel table and
  // held while it completes a request (which takes the scan tag table next). Locks of different
  // drivers never nest, so every driver uses these levels; a driver with a deeper order of its
  // own uses the numbers between them, named in its header.
  // A driver's registry of what its channels share (cards, connections, listeners, pollers).
  kDriverRegistry = 114,
  // One card, adapter, shared connection or poller that several channels or devices use.
  kDriverCard = 118,
  // One channel, connection or feed: its transaction state and completion.
  kDriverChannel = 122,
  // A channel's request list or queue, or a connection's item table.
  kDriverRequestList = 126,
  // One object a request reaches: a monitored object, a group, an item, a finish lock.
  kDriverObject = 130,
  // A vendor library's lock, held for one call into the library: the innermost nested lock.
  kDriverLibrary = 140,
  // A channel context's scan tag table, blocks and scheduler: the completion of a request.
  kScanTagTable = 150,
  // The driver kit (160-189): 160-179 its transport engines (stream and datagram clients, the
  // event loop, servers and listeners), 180-189 its other shared code. Held under a driver's
  // nested locks, never across a completion.
  // The driver kit's event loop of a channel: the work posted to it from other threads. A
  // driver posts under its own locks; no handler runs under it.
  kKitEventLoop = 160,
  // The driver kit's listeners: a stream server's connection slots, a datagram server's
  // receivers by sender, a listening socket. Held for that state only: no serving routine or
  // receiver runs under them.
  kKitServerSlots = 170,
  kKitDatagramReceivers = 171,
  kKitListener = 172,
  kKitShared = 180,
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
  // A driver device's last uploaded project: one copy of a shared pointer and its count.
  kDriverUploadedProject = 545,
  // The OPC Data Access server's inner locks: an asynchronous request's state (devices report
  // write outcomes into it under their tags' locks), then an item's value, which the tag's
  // notifications set under the tag's record lock.
  kOpcRequest = 555,
  kOpcItem = 560,
  // The server's leaf states: a settings category, the project's path and computed-item table,
  // the edit history, a DDE item, the OPC server's states, settings, diagnostics and signals,
  // the waits of the application's start and prompts; held for one copy, set or wait.
  kServerState = 570,
  // The user-interface layer's own state (work queue, window records, modal loops, menus,
  // message boxes, clipboard, drag and drop): held for that state only, no handler runs.
  kUiState = 600,
  // Plug-ins' inner locks (700-799): taken under the server's tag and record locks (value
  // updates, write completions reach a plug-in on driver and server threads); a plug-in holds
  // none of them while it calls the project. 700-709 are the OPC UA bridge's.
  // An OPC UA server item's value, quality and times: set by the tag's notifications under the
  // tag's record lock, read by the OPC UA server's loop; nothing is taken under it.
  kUaItemValue = 700,
  // The table logger's inner locks: an item's or a trigger's value (taken on a value
  // update), then a group's rows waiting to be written (one write added or a batch taken),
  // then its group's change count, then the configuration side's event store (its two log
  // files are taken under it), then its leaf states (the executive's events, the
  // configuration's path, the connection watchdog, an event log file).
  kLoggerItem = 712,
  kLoggerWaitingRows = 714,
  kLoggerTime = 716,
  kLoggerEventStore = 717,
  kLoggerState = 718,
  // The Oracle interface layer's: its item table, then its connection table (value updates
  // take both, in this order), a connection's queue and wake-up, a connection's database
  // objects (held by its worker for a connect or a send and by an item definition on the
  // caller's thread; nothing of the layer's tables is held then), its settings record, and
  // leaf states (a test database's script).
  kOracleItems = 720,
  kOracleConnections = 722,
  kOracleQueue = 724,
  kOracleDatabase = 726,
  kOracleSettings = 728,
  kOracleLeaf = 730,
  // The Oracle connector's deletion queues: one entry added or taken, nothing under it.
  kOralinkQueue = 732,
  // The Oracle connector's hub item's last sent time and held-back value: taken on a value
  // update and by the pass that sends held values; nothing under it.
  kOralinkHeldValue = 734,
  // The OPC DX plug-in's inner lock: a DX connection's or source server's own values, also
  // reached from write handlers and write completions; the plug-in calls the host without it.
  kDxRecord = 740,
  // An OPC DX source server's hand-over to its worker: the master lock, then one of its
  // connection queues; held only to move entries, never across a host or OPC call.
  kDxSourceMaster = 742,
  kDxSourceQueue = 744,
  // Drivers' late locks (800-819), taken under anything a driver or the framework holds. First
  // a driver's registry that its tag hooks reach (drv_AddTag and drv_ReleaseTag, which run
  // under the scan tag table and the tag's record lock): the shared devices or connections
  // its tags are counted in. Then its leaf locks: a settings record, a list held for one set
  // or get, a test device's data; nothing under them but the platform's own.
  kDriverTagRegistry = 800,
  kDriverLeaf = 810,
  // The event log's locks (815-817), taken by whoever logs an event, under anything but the
  // platform's: the log, then its file, then its leaf states (the file writer's wake-up, the
  // list of the log's listeners, a plug-in host's queue of events for a plug-in not open yet).
  // A listener is called with none of them held.
  kEventLog = 815,
  kEventLogFile = 816,
  kEventLogState = 817,
  // A settings category's lock, held while it reads or writes its section of the profile, under
  // anything but the platform's (the event log saves its own settings under its lock).
  kSettingsCategory = 819,
  // Tools' locks (820-849): programs outside the server, whose locks nest only over the
  // platform's.
  kTool = 820,
  // The platform's own state (850-949): a service's outer lock (the telephony provider, the COM
  // boundary, the DDE state, the profile); an object of a service (a line device, a COM proxy
  // manager or connection point, the registry store); the leaf states (paths, module
  // registrations, COM classes, memory blocks and streams, DDE tables, serial port names and
  // counters, telephony queues); then the thread joins, the handle and atom tables, and the
  // dispatcher of every waitable object and message queue, the innermost lock of all.
  kPlatformService = 855,
  kPlatformObject = 862,
  kPlatformState = 870,
  kThreadJoin = 880,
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
