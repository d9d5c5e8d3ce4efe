// The growable shared-memory file between real processes (fork): growth alone and with another
// process attached, two steps in one write, reads past the end, and the names unlinked when the
// last process closes it.
#include "platform/sync/shared_memory_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace nx::sync {
namespace {

// Capacities in these tests are whole multiples of this: a file starts at one step and grows by as
// many as a write needs.
constexpr std::size_t kStep = 4096;

// The process id and the counter keep names apart between test runs and between tests of one
// process. A test that forks calls this before the fork; a child calling it would get another id
// and so another file.
NamedObjectScope OwnScope() {
  static std::atomic<int> next{0};
  const std::string text = "shm-test-" + std::to_string(getpid()) + "-" + std::to_string(next++);
  return NamedObjectScope{.instance = std::u16string(text.begin(), text.end()), .group = std::nullopt};
}

// Values wrap at 256, so neighbouring bytes differ: seed 3 gives 3, 10, 17, and index 37 gives
// 262, stored as 6.
std::vector<std::uint8_t> Pattern(std::size_t size, std::uint8_t seed) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(seed + i * 7);
  return bytes;
}

// Waiting also reaps the child. A failed wait or a death by signal gives -1, which no child here
// uses as its exit code.
int ExitCode(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Opens without O_CREAT, so that asking about a name cannot bring it into being. The scope and
// name must form a valid system name, as the result is dereferenced unchecked.
bool Exists(const NamedObjectScope& scope, std::u16string_view name) {
  const int fd = shm_open(SystemObjectName(scope, name)->c_str(), O_RDONLY, 0);
  if (fd >= 0) close(fd);
  return fd >= 0;
}

TEST(SharedMemoryFile, AloneItGrowsWithoutWaitingAndReadsStopAtTheEnd) {
  const NamedObjectScope scope = OwnScope();
  CSharedMemoryFile file(scope, u"Alone", kStep);
  EXPECT_FALSE(file.AlreadyExisted());
  EXPECT_EQ(file.GetAttachCount(), 1);
  EXPECT_EQ(file.Capacity(), kStep);
  // One byte more than the first step holds beside the header: header and payload come to 4097
  // bytes, so the capacity must go from 4096 to 8192.
  const auto bytes = Pattern(kStep - CSharedMemoryFile::kHeaderBytes + 1, 3);
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(file.Write(bytes.data(), bytes.size()));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500)) << "no one to wait for";
  EXPECT_EQ(file.Capacity(), 2 * kStep);
  EXPECT_EQ(file.GetPayloadSize(), bytes.size());
  EXPECT_EQ(file.GetAttachCount(), 1);

  file.Rewind();
  std::vector<std::uint8_t> back(bytes.size());
  ASSERT_TRUE(file.Read(back.data(), back.size()));
  EXPECT_EQ(back, bytes);
  // As large as the whole file, so with the header in front it cannot fit, even from the start of
  // the payload.
  std::vector<std::uint8_t> past(2 * kStep);
  file.Rewind();
  // A marker unlike the payload's first byte, 3, so that even a partial copy would show.
  past[0] = 0xAB;
  EXPECT_FALSE(file.Read(past.data(), past.size())) << "beyond the mapped end";
  EXPECT_EQ(past[0], 0xAB) << "nothing copied";
  // The payload size follows the position: it was bytes.size() after the write, and a refused read
  // leaves it at the 0 set by the rewind.
  EXPECT_EQ(file.GetPayloadSize(), 0u);
}

