/*
 * Keeps a growable byte file in named shared memory that several processes map, with an attach
 * count in its first byte and the payload after a header. When Write runs out of room, Grow
 * signals the other processes to detach, enlarges the object and signals them to attach again;
 * each instance's WatchGrowth thread answers those signals. m_mapping guards the view, capacity
 * and cursor inside one process, while the header mutex guards the count across processes. Read
 * and Write do not take the file lock themselves; that is left to callers of LockFile.
 */
#include "platform/sync/shared_memory_file.h"

#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <mutex>
#include <new>
#include <optional>
#include <thread>
#include <vector>

#include "platform/sync/shared_memory_object.h"

namespace nx::sync {
namespace {

// A growth waits this long for the other processes to detach, and again to attach.
constexpr auto kGrowWait = std::chrono::milliseconds(5000);
// How often the waits of a growth look at the attach count, and the grow-watch thread at its
// stop flag.
constexpr auto kPollStep = std::chrono::milliseconds(10);
constexpr DWORD kWatchSliceMs = 20;

}  // namespace

CSharedMemoryFile::CSharedMemoryFile(const NamedObjectScope& scope, std::u16string_view name, std::size_t step,
                                     NamedOpen mode)
    : m_scope(scope), m_name(name), m_step(step) {
  // Both events are manual-reset, so one Set reaches all the other processes and lasts until the
  // growing one resets it.
  m_growEvent = NamedEvent::Open(scope, m_name + u"GrowEvent", true, false, mode);
  m_growCompleteEvent = NamedEvent::Open(scope, m_name + u"GrowCompleteEvent", true, false, mode);
  m_fileLock = NamedMutex::Open(scope, m_name + u"FileLockMutex", LockLevel::kSharedFileExchange, mode);
  m_headerLock = NamedMutex::Open(scope, m_name + u"HeaderLockMutex", LockLevel::kSharedFileHeader, mode);
  if (m_step <= kHeaderBytes || !m_growEvent || !m_growCompleteEvent || !m_fileLock || !m_headerLock) {
    throw std::bad_alloc();
  }
  {
    std::lock_guard lock(m_mapping);
    if (!Remap(0, nullptr, 0, mode)) throw std::bad_alloc();
    m_cursor = kHeaderBytes;
    ChangeAttach(+1);
  }
  // A throwing constructor runs no destructor, so a failed start must take back the attach count
  // and the view here.
  if (!m_growWatch.Start([this] { WatchGrowth(); })) {
    std::lock_guard lock(m_mapping);
    ChangeAttach(-1);
    Unmap();
    throw std::bad_alloc();
  }
}

CSharedMemoryFile::~CSharedMemoryFile() {
  // The grow-watch thread ends first: it may be waiting, detached, for another's growth.
  m_stop = true;
  m_growWatch.Join(INFINITE);
  std::lock_guard lock(m_mapping);
  // The view is missing when the watch thread stopped while detached. It has then left the count
  // already, so -1 keeps the names in place.
  const int left = m_view != nullptr ? ChangeAttach(-1) : -1;
  Unmap();
  if (left != 0) return;
  // The last process to close the file takes its names away.
  if (const std::optional<std::string> systemName = SystemObjectName(m_scope, m_name)) {
    shm::UnlinkIfSame(*systemName, m_identity);
  }
  m_growEvent->Unlink();
  m_growCompleteEvent->Unlink();
  m_fileLock->Unlink();
  m_headerLock->Unlink();
}

bool CSharedMemoryFile::LockFile(DWORD timeoutMs) {
  const NamedMutex::LockResult result = m_fileLock->Lock(timeoutMs);
  return result == NamedMutex::LockResult::kAcquired || result == NamedMutex::LockResult::kAcquiredFromDeadOwner;
}

void CSharedMemoryFile::UnlockFile() { m_fileLock->Unlock(); }

void CSharedMemoryFile::Rewind() {
  std::lock_guard lock(m_mapping);
  m_cursor = kHeaderBytes;
}

std::size_t CSharedMemoryFile::GetPayloadSize() {
  std::lock_guard lock(m_mapping);
  // Measured by the cursor, not the capacity: it is 0 right after Rewind and grows with each Read
  // or Write.
  return m_cursor > kHeaderBytes ? m_cursor - kHeaderBytes : 0;
}

bool CSharedMemoryFile::Read(void* destination, std::size_t count) {
  std::lock_guard lock(m_mapping);
  // The cursor is compared first so that the unsigned subtraction cannot wrap. A read past the end
  // fails without moving the cursor.
  if (m_view == nullptr || m_cursor > m_capacity || m_capacity - m_cursor < count) return false;
  std::memcpy(destination, m_view + m_cursor, count);
  m_cursor += count;
  return true;
}

bool CSharedMemoryFile::Write(const void* source, std::size_t count) {
  std::lock_guard lock(m_mapping);
  if (m_view == nullptr) return false;
  // Each Grow adds one step: with a step of 4096, writing 5000 bytes at cursor 4000 needs 9000, so
  // a capacity of 4096 grows twice, to 12288.
  while (m_capacity < m_cursor + count) {
    if (!Grow()) return false;
  }
  std::memcpy(m_view + m_cursor, source, count);
  m_cursor += count;
  return true;
}

int CSharedMemoryFile::GetAttachCount() {
  std::lock_guard lock(m_mapping);
  return ChangeAttach(0);
}

std::size_t CSharedMemoryFile::Capacity() {
  std::lock_guard lock(m_mapping);
  return m_capacity;
}

// Returns the count after the change; a delta of 0 only reads it. Callers hold m_mapping, which
// keeps the view in place.
int CSharedMemoryFile::ChangeAttach(int delta) {
  if (m_view == nullptr) return 1;
  m_headerLock->Lock(INFINITE);
  if (delta > 0 || m_view[0] > 0) m_view[0] = static_cast<std::uint8_t>(m_view[0] + delta);
  const int count = m_view[0];
  m_headerLock->Unlock();
  return count;
}

bool CSharedMemoryFile::Remap(std::size_t keepOffset, const std::uint8_t* source, std::size_t length, NamedOpen mode) {
  Unmap();
  const std::optional<std::string> systemName = SystemObjectName(m_scope, m_name);
  if (!systemName) return false;
  bool created = false;
  const int fd = shm::OpenObject(*systemName, m_scope, mode, created);
  if (fd < 0) return false;
  std::size_t size = m_capacity + m_step;
  const long long existing = shm::ObjectSize(fd);
  // Only a first mapping, with capacity still 0, adopts the existing size: 10000 bytes at a step
  // of 4096 give 8192. Later calls add exactly one step, so all processes arrive at the same size.
  if (m_capacity == 0 && existing > static_cast<long long>(size)) {
    // A process that opens a file already grown maps all of it, in whole steps.
    size = static_cast<std::size_t>(existing) / m_step * m_step;
  }
  const bool sized = existing >= static_cast<long long>(size) || ftruncate(fd, static_cast<off_t>(size)) == 0;
  void* view = sized ? mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0) : MAP_FAILED;
  const shm::ObjectIdentity identity = shm::IdentityOf(fd);
  close(fd);
  if (view == MAP_FAILED) {
    if (created) shm_unlink(systemName->c_str());
    return false;
  }
  if (m_capacity == 0) m_existed = !created;
  m_view = static_cast<std::uint8_t*>(view);
  m_identity = identity;
  if (source != nullptr) {
    std::memmove(m_view, source, length);
    // The copied header still holds the count from before the growth. It restarts at 1 for the
    // growing process, and the others add themselves as they attach.
    m_view[0] = 1;
  }
  m_capacity = size;
  m_cursor = keepOffset;
  return true;
}

