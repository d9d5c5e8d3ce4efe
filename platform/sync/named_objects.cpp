/*
 * Places mutexes and events in shared memory so that several processes can use them by name.
 * Opening builds a system name, creates or opens the object, maps it as a layout struct and
 * returns once its creator has marked it ready; locking and waiting then work directly on the
 * pthread objects in the mapping. The creator must set the size, then the contents, then the ready
 * mark, because openers wait on them in that order. Closing an object only unmaps it, and its name
 * stays until Unlink.
 */
#include "platform/sync/named_objects.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <new>
#include <utility>

#include "platform/sync/shared_memory_object.h"

namespace nx::sync {
namespace shm {

int OpenObject(const std::string& systemName, const NamedObjectScope& scope, NamedOpen mode, bool& created) {
  const mode_t permissions = scope.group ? 0660 : 0600;
  // Processes that still have the old object mapped keep using it; only later opens by name reach
  // the new one.
  if (mode == NamedOpen::kReplace) shm_unlink(systemName.c_str());
  created = false;
  // O_EXCL lets exactly one process create the object, and `created` tells that process to do the
  // set-up. Anyone else gets EEXIST and opens the existing object below.
  int fd = shm_open(systemName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, permissions);
  if (fd >= 0) {
    // The creator's umask does not narrow what the scope grants.
    if (fchmod(fd, permissions) != 0 || (scope.group && fchown(fd, static_cast<uid_t>(-1), *scope.group) != 0)) {
      // Saved because the clean-up calls may overwrite errno, which the caller reads for the
      // reason.
      const int error = errno;
      close(fd);
      shm_unlink(systemName.c_str());
      errno = error;
      return -1;
    }
    created = true;
    return fd;
  }
  if (errno != EEXIST) return -1;
  fd = shm_open(systemName.c_str(), O_RDWR | O_CLOEXEC, 0);
  if (fd < 0) return -1;
  struct stat status {};
  // Another user's object under our name, or one that others may change, is never used.
  const bool own = fstat(fd, &status) == 0 && status.st_uid == geteuid() && (status.st_mode & 0007) == 0 &&
                   (scope.group || (status.st_mode & 0070) == 0);
  if (!own) {
    close(fd);
    errno = EACCES;
    return -1;
  }
  return fd;
}

ObjectIdentity IdentityOf(int fd) {
  struct stat status {};
  if (fstat(fd, &status) != 0) return {};
  return {status.st_dev, status.st_ino};
}

// Removes the name only while it still leads to the given object. After a kReplace by another
// process the name has a new inode, so the old holder's call leaves it alone. An inode of 0 means
// that IdentityOf failed, and never matches.
void UnlinkIfSame(const std::string& systemName, const ObjectIdentity& identity) {
  const int fd = shm_open(systemName.c_str(), O_RDONLY | O_CLOEXEC, 0);
  if (fd < 0) return;
  const ObjectIdentity named = IdentityOf(fd);
  close(fd);
  if (named.inode != 0 && named.device == identity.device && named.inode == identity.inode) {
    shm_unlink(systemName.c_str());
  }
}

// The -1 for a failed fstat is below any layout size, so Map treats it as not yet sized and keeps
// waiting up to its limit.
long long ObjectSize(int fd) {
  struct stat status {};
  return fstat(fd, &status) == 0 ? static_cast<long long>(status.st_size) : -1;
}

// Gives an absolute time on the monotonic clock, so changes to the wall clock do not move it. The
// carry keeps tv_nsec under one second, as pthread calls require: 1500 ms added at 10 s and
// 700000000 ns gives 11 s and 1200000000 ns, which becomes 12 s and 200000000 ns.
struct timespec DeadlineAfter(DWORD timeoutMs) {
  struct timespec at {};
  clock_gettime(CLOCK_MONOTONIC, &at);
  at.tv_sec += static_cast<time_t>(timeoutMs / 1000);
  at.tv_nsec += static_cast<long>(timeoutMs % 1000) * 1000000L;
  if (at.tv_nsec >= 1000000000L) {
    at.tv_sec += 1;
    at.tv_nsec -= 1000000000L;
  }
  return at;
}

}  // namespace shm

namespace {

// How long an opener waits for the creator to finish setting an object up.
constexpr int kSetUpWaitMs = 2000;

constexpr std::uint32_t kReady = 0x4E585359;  // set last by the creator

// Writes one code point as one to four UTF-8 bytes; U+20AC, for example, becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// A name part with the characters a system name cannot hold replaced by '_'.
void AppendPart(std::string& out, std::u16string_view part) {
  for (std::size_t i = 0; i < part.size(); ++i) {
    char32_t c = part[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < part.size() && part[i + 1] >= 0xDC00 && part[i + 1] < 0xE000) {
      // Joins a surrogate pair and steps past its second half: D83D DE00 gives 0x10000 + 0xF400 +
      // 0x200 = 0x1F600. A half without its partner falls to the next branch and becomes '_'.
      c = 0x10000 + ((c - 0xD800) << 10) + (part[++i] - 0xDC00);
    } else if (c >= 0xD800 && c < 0xE000) {
      c = u'_';
    }
    if (c == u'/' || c == 0) c = u'_';
    AppendUtf8(out, c);
  }
}

// Takes a robust mutex; a dead owner's mutex is made consistent again. 0 when taken, with
// `fromDeadOwner` telling how, or the error (ETIMEDOUT past the deadline).
int LockRobust(pthread_mutex_t* mutex, const struct timespec* deadline, bool& fromDeadOwner) {
  fromDeadOwner = false;
  // A free mutex, or one whose owner died before, is taken at once; only a held one is waited
  // for.
  int result = pthread_mutex_trylock(mutex);
  if (result == EBUSY) {
    // The deadline must come from the monotonic clock, as DeadlineAfter gives it. With a timeout
    // of 0 a free mutex is still taken by the trylock above, and a held one gives ETIMEDOUT at
    // once.
    result =
        deadline != nullptr ? pthread_mutex_clocklock(mutex, CLOCK_MONOTONIC, deadline) : pthread_mutex_lock(mutex);
  }
  if (result == EOWNERDEAD) {
    // Must happen before the mutex is unlocked; otherwise it becomes permanently unusable for
    // every process.
    pthread_mutex_consistent(mutex);
    fromDeadOwner = true;
    result = 0;
  }
  return result;
}

// Sets up a mutex that works across processes and reports a holder's death. NamedMutex asks for a
// recursive one; the event's is not, because a condition wait has to give the mutex up completely.
void InitRobustMutex(pthread_mutex_t* mutex, bool recursive) {
  pthread_mutexattr_t attributes;
  pthread_mutexattr_init(&attributes);
  pthread_mutexattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED);
  pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST);
  if (recursive) pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutex_init(mutex, &attributes);
  pthread_mutexattr_destroy(&attributes);
}

