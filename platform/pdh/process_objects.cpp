/*
 * Reads processes, threads and disks from the proc root and statvfs, and names them so that they
 * fit into counter paths. Processes and threads are both found as numeric folder names in rising
 * order, which keeps indexes and thread positions the same between calls while the set does not
 * change. ListProcesses keeps one short-lived snapshot behind its own lock, and FindProcess
 * searches through it. A process may vanish between two reads, so readers of its files give
 * nothing when they cannot be read.
 */
#include "platform/pdh/process_objects.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <sstream>

#include "platform/pdh/proc_counters.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/text/compare.h"
#include "platform/text/utf.h"

namespace nx::pdh {
namespace {

namespace fs = std::filesystem;

std::optional<int> Number(const std::string& text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole name must be a number above 0: "self" and "12a" are refused. As 0 never gets
  // through, a tid of 0 is free to mean the process itself.
  if (error != std::errc() || end != text.data() + text.size() || value <= 0) return std::nullopt;
  return value;
}

std::vector<int> NumberedEntries(const std::string& folder) {
  std::vector<int> numbers;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    if (const auto n = Number(entry.path().filename().string())) numbers.push_back(*n);
  }
  // Directory order is unspecified, while FindProcess and the thread positions rely on rising
  // numbers.
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

std::string TaskFolder(int pid, int tid) {
  const std::string process = ProcPath(std::to_string(pid));
  return tid == 0 ? process : process + "/task/" + std::to_string(tid);
}

// A "Name:   value" line of a status file.
std::optional<std::uint64_t> StatusField(const std::string& file, std::string_view field) {
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    // The name must start the line, so "voluntary_ctxt_switches" does not match the
    // "nonvoluntary_ctxt_switches" line.
    if (!line.starts_with(field) || line.size() <= field.size() || line[field.size()] != ':') continue;
    std::istringstream rest(line.substr(field.size() + 1));
    std::uint64_t value = 0;
    rest >> value;
    if (!rest.fail()) return value;
  }
  return std::nullopt;
}

std::optional<std::uint64_t> StatmPages(int pid, int field) {
  std::ifstream in(ProcPath(std::to_string(pid) + "/statm"));
  std::uint64_t value = 0;
  // Reads up to and including the wanted column: 0 is the total size, 1 the resident part. With
  // pages of 4096 bytes, 25 pages give 102400.
  for (int i = 0; i <= field; ++i) in >> value;
  if (in.fail()) return std::nullopt;
  return value * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace

// Replaces one character by one, so the length stays. Different names can become equal, as "a/b"
// and "a#b" both become "a_b"; processes are then told apart by index.
std::u16string SafeInstanceName(std::u16string_view name) {
  std::u16string safe(name);
  for (char16_t& c : safe) {
    if (c == u'(') c = u'[';
    if (c == u')') c = u']';
    if (c == u'/' || c == u'\\' || c == u'#' || c == u'*') c = u'_';
  }
  return safe;
}

std::string ProcPath(const std::string& name) { return ProcRootPath() + "/" + name; }

std::vector<ProcessEntry> ListProcesses() {
  // A list read within the last moments serves again: adding a batch of counters of processes
  // then reads the names of all processes once, not once per counter.
  constexpr auto kFresh = std::chrono::milliseconds(100);
  struct Snapshot {
    std::string root;
    std::chrono::steady_clock::time_point taken;
    std::vector<ProcessEntry> processes;
  };
  static sync::OrderedMutex lock(sync::LockLevel::kPlatformObject);
  static Snapshot last;
  // Fetched before the list's lock is taken, so the root's lock is not requested while that one is
  // held.
  const std::string root = ProcRootPath();
  const auto now = std::chrono::steady_clock::now();
  {
    std::lock_guard guard(lock);
    // An empty list is not served again, so a first process shows up at once, and a list read from
    // another root is ignored. A process that has ended may still be listed for up to 100 ms.
    if (!last.processes.empty() && last.root == root && now - last.taken < kFresh) return last.processes;
  }
  std::vector<ProcessEntry> processes;
  for (const int pid : NumberedEntries(root)) {
    std::ifstream in(ProcPath(std::to_string(pid) + "/comm"));
    std::string comm;
    if (!std::getline(in, comm)) continue;
    processes.push_back({pid, SafeInstanceName(nx::text::Utf8ToUtf16(comm))});
  }
  // The files were read without the lock, so two threads may both do the work; the later one to
  // get here replaces the snapshot.
  std::lock_guard guard(lock);
  last = Snapshot{root, now, processes};
  return processes;
}

std::optional<int> FindProcess(std::u16string_view name, std::uint32_t index) {
  std::uint32_t seen = 0;
  for (const ProcessEntry& p : ListProcesses()) {
    if (nx::text::CompareNoCase(p.name, name) != 0) continue;
    // With "worker" as processes 300 and 400, index 0 gives 300, 1 gives 400 and 2 gives nothing.
    if (seen++ == index) return p.pid;
  }
  return std::nullopt;
}

std::vector<int> ListThreads(int pid) { return NumberedEntries(ProcPath(std::to_string(pid) + "/task")); }

std::optional<TaskStat> ReadTaskStat(int pid, int tid) {
  std::ifstream in(TaskFolder(pid, tid) + "/stat");
  std::string text;
  if (!std::getline(in, text)) return std::nullopt;
  // The name in parentheses may hold anything: the fields follow its last ")".
  const auto close = text.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::istringstream fields(text.substr(close + 1));
  std::vector<std::string> values{std::istream_iterator<std::string>(fields), std::istream_iterator<std::string>()};
  // After the name: state (field 3), ..., utime (14), stime (15), ..., num_threads (20).
  constexpr std::size_t kUtime = 14 - 3;
  // values[0] is field 3, so field n sits at n - 3: utime at 11, stime at 12, num_threads at 17.
  // At least 18 values are needed.
  constexpr std::size_t kStime = 15 - 3;
  constexpr std::size_t kThreads = 20 - 3;
  if (values.size() <= kThreads) return std::nullopt;
  try {
    return TaskStat{.cpuTicks = std::stoull(values[kUtime]) + std::stoull(values[kStime]),
                    .threads = std::stoull(values[kThreads])};
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<std::uint64_t> ResidentBytes(int pid) { return StatmPages(pid, 1); }
std::optional<std::uint64_t> VirtualBytes(int pid) { return StatmPages(pid, 0); }

std::optional<std::uint64_t> HandleCount(int pid) {
  std::error_code error;
  fs::directory_iterator entries(ProcPath(std::to_string(pid) + "/fd"), error);
  if (error) return std::nullopt;
  std::uint64_t count = 0;
  for (auto it = fs::begin(entries); it != fs::end(entries); it.increment(error)) {
    if (error) break;
    ++count;
  }
  return count;
}

std::optional<std::uint64_t> ContextSwitches(int pid, int tid) {
  const std::string status = TaskFolder(pid, tid) + "/status";
  const auto voluntary = StatusField(status, "voluntary_ctxt_switches");
  const auto involuntary = StatusField(status, "nonvoluntary_ctxt_switches");
  if (!voluntary || !involuntary) return std::nullopt;
  return *voluntary + *involuntary;
}

std::vector<DiskEntry> ListDisks() {
  std::vector<DiskEntry> disks;
  std::set<std::string> seen;
  std::ifstream in(ProcPath("mounts"));
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::string device, mountPoint;
    fields >> device >> mountPoint;
    if (fields.fail() || !seen.insert(mountPoint).second) continue;
    struct statvfs space {};
    // File systems without blocks, such as proc itself, have no space to share out.
    if (statvfs(mountPoint.c_str(), &space) != 0 || space.f_blocks == 0) continue;
    disks.push_back({SafeInstanceName(nx::text::Utf8ToUtf16(mountPoint)), mountPoint});
  }
  return disks;
}

std::optional<DiskSpace> ReadDiskSpace(const std::string& mountPoint) {
  const auto one = [](const std::string& path) -> std::optional<DiskSpace> {
    struct statvfs space {};
    if (statvfs(path.c_str(), &space) != 0) return std::nullopt;
    // f_bavail counts the blocks that unprivileged users may still take, and both counts are in
    // units of f_frsize.
    return DiskSpace{.freeBytes = static_cast<std::uint64_t>(space.f_bavail) * space.f_frsize,
                     .totalBytes = static_cast<std::uint64_t>(space.f_blocks) * space.f_frsize};
  };
  if (!mountPoint.empty()) return one(mountPoint);
  DiskSpace total;
  for (const DiskEntry& disk : ListDisks()) {
    // A file system that cannot be read adds to neither sum, so free and total cover the same
    // disks.
    if (const auto space = one(disk.mountPoint)) {
      total.freeBytes += space->freeBytes;
      total.totalBytes += space->totalBytes;
    }
  }
  return total;
}

}  // namespace nx::pdh
