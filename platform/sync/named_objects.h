// Events and mutexes that several processes open by name (a driver and its tag browser, a
// plug-in and its host, a tool and the server): kept in the system's shared memory under a name
// that carries the user and the server instance, so that two users or two server instances on
// one machine never meet each other's objects.
//
// An object is readable and writable by its owner only, or by its owner and one named group;
// one that exists under the name but belongs to another user, or is open to others, is
// refused, never used. Opening tells whether the object already existed. The owning side
// replaces a stale object left by an earlier run at its start (NamedOpen::kReplace) and unlinks
// the names at its stop; processes that have an object open keep using it after the unlink.
//
// Mutexes are recursive for the thread that holds them and robust: when a process dies holding
// one, the next locker gets it with kAcquiredFromDeadOwner and the mutex is usable again. Each
// mutex has a level in this process's lock order. Events are manual-reset or auto-reset, as
// given by their creator. Every timed wait counts on the monotonic clock behind the tick.
#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/sync/lock_order.h"
#include "platform/win/types.h"

namespace nx::sync {

// Whose objects: the server instance whose name they carry, and the group that may share
// them besides the owner (none: the owner only).
struct NamedObjectScope {
  std::u16string instance = u"default";
  std::optional<gid_t> group;
};

// The scope of this server instance: the user's, and the instance of the environment value
// NX_SERVER_INSTANCE ("default" without it), which the programs the server starts inherit;
// bytes outside ASCII become '_'.
NamedObjectScope ServerInstanceScope();

enum class NamedOpen {
  kCreateOrOpen,  // open the object of that name, or create it
  kReplace,       // drop any object of that name first (a stale one of an earlier run)
};

// The system name of an object: "/nx.<uid>.<instance>.<name>" with '/' and NUL replaced; none
// when it does not fit the system's limit.
std::optional<std::string> SystemObjectName(const NamedObjectScope& scope, std::u16string_view name);

class SharedBlock;

class NamedMutex {
 public:
  enum class LockResult { kAcquired, kAcquiredFromDeadOwner, kTimedOut, kFailed };

  // Null on failure (errno says why). `existed` tells whether the object was there before.
  static std::unique_ptr<NamedMutex> Open(const NamedObjectScope& scope, std::u16string_view name, LockLevel level,
                                          NamedOpen mode = NamedOpen::kCreateOrOpen, bool* existed = nullptr);
  ~NamedMutex();
  NamedMutex(const NamedMutex&) = delete;
  NamedMutex& operator=(const NamedMutex&) = delete;

  // Waits up to `timeoutMs` (INFINITE: no bound).
  LockResult Lock(DWORD timeoutMs);
  void Unlock();
  // Removes the name; this and every other opened handle stay usable.
  void Unlink();

 private:
  NamedMutex(std::unique_ptr<SharedBlock> block, LockLevel level);

  std::unique_ptr<SharedBlock> m_block;
  const LockLevel m_level;
};

class NamedEvent {
 public:
  // `manualReset` and `initiallySet` apply when this call creates the event. Null on failure.
  static std::unique_ptr<NamedEvent> Open(const NamedObjectScope& scope, std::u16string_view name, bool manualReset,
                                          bool initiallySet, NamedOpen mode = NamedOpen::kCreateOrOpen,
                                          bool* existed = nullptr);
  ~NamedEvent();
  NamedEvent(const NamedEvent&) = delete;
  NamedEvent& operator=(const NamedEvent&) = delete;

  void Set();
  void Reset();
  // True when the event was set within `timeoutMs` (an auto-reset event is cleared again for
  // the one waiter it lets through).
  bool Wait(DWORD timeoutMs);
  // The event's state without waiting or clearing it.
  bool IsSet();
  void Unlink();

 private:
  explicit NamedEvent(std::unique_ptr<SharedBlock> block);

  std::unique_ptr<SharedBlock> m_block;
};

}  // namespace nx::sync