struct MutexLayout {
  // New shared memory is filled with zeros, so this does not equal kReady until the creator stores
  // it.
  std::atomic<std::uint32_t> ready;
  pthread_mutex_t mutex;
};

struct EventLayout {
  std::atomic<std::uint32_t> ready;
  pthread_mutex_t mutex;
  pthread_cond_t changed;
  std::uint32_t set;
  std::uint32_t manualReset;
};

}  // namespace

NamedObjectScope ServerInstanceScope() {
  NamedObjectScope scope;
  const char* instance = std::getenv("NX_SERVER_INSTANCE");
  if (instance == nullptr || *instance == '\0') return scope;
  scope.instance.clear();
  for (const char* c = instance; *c != '\0'; ++c) {
    const auto byte = static_cast<unsigned char>(*c);
    // Works byte by byte, so a character of two UTF-8 bytes turns into two underscores.
    scope.instance.push_back(byte < 0x80 ? static_cast<char16_t>(byte) : u'_');
  }
  return scope;
}

// Including the effective user id keeps the names of different users apart. The limit counts bytes
// after conversion, so 100 characters of three bytes each already add 300. A name that is too long
// is refused, not shortened, since a cut name could match another one.
std::optional<std::string> SystemObjectName(const NamedObjectScope& scope, std::u16string_view name) {
  std::string text = "/nx." + std::to_string(geteuid()) + ".";
  AppendPart(text, scope.instance);
  text += '.';
  AppendPart(text, name);
  if (text.size() > NAME_MAX) return std::nullopt;
  return text;
}

// One fixed-size shared-memory object mapped whole, set up by its creator.
class SharedBlock {
 public:
  ~SharedBlock() {
    if (m_view != nullptr) munmap(m_view, m_size);
  }

