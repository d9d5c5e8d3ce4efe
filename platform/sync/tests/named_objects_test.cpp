// Named events and mutexes between real processes (fork): names, permissions, "already
// existed", a dead owner's mutex, replacing and unlinking.
#include "platform/sync/named_objects.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <string>

namespace nx::sync {
namespace {

// A scope of this test process alone, so that parallel runs never meet.
NamedObjectScope OwnScope() {
  static std::atomic<int> next{0};
  // The process id separates runs at the same time, the counter the tests within one run: process
  // 4321 starts with named-test-4321-0.
  const std::string text = "named-test-" + std::to_string(getpid()) + "-" + std::to_string(next++);
  return NamedObjectScope{.instance = std::u16string(text.begin(), text.end()), .group = std::nullopt};
}

// Runs `child` in a forked process; its result is the process's exit code.
template <typename Child>
pid_t Fork(Child child) {
  const pid_t pid = fork();
  // Without the exit the child would return into the test and run the rest of it a second time.
  // _exit also skips the exit handlers and static destructors inherited from the parent.
  if (pid == 0) _exit(child());
  return pid;
}

int ExitCode(pid_t pid) {
  int status = 0;
  // A child killed by a signal gives -1, so a crash is not mistaken for one of the exit codes the
  // children return.
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

mode_t ModeOf(const std::string& systemName) {
  const int fd = shm_open(systemName.c_str(), O_RDONLY, 0);
  struct stat status {};
  const bool ok = fd >= 0 && fstat(fd, &status) == 0;
  if (fd >= 0) close(fd);
  // 0 also stands for an object that could not be opened, which matches none of the modes expected
  // below.
  return ok ? (status.st_mode & 0777) : 0;
}

bool Exists(const std::string& systemName) {
  const int fd = shm_open(systemName.c_str(), O_RDONLY, 0);
  if (fd >= 0) close(fd);
  return fd >= 0;
}

TEST(NamedObjects, NamesCarryTheUserAndTheInstance) {
  const NamedObjectScope scope{.instance = u"line/2", .group = std::nullopt};
  // A slash is allowed only at the start of a system name, so those inside the instance and the
  // object name become underscores.
  EXPECT_EQ(SystemObjectName(scope, u"Grow/Event"), "/nx." + std::to_string(geteuid()) + ".line_2.Grow_Event");
  EXPECT_EQ(SystemObjectName(scope, u"\u00e9t\u00e9"),
            "/nx." + std::to_string(geteuid()) + ".line_2.\xc3\xa9t\xc3\xa9");
  EXPECT_FALSE(SystemObjectName(scope, std::u16string(300, u'x')).has_value()) << "past the system's limit";
}

TEST(NamedObjects, TheServerInstanceScopeComesFromTheEnvironment) {
  struct Case {
    const char* value;  // null: not set
    const char16_t* instance;
  };
  // Unset and empty both give the default. The accented letter is two bytes in the environment and
  // each becomes an underscore, unlike in an object name, which keeps it as UTF-8.
  const Case cases[] = {{nullptr, u"default"}, {"", u"default"}, {"line2", u"line2"}, {"l\xc3\xa9", u"l__"}};
  for (const Case& c : cases) {
    if (c.value != nullptr) {
      ::setenv("NX_SERVER_INSTANCE", c.value, 1);
    } else {
      ::unsetenv("NX_SERVER_INSTANCE");
    }
    EXPECT_EQ(ServerInstanceScope().instance, c.instance) << (c.value ? c.value : "(unset)");
  }
  ::unsetenv("NX_SERVER_INSTANCE");
}

TEST(NamedObjects, OwnerOnlyOrOwnerAndGroupAndAlreadyExisted) {
  const NamedObjectScope scope = OwnScope();
  // Starts as the opposite of the expected value, so an Open that leaves it untouched fails the
  // test.
  bool existed = true;
  auto first = NamedEvent::Open(scope, u"E", true, false, NamedOpen::kCreateOrOpen, &existed);
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(existed);
  EXPECT_EQ(ModeOf(*SystemObjectName(scope, u"E")), 0600u);
  auto second = NamedEvent::Open(scope, u"E", true, false, NamedOpen::kCreateOrOpen, &existed);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(existed);

  NamedObjectScope shared = OwnScope();
  shared.group = getegid();
  auto grouped = NamedMutex::Open(shared, u"M", LockLevel::kSharedFileExchange);
  ASSERT_NE(grouped, nullptr);
  EXPECT_EQ(ModeOf(*SystemObjectName(shared, u"M")), 0660u);
  first->Unlink();
  grouped->Unlink();
}

TEST(NamedObjects, AnObjectOpenToOthersOrOfAnotherUserIsRefused) {
  struct Case {
    const char* name;
    mode_t mode;
    bool otherOwner;
  };
  const Case kCases[] = {
      {"open to everyone", 0666, false}, {"open to the group unasked", 0660, false}, {"another user's", 0600, true}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const NamedObjectScope scope = OwnScope();
    const std::string systemName = *SystemObjectName(scope, u"Squatted");
    const int fd = shm_open(systemName.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    // The umask can take bits away from the mode given to shm_open but not from fchmod, so 0666 is
    // really set.
    ASSERT_EQ(fchmod(fd, c.mode), 0);
    // Giving an object away needs root. GTEST_SKIP leaves the whole test and not just this round,
    // so this case has to stay last in the table.
    if (c.otherOwner && (geteuid() != 0 || fchown(fd, 65534, static_cast<gid_t>(-1)) != 0)) {
      close(fd);
      shm_unlink(systemName.c_str());
      GTEST_SKIP() << "cannot give an object to another user here";
    }
    close(fd);
    // Cleared so that the EACCES below can only come from the Open that follows.
    errno = 0;
    EXPECT_EQ(NamedMutex::Open(scope, u"Squatted", LockLevel::kSharedFileExchange), nullptr);
    EXPECT_EQ(errno, EACCES);
    EXPECT_EQ(NamedEvent::Open(scope, u"Squatted", true, false), nullptr);
    // The owning side's start replaces it with its own.
    bool existed = true;
    auto replaced = NamedMutex::Open(scope, u"Squatted", LockLevel::kSharedFileExchange, NamedOpen::kReplace, &existed);
    ASSERT_NE(replaced, nullptr);
    EXPECT_FALSE(existed);
    // The owner-only mode shows that a new object now stands under the name, whatever the old one
    // allowed.
    EXPECT_EQ(ModeOf(systemName), 0600u);
    replaced->Unlink();
  }
}

TEST(NamedObjects, AMutexHeldInAnotherProcessTimesOutThenIsTaken) {
  const NamedObjectScope scope = OwnScope();
  auto mutex = NamedMutex::Open(scope, u"Held", LockLevel::kSharedFileExchange);
  auto held = NamedEvent::Open(scope, u"HeldNow", true, false);
  auto release = NamedEvent::Open(scope, u"Release", true, false);
  ASSERT_TRUE(mutex && held && release);
  const pid_t child = Fork([&] {
    // Opened by name, as an unrelated process would, instead of using the object inherited through
    // fork. The exit codes 2 and 3 tell which step failed.
    auto own = NamedMutex::Open(scope, u"Held", LockLevel::kSharedFileExchange);
    if (own == nullptr || own->Lock(1000) != NamedMutex::LockResult::kAcquired) return 2;
    held->Set();
    if (!release->Wait(5000)) return 3;
    own->Unlock();
    return 0;
  });
  // Until the child reports that it holds the mutex, the short Lock below could succeed.
  ASSERT_TRUE(held->Wait(5000));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(mutex->Lock(50), NamedMutex::LockResult::kTimedOut);
  // The bound lies 5 ms under the time-out, so small differences between clocks do not fail the
  // test.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(45));
  release->Set();
  EXPECT_EQ(mutex->Lock(5000), NamedMutex::LockResult::kAcquired);
  EXPECT_EQ(mutex->Lock(0), NamedMutex::LockResult::kAcquired) << "recursive for its holder";
  // Two takes need two unlocks before another process could have the mutex.
  mutex->Unlock();
  mutex->Unlock();
  EXPECT_EQ(ExitCode(child), 0);
  mutex->Unlink();
  held->Unlink();
  release->Unlink();
}

TEST(NamedObjects, AMutexWhoseOwnerDiedIsRecoveredOnce) {
  const NamedObjectScope scope = OwnScope();
  auto mutex = NamedMutex::Open(scope, u"Orphan", LockLevel::kSharedFileExchange);
  ASSERT_NE(mutex, nullptr);
  const pid_t child = Fork([&] {
    // Dies holding it, the mutex still mapped, as a process that crashes.
    NamedMutex* own = NamedMutex::Open(scope, u"Orphan", LockLevel::kSharedFileExchange).release();
    // Nothing deletes the raw pointer, so no destructor runs before the process ends. Exit code 0
    // means that it ended with the lock held.
    return own != nullptr && own->Lock(1000) == NamedMutex::LockResult::kAcquired ? 0 : 2;
  });
  // Waiting for the exit first makes sure the owner is dead when the lock is tried.
  ASSERT_EQ(ExitCode(child), 0);
  EXPECT_EQ(mutex->Lock(1000), NamedMutex::LockResult::kAcquiredFromDeadOwner);
  // The first holder after the death unlocks as usual; from then on the mutex reports plain
  // kAcquired.
  mutex->Unlock();
  EXPECT_EQ(mutex->Lock(1000), NamedMutex::LockResult::kAcquired) << "usable again";
  mutex->Unlock();
  mutex->Unlink();
}

TEST(NamedObjects, EventsWakeAnotherProcessAndKeepTheirResetKind) {
  const NamedObjectScope scope = OwnScope();
  auto manual = NamedEvent::Open(scope, u"Manual", true, false);
  auto automatic = NamedEvent::Open(scope, u"Auto", false, false);
  auto answer = NamedEvent::Open(scope, u"Answer", false, false);
  ASSERT_TRUE(manual && automatic && answer);
  EXPECT_FALSE(manual->Wait(20));
  const pid_t child = Fork([&] {
    // Opened again by name: the creator's reset kinds hold.
    auto m = NamedEvent::Open(scope, u"Manual", false, false);
    // Both opens ask for the opposite reset kind, so the checks fail if an opener's argument
    // overruled the creator's.
    auto a = NamedEvent::Open(scope, u"Auto", true, false);
    if (!m || !a) return 2;
    if (!a->Wait(5000)) return 3;
    if (a->IsSet()) return 4;  // auto-reset: cleared for its one waiter
    // Set before the answer, because the parent tests the manual event with a zero time-out as
    // soon as the answer arrives.
    m->Set();
    answer->Set();
    return 0;
  });
  // The child may not have opened the event yet; it stays set in shared memory until one wait
  // takes it.
  automatic->Set();
  EXPECT_TRUE(answer->Wait(5000));
  EXPECT_TRUE(manual->Wait(0));
  EXPECT_TRUE(manual->Wait(0)) << "manual-reset: stays set";
  manual->Reset();
  EXPECT_FALSE(manual->IsSet());
  EXPECT_EQ(ExitCode(child), 0);

  // Unlinked at stop: the name is gone, the opened handles still work, a start makes a new one.
  const std::string systemName = *SystemObjectName(scope, u"Manual");
  manual->Unlink();
  EXPECT_FALSE(Exists(systemName));
  manual->Set();
  EXPECT_TRUE(manual->IsSet());
  bool existed = true;
  // The old event is still set, so a fresh one that is new and not set must be a separate object
  // under the same name.
  auto fresh = NamedEvent::Open(scope, u"Manual", true, false, NamedOpen::kCreateOrOpen, &existed);
  ASSERT_NE(fresh, nullptr);
  EXPECT_FALSE(existed);
  EXPECT_FALSE(fresh->IsSet());
  fresh->Unlink();
  automatic->Unlink();
  answer->Unlink();
}

}  // namespace
}  // namespace nx::sync
