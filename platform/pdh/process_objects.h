// The Process, Thread and LogicalDisk objects of this computer, read from /proc: their
// instances now, and what a sample of one needs. Instance names are made safe for the counter
// path grammar: "(" and ")" become "[" and "]", and "/", "\", "#" and "*" become "_"
// ("kworker/0:1" is "kworker_0:1", "(sd-pam)" is "[sd-pam]"). A disk is named by its mount
// point made safe the same way ("/" is "_", "/boot" is "_boot").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nx::pdh {

std::u16string SafeInstanceName(std::u16string_view name);

struct ProcessEntry {
  int pid = 0;
  std::u16string name;  // safe
};

// Every process now, in the order of their IDs.
std::vector<ProcessEntry> ListProcesses();
// The `index`-th (from 0) process of that name, compared without case; nothing when there is
// none.
std::optional<int> FindProcess(std::u16string_view name, std::uint32_t index);
// The process's thread IDs in order; empty when it is gone.
std::vector<int> ListThreads(int pid);

// Fields of /proc/<pid>/stat (or task/<tid>/stat): CPU ticks in user and kernel mode, and
// the thread count.
struct TaskStat {
  std::uint64_t cpuTicks = 0;
  std::uint64_t threads = 0;
};
std::optional<TaskStat> ReadTaskStat(int pid, int tid = 0);
// Resident and virtual bytes of the process.
std::optional<std::uint64_t> ResidentBytes(int pid);
std::optional<std::uint64_t> VirtualBytes(int pid);
// Open file descriptors of the process.
std::optional<std::uint64_t> HandleCount(int pid);
// Voluntary and involuntary context switches of the thread.
std::optional<std::uint64_t> ContextSwitches(int pid, int tid);

struct DiskEntry {
  std::u16string name;  // safe
  std::string mountPoint;
};
// Every mounted file system with blocks, each mount point once.
std::vector<DiskEntry> ListDisks();
// Free and total bytes of the file system at the mount point (all of them for "").
struct DiskSpace {
  std::uint64_t freeBytes = 0;
  std::uint64_t totalBytes = 0;
};
std::optional<DiskSpace> ReadDiskSpace(const std::string& mountPoint);

// The root of /proc in use (ScopedProcRoot).
std::string ProcPath(const std::string& name);

}  // namespace nx::pdh