// Leaves m_capacity as it was, because the next Remap adds its step to it.
void CSharedMemoryFile::Unmap() {
  if (m_view != nullptr) munmap(m_view, m_capacity);
  m_view = nullptr;
}

bool CSharedMemoryFile::WaitForCount(int wanted) {
  const auto deadline = std::chrono::steady_clock::now() + kGrowWait;
  while (ChangeAttach(0) != wanted) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kPollStep);
  }
  return true;
}

// One step larger: the others detach, the file grows with the content so far, the others
// attach to the larger file. Runs under the mapping lock.
bool CSharedMemoryFile::Grow() {
  const std::size_t used = m_cursor;
  std::vector<std::uint8_t> copy;
  try {
    // The copy includes the header and ends at the cursor, which Remap restores so that Write
    // carries on at the same place.
    copy.assign(m_view, m_view + used);
  } catch (const std::bad_alloc&) {
    return false;
  }
  m_growing = true;
  int expected = ChangeAttach(0);
  if (expected > 1) {
    m_growEvent->Set();
    const bool detached = WaitForCount(1);
    const int stayed = ChangeAttach(0);
    m_growEvent->Reset();
    // Processes that did not detach are not waited for.
    if (!detached) expected -= stayed - 1;
  }
  bool grown = Remap(used, copy.data(), used, NamedOpen::kCreateOrOpen);
  if (grown && expected >= 2) {
    m_growCompleteEvent->Set();
    grown = WaitForCount(expected);
    m_growCompleteEvent->Reset();
  }
  m_growing = false;
  return grown;
}

void CSharedMemoryFile::WatchGrowth() {
  while (!m_stop) {
    if (!m_growEvent->Wait(kWatchSliceMs)) continue;
    std::unique_lock lock(m_mapping, std::defer_lock);
    // This instance's own growth holds the mapping: its event is not for this thread.
    if (m_growing || !lock.try_lock() || m_view == nullptr || !m_growEvent->IsSet()) {
      if (lock.owns_lock()) lock.unlock();
      // The event stays set during a growth, so without this sleep the loop would spin.
      std::this_thread::sleep_for(std::chrono::milliseconds(kWatchSliceMs));
      continue;
    }
    // The mapping lock stays held from here until the file is mapped again, so this process's
    // reads and writes wait out the growth instead of meeting a missing view.
    const std::size_t offset = m_cursor;
    ChangeAttach(-1);
    Unmap();
    while (!m_stop && !m_growCompleteEvent->Wait(kWatchSliceMs)) {
    }
    if (m_stop) return;
    if (Remap(offset, nullptr, 0, NamedOpen::kCreateOrOpen)) ChangeAttach(+1);
  }
}

}  // namespace nx::sync