  template <typename Layout, typename SetUp>
  static std::unique_ptr<SharedBlock> Open(const NamedObjectScope& scope, std::u16string_view name, NamedOpen mode,
                                           bool* existed, SetUp setUp) {
    const std::optional<std::string> systemName = SystemObjectName(scope, name);
    if (!systemName) {
      errno = ENAMETOOLONG;
      return nullptr;
    }
    bool created = false;
    const int fd = shm::OpenObject(*systemName, scope, mode, created);
    if (fd < 0) return nullptr;
    std::unique_ptr<SharedBlock> block(new (std::nothrow)
                                           SharedBlock(*systemName, sizeof(Layout), shm::IdentityOf(fd)));
    const bool mapped = block != nullptr && block->Map<Layout>(fd, created, setUp);
    const int error = errno;
    // The mapping stays valid after the descriptor is closed. The errno from a failed Map is kept
    // across the close.
    close(fd);
    if (!mapped) {
      // A creator that fails takes its name away so that later callers do not find an object that
      // will never be ready. A failed opener leaves the name alone.
      if (created) shm_unlink(systemName->c_str());
      errno = error;
      return nullptr;
    }
    if (existed != nullptr) *existed = !created;
    return block;
  }

  template <typename Layout>
  Layout& As() {
    return *static_cast<Layout*>(m_view);
  }
  void Unlink() { shm::UnlinkIfSame(m_name, m_identity); }

 private:
  SharedBlock(std::string name, std::size_t size, shm::ObjectIdentity identity)
      : m_name(std::move(name)), m_size(size), m_identity(identity) {}

  template <typename Layout, typename SetUp>
  bool Map(int fd, bool created, SetUp setUp) {
    if (created && ftruncate(fd, static_cast<off_t>(m_size)) != 0) return false;
    // An opener waits for the creator's size and set-up, within a bound.
    for (int waited = 0; !created && shm::ObjectSize(fd) < static_cast<long long>(m_size); ++waited) {
      if (waited >= kSetUpWaitMs) {
        errno = ETIMEDOUT;
        return false;
      }
      usleep(1000);
    }
    void* view = mmap(nullptr, m_size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (view == MAP_FAILED) return false;
    m_view = view;
    Layout& layout = As<Layout>();
    if (created) {
      setUp(layout);
      // The release store pairs with the acquire load in the opener's loop: whoever reads kReady
      // also sees everything `setUp` wrote.
      layout.ready.store(kReady, std::memory_order_release);
      return true;
    }
    for (int waited = 0; layout.ready.load(std::memory_order_acquire) != kReady; ++waited) {
      if (waited >= kSetUpWaitMs) {
        errno = ETIMEDOUT;
        return false;
      }
      usleep(1000);
    }
    return true;
  }

  const std::string m_name;
  const std::size_t m_size;
  // The object mapped: the name is taken away only while it still stands for it.
  const shm::ObjectIdentity m_identity;
  void* m_view = nullptr;
};

NamedMutex::NamedMutex(std::unique_ptr<SharedBlock> block, LockLevel level)
    : m_block(std::move(block)), m_level(level) {}
// Defaulted here because the unique_ptr needs the complete SharedBlock to delete it.
NamedMutex::~NamedMutex() = default;

std::unique_ptr<NamedMutex> NamedMutex::Open(const NamedObjectScope& scope, std::u16string_view name, LockLevel level,
                                             NamedOpen mode, bool* existed) {
  auto block = SharedBlock::Open<MutexLayout>(scope, name, mode, existed,
                                              [](MutexLayout& layout) { InitRobustMutex(&layout.mutex, true); });
  if (block == nullptr) return nullptr;
  return std::unique_ptr<NamedMutex>(new (std::nothrow) NamedMutex(std::move(block), level));
}

NamedMutex::LockResult NamedMutex::Lock(DWORD timeoutMs) {
  pthread_mutex_t* mutex = &m_block->As<MutexLayout>().mutex;
  // The order is checked before blocking, while the lock is noted as taken only on success, so a
  // timed-out attempt leaves no record behind.
  CheckLockOrder(this, m_level);
  bool fromDeadOwner = false;
  const struct timespec deadline = shm::DeadlineAfter(timeoutMs);
  const int result = LockRobust(mutex, timeoutMs == INFINITE ? nullptr : &deadline, fromDeadOwner);
  if (result == ETIMEDOUT) return LockResult::kTimedOut;
  if (result != 0) return LockResult::kFailed;
  NoteLockTaken(this, m_level);
  // After a dead owner the caller does hold the mutex, but the data it guards may be half changed.
  return fromDeadOwner ? LockResult::kAcquiredFromDeadOwner : LockResult::kAcquired;
}

void NamedMutex::Unlock() {
  NoteLockReleased(this);
  pthread_mutex_unlock(&m_block->As<MutexLayout>().mutex);
}

void NamedMutex::Unlink() { m_block->Unlink(); }

NamedEvent::NamedEvent(std::unique_ptr<SharedBlock> block) : m_block(std::move(block)) {}
NamedEvent::~NamedEvent() = default;

std::unique_ptr<NamedEvent> NamedEvent::Open(const NamedObjectScope& scope, std::u16string_view name, bool manualReset,
                                             bool initiallySet, NamedOpen mode, bool* existed) {
  // Runs only in the process that creates the event. An opener gets the existing state, and its
  // own `manualReset` and `initiallySet` have no effect.
  auto block = SharedBlock::Open<EventLayout>(scope, name, mode, existed, [&](EventLayout& layout) {
    InitRobustMutex(&layout.mutex, false);
    pthread_condattr_t attributes;
    pthread_condattr_init(&attributes);
    pthread_condattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED);
    // Must match the clock of DeadlineAfter, because Wait passes that time to
    // pthread_cond_timedwait.
    pthread_condattr_setclock(&attributes, CLOCK_MONOTONIC);
    pthread_cond_init(&layout.changed, &attributes);
    pthread_condattr_destroy(&attributes);
    layout.set = initiallySet ? 1 : 0;
    layout.manualReset = manualReset ? 1 : 0;
  });
  if (block == nullptr) return nullptr;
  return std::unique_ptr<NamedEvent>(new (std::nothrow) NamedEvent(std::move(block)));
}