TEST(SharedMemoryFile, AnotherProcessFollowsEachGrowthAndBothSeeTheBytes) {
  const NamedObjectScope scope = OwnScope();
  auto ready = NamedEvent::Open(scope, u"Ready", true, false);
  auto written = NamedEvent::Open(scope, u"Written", true, false);
  auto done = NamedEvent::Open(scope, u"Done", true, false);
  ASSERT_TRUE(ready && written && done);
  // Two steps in one write: each growth has its own detach and attach.
  const auto bytes = Pattern(2 * kStep + 100, 11);
  // The child gets its own copy of the pattern, so it can compare without the parent passing
  // anything but the file itself.
  const pid_t child = fork();
  if (child == 0) {
    int code = 0;
    {
      // Lives in an inner block because _exit runs no destructors: the file has to be closed
      // before that call for the names to go.
      CSharedMemoryFile reader(scope, u"Pair", kStep);
      // Set only once the reader is attached, so that the parent finds an existing file and counts
      // two.
      ready->Set();
      if (!written->Wait(30000)) {
        code = 2;
      } else {
        std::vector<std::uint8_t> back(bytes.size());
        reader.Rewind();
        if (reader.Capacity() != 3 * kStep)
          code = 3;
        else if (!reader.Read(back.data(), back.size()) || back != bytes)
          code = 4;
        else if (reader.GetAttachCount() != 2)
          code = 5;
      }
      done->Set();
      written->Reset();
      if (code == 0 && !written->Wait(30000)) code = 6;  // the parent closes first
    }
    // Leaves without returning into the test framework, which would otherwise carry on in both
    // processes. The code tells the parent which check failed.
    _exit(code);
  }
  bool existed = false;
  {
    ASSERT_TRUE(ready->Wait(10000));
    CSharedMemoryFile writer(scope, u"Pair", kStep);
    existed = writer.AlreadyExisted();
    EXPECT_EQ(writer.GetAttachCount(), 2);
    ASSERT_TRUE(writer.LockFile(1000));
    EXPECT_TRUE(writer.Write(bytes.data(), bytes.size()));
    writer.UnlockFile();
    EXPECT_EQ(writer.Capacity(), 3 * kStep);
    // Each growth detaches and attaches again, so a count of two shows that the reader came back
    // after both.
    EXPECT_EQ(writer.GetAttachCount(), 2);
    written->Set();
    EXPECT_TRUE(done->Wait(30000));
  }
  EXPECT_TRUE(existed);
  EXPECT_TRUE(Exists(scope, u"Pair")) << "the other process still has it";
  written->Set();
  // Reaping the child comes before the name checks: only then has the reader surely closed the
  // file.
  EXPECT_EQ(ExitCode(child), 0);
  EXPECT_FALSE(Exists(scope, u"Pair")) << "the last to close it takes the names away";
  EXPECT_FALSE(Exists(scope, u"PairGrowEvent"));
  EXPECT_FALSE(Exists(scope, u"PairHeaderLockMutex"));
  ready->Unlink();
  written->Unlink();
  done->Unlink();
}

TEST(SharedMemoryFile, AStaleFileIsReplacedAtStart) {
  const NamedObjectScope scope = OwnScope();
  const pid_t child = fork();
  if (child == 0) {
    // _exit skips the destructor, so the attach count stays at one and the names remain.
    auto* stale = new CSharedMemoryFile(scope, u"Stale", kStep);  // never closed: the process dies
    const std::uint8_t byte = 0x5A;
    _exit(stale->Write(&byte, 1) ? 0 : 2);
  }
  ASSERT_EQ(ExitCode(child), 0);
  {
    CSharedMemoryFile opened(scope, u"Stale", kStep);
    EXPECT_TRUE(opened.AlreadyExisted());
    // One left by the dead process plus this one.
    EXPECT_EQ(opened.GetAttachCount(), 2) << "the dead process is still counted";
  }
  CSharedMemoryFile replaced(scope, u"Stale", kStep, NamedOpen::kReplace);
  EXPECT_FALSE(replaced.AlreadyExisted());
  EXPECT_EQ(replaced.GetAttachCount(), 1);
  // Starts as neither the stale 0x5A nor the expected 0, so the result can only come from the new
  // file.
  std::uint8_t byte = 0xFF;
  EXPECT_TRUE(replaced.Read(&byte, 1));
  EXPECT_EQ(byte, 0) << "a fresh file";
}

// A peer still holding the old file when its owner replaced it (a helper program ending a
// little after the exchange that started the next one): its close takes no name of the new
// file away, so that the next peer opens the owner's file and not a file of its own.
TEST(SharedMemoryFile, APeerClosingAReplacedFileLeavesTheNewOneItsNames) {
  const NamedObjectScope scope = OwnScope();
  // Held by pointer so that it can be closed at a chosen moment: after the owner has replaced the
  // file and before the next peer opens it.
  auto lateOldPeer = std::make_unique<CSharedMemoryFile>(scope, u"Exchange", kStep);
  CSharedMemoryFile owner(scope, u"Exchange", kStep, NamedOpen::kReplace);
  lateOldPeer.reset();
  ASSERT_TRUE(Exists(scope, u"Exchange"));
  CSharedMemoryFile nextPeer(scope, u"Exchange", kStep);
  EXPECT_TRUE(nextPeer.AlreadyExisted());
  const std::vector<std::uint8_t> sent = Pattern(kStep * 2, 3);
  ASSERT_TRUE(nextPeer.Write(sent.data(), sent.size())) << "a growth needs the file's events and mutexes";
  std::vector<std::uint8_t> received(sent.size());
  // No rewind is needed: the owner has neither read nor written, so its own position is still at
  // the start.
  ASSERT_TRUE(owner.Read(received.data(), received.size()));
  EXPECT_EQ(received, sent);
}

}  // namespace
}  // namespace nx::sync