namespace {

// Runs `change` on the event's state under its mutex; `fallback` when the mutex fails.
template <typename Change>
auto UnderEventLock(EventLayout& event, Change change, decltype(change()) fallback) {
  bool recovered = false;
  if (LockRobust(&event.mutex, nullptr, recovered) != 0) return fallback;
  const auto result = change();
  pthread_mutex_unlock(&event.mutex);
  return result;
}

}  // namespace

void NamedEvent::Set() {
  EventLayout& event = m_block->As<EventLayout>();
  UnderEventLock(
      event,
      [&] {
        event.set = 1;
        // Wakes all waiters even for an auto-reset event. Each checks `set` again under the mutex,
        // so the first one through clears it and the others go back to waiting.
        return pthread_cond_broadcast(&event.changed);
      },
      0);
}

void NamedEvent::Reset() {
  EventLayout& event = m_block->As<EventLayout>();
  UnderEventLock(
      event, [&] { return event.set = 0; }, 0u);
}

bool NamedEvent::IsSet() {
  EventLayout& event = m_block->As<EventLayout>();
  return UnderEventLock(
      event, [&] { return event.set != 0; }, false);
}

bool NamedEvent::Wait(DWORD timeoutMs) {
  EventLayout& event = m_block->As<EventLayout>();
  const struct timespec deadline = shm::DeadlineAfter(timeoutMs);
  bool recovered = false;
  if (LockRobust(&event.mutex, nullptr, recovered) != 0) return false;
  // The loop covers wake-ups without a Set and wake-ups where another waiter took the event first.
  // With a timeout of 0 and the event unset, the timed wait returns ETIMEDOUT at once.
  while (event.set == 0) {
    const int result = timeoutMs == INFINITE ? pthread_cond_wait(&event.changed, &event.mutex)
                                             : pthread_cond_timedwait(&event.changed, &event.mutex, &deadline);
    // The wait has taken the mutex again in this case, so it is made consistent and the state is
    // checked once more.
    if (result == EOWNERDEAD) {
      pthread_mutex_consistent(&event.mutex);
    } else if (result == ETIMEDOUT) {
      break;
    } else if (result != 0) {
      break;
    }
  }
  // Read again after a timeout, so a Set that arrives just as the time runs out still counts.
  const bool set = event.set != 0;
  // Clearing under the same mutex lets one waiter through per setting. `set` is a flag and not a
  // count, so two Sets before a Wait release just one.
  if (set && event.manualReset == 0) event.set = 0;
  pthread_mutex_unlock(&event.mutex);
  return set;
}

void NamedEvent::Unlink() { m_block->Unlink(); }

}  // namespace nx::sync
