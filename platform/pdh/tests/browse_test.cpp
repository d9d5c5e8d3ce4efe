// The browse calls of the counter stand-in: the objects, an object's counters and instances
// (none possible, none now, names made safe, one name twice), explain texts, the Process,
// Thread and LogicalDisk counters, and the connection to this computer alone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/pdh/machine_connection.h"
#include "platform/pdh/pdh.h"
#include "platform/win/computer_name.h"

namespace {

namespace fs = std::filesystem;

// A /proc of the test's own with the processes given, each with its threads.
class FakeProcesses {
 public:
  // The folder name holds this test process's ID, so test programs running side by side do not
  // share it; two objects in one program would. With only a stat file in it, the Process list
  // starts out empty.
  FakeProcesses() : m_root(fs::temp_directory_path() / ("nx-pdh-browse-" + std::to_string(getpid()))) {
    fs::create_directories(m_root);
    std::ofstream(m_root / "stat") << "cpu  100 0 0 100 0 0 0 0\ncpu0 100 0 0 100 0 0 0 0\n";
  }
  ~FakeProcesses() { fs::remove_all(m_root); }

  // Writes the files that the process readers open. Thread IDs count up from pid, so process 300
  // with two threads has 300 and 301. The name goes in as given, parentheses and slashes included,
  // to try both the parsing and the renaming.
  void Add(int pid, const std::string& comm, int threads) const {
    const fs::path folder = m_root / std::to_string(pid);
    fs::create_directories(folder);
    std::ofstream(folder / "comm") << comm << "\n";
    // After the name, 7 and 3 stand where utime and stime are read, and the thread count where
    // num_threads is.
    std::ofstream(folder / "stat") << pid << " (" << comm << ") S 1 1 1 0 -1 0 0 0 0 0 7 3 0 0 20 0 " << threads
                                   << " 0 0\n";
    for (int t = 0; t < threads; ++t) {
      const fs::path task = folder / "task" / std::to_string(pid + t);
      fs::create_directories(task);
      std::ofstream(task / "stat") << pid + t << " (" << comm << ") S 1 1 1 0 -1 0 0 0 0 0 1 1 0 0 20 0 1 0 0\n";
      std::ofstream(task / "status") << "voluntary_ctxt_switches:\t5\nnonvoluntary_ctxt_switches:\t2\n";
    }
  }
  std::string Root() const { return m_root.string(); }

 private:
  fs::path m_root;
};

// The strings of a list, and its length as the call gave it.
struct List {
  std::vector<std::u16string> names;
  // Kept beside the names, because a list without names can have length 0 (no instances possible)
  // or 2 (none now).
  DWORD length = 0;
};

// The buffer holds names that each end in a null, with one more null at the end, and the loop
// stops before that last one. "a", null, "b", null, null has length 5 and gives two names. Of two
// nulls alone, the one looked at ends an empty name and adds nothing. Length 0 skips the loop.
List Split(const std::vector<WCHAR>& buffer, DWORD length) {
  List list;
  list.length = length;
  std::u16string name;
  for (DWORD i = 0; i + 1 < length; ++i) {
    if (buffer[i] == u'\0') {
      if (!name.empty()) list.names.push_back(name);
      name.clear();
    } else {
      name += buffer[i];
    }
  }
  return list;
}

struct Items {
  PDH_STATUS status;
  List counters;
  List instances;
};

// The lists of the object; asked again while they grow between the two calls.
Items EnumItems(const WCHAR* object, const WCHAR* machine = nullptr) {
  DWORD counterLength = 0;
  DWORD instanceLength = 0;
  std::vector<WCHAR> counters;
  std::vector<WCHAR> instances;
  // Starts as PDH_MORE_DATA so that the first round runs. Five rounds are the limit, so a list
  // that keeps growing cannot hang the test.
  PDH_STATUS status = PDH_MORE_DATA;
  for (int attempt = 0; attempt < 5 && status == PDH_MORE_DATA; ++attempt) {
    // Room for the list to grow a little between the calls.
    counters.assign(counterLength + 256, u'\0');
    instances.assign(instanceLength + 256, u'\0');
    // The lengths go in as the room available and come back changed by the call, so they are set
    // again in each round.
    counterLength = static_cast<DWORD>(counters.size());
    instanceLength = static_cast<DWORD>(instances.size());
    status = PdhEnumObjectItemsW(nullptr, machine, object, counters.data(), &counterLength, instances.data(),
                                 &instanceLength, PERF_DETAIL_WIZARD, 0);
  }
  if (status != PDH_CSTATUS_VALID_DATA) return {status, {}, {}};
  return {status, Split(counters, counterLength), Split(instances, instanceLength)};
}

// Asks for the size without a buffer first, then for the list with a buffer of that size. The
// names are expected in the order of kObjects. Another computer's name must be refused by the
// enumeration calls and by the connection call alike.
TEST(PdhBrowse, ListsTheObjectsOfThisComputerOnly) {
  DWORD length = 0;
  ASSERT_EQ(PdhEnumObjectsW(nullptr, u"\\\\localhost", nullptr, &length, PERF_DETAIL_WIZARD, TRUE), PDH_MORE_DATA);
  std::vector<WCHAR> buffer(length);
  ASSERT_EQ(PdhEnumObjectsW(nullptr, u"\\\\localhost", buffer.data(), &length, PERF_DETAIL_WIZARD, FALSE),
            PDH_CSTATUS_VALID_DATA);
  EXPECT_EQ(Split(buffer, length).names,
            (std::vector<std::u16string>{u"LogicalDisk", u"Memory", u"Process", u"Processor", u"Thread"}));
  EXPECT_EQ(PdhEnumObjectsW(nullptr, u"\\\\elsewhere.invalid", nullptr, &length, PERF_DETAIL_WIZARD, TRUE),
            PDH_CSTATUS_NO_MACHINE);
  EXPECT_EQ(EnumItems(u"Memory", u"\\\\elsewhere.invalid").status, PDH_CSTATUS_NO_MACHINE);
  EXPECT_EQ(EnumItems(u"Nothing").status, PDH_CSTATUS_NO_OBJECT);

  NETRESOURCEW here{};
  std::u16string path = u"\\\\" + nx::win::ComputerName();
  here.lpRemoteName = path.data();
  EXPECT_EQ(WNetAddConnection2W(&here, nullptr, nullptr, 0), 0u);
  EXPECT_EQ(WNetCancelConnection2W(path.c_str(), CONNECT_UPDATE_PROFILE, TRUE), 0u);
  std::u16string other = u"\\\\elsewhere.invalid";
  NETRESOURCEW there{};
  there.lpRemoteName = other.data();
  EXPECT_EQ(WNetAddConnection2W(&there, nullptr, nullptr, 0), ERROR_BAD_NET_NAME);
}

TEST(PdhBrowse, TellsNoInstancesPossibleFromNoneNowAndMakesNamesSafe) {
  const FakeProcesses proc;
  // Declared after proc, so it is destroyed first, while the folder is still there.
  const nx::pdh::ScopedProcRoot root(proc.Root().c_str());
  const Items memory = EnumItems(u"Memory");
  EXPECT_EQ(memory.status, PDH_CSTATUS_VALID_DATA);
  // Memory can have no instances, so not even closing nulls are counted. Process, which has none
  // now, gives two nulls below.
  EXPECT_EQ(memory.instances.length, 0u);
  EXPECT_FALSE(memory.counters.names.empty());
  const Items none = EnumItems(u"Process");
  EXPECT_EQ(none.instances.length, 2u);
  EXPECT_TRUE(none.instances.names.empty());

  // All four are added before the next listing. The empty list just read is not reused, but one
  // with processes is served again for up to 100 ms, so a process added after that could be
  // missed.
  proc.Add(100, "kworker/0:1", 1);
  proc.Add(200, "(sd-pam)", 1);
  proc.Add(300, "worker", 2);
  proc.Add(400, "worker", 1);
  EXPECT_EQ(EnumItems(u"Process").instances.names,
            (std::vector<std::u16string>{u"kworker_0:1", u"[sd-pam]", u"worker", u"worker"}));
  // Threads are numbered from 0 within each process, so the last "worker/0" is process 400's
  // thread and not a repeat.
  EXPECT_EQ(EnumItems(u"Thread").instances.names,
            (std::vector<std::u16string>{u"kworker_0:1/0", u"[sd-pam]/0", u"worker/0", u"worker/1", u"worker/0"}));

  // "#1" is the second process of the name; a thread is its process's n-th.
  PDH_HQUERY query = nullptr;
  ASSERT_EQ(PdhOpenQueryW(nullptr, 0, &query), PDH_CSTATUS_VALID_DATA);
  struct Case {
    const char16_t* path;
    PDH_STATUS added;
    double value;
  };
  // Process 300 comes before 400, so "worker" is 300 and "worker#1" is 400, while "worker/1" is
  // the second thread of 300, with ID 301. "worker#2" and "worker/2" lie one past the end, and a
  // thread path without a number is refused.
  const Case cases[] = {
      {u"\\Process(worker)\\ID Process", PDH_CSTATUS_VALID_DATA, 300},
      {u"\\Process(worker#1)\\ID Process", PDH_CSTATUS_VALID_DATA, 400},
      {u"\\Process(worker#2)\\ID Process", PDH_CSTATUS_NO_INSTANCE, 0},
      {u"\\Process([sd-pam])\\Thread Count", PDH_CSTATUS_VALID_DATA, 1},
      {u"\\Process(worker)\\Thread Count", PDH_CSTATUS_VALID_DATA, 2},
      {u"\\Thread(worker/1)\\ID Thread", PDH_CSTATUS_VALID_DATA, 301},
      {u"\\Thread(worker/0#1)\\ID Thread", PDH_CSTATUS_VALID_DATA, 400},
      {u"\\Thread(worker/2)\\ID Thread", PDH_CSTATUS_NO_INSTANCE, 0},
      {u"\\Thread(worker)\\ID Thread", PDH_CSTATUS_NO_INSTANCE, 0},
      {u"\\Process(worker)\\No Such Counter", PDH_CSTATUS_NO_COUNTER, 0},
  };
  for (const Case& c : cases) {
    PDH_HCOUNTER counter = nullptr;
    ASSERT_EQ(PdhAddCounterW(query, c.path, 0, &counter), c.added) << std::u16string(c.path).size();
    if (c.added != PDH_CSTATUS_VALID_DATA) continue;
    // One collection is enough, as none of these counters is a rate.
    ASSERT_EQ(PdhCollectQueryData(query), PDH_CSTATUS_VALID_DATA);
    PDH_FMT_COUNTERVALUE value{};
    ASSERT_EQ(PdhGetFormattedCounterValue(counter, PDH_FMT_DOUBLE, nullptr, &value), PDH_CSTATUS_VALID_DATA);
    // Small whole numbers are exact in a double, so plain equality holds.
    EXPECT_EQ(value.doubleValue, c.value);
    PdhRemoveCounter(counter);
  }
  EXPECT_EQ(PdhCloseQuery(query), PDH_CSTATUS_VALID_DATA);
}

// Sets no root of its own, so it reads the computer it runs on. A process list left over from the
// fake root is not reused, because the snapshot remembers its root.
TEST(PdhBrowse, ExplainsACounterAndReadsThisComputersProcessesAndDisks) {
  PDH_HQUERY query = nullptr;
  ASSERT_EQ(PdhOpenQueryW(nullptr, 0, &query), PDH_CSTATUS_VALID_DATA);
  PDH_HCOUNTER memory = nullptr;
  ASSERT_EQ(PdhAddCounterW(query, u"\\\\localhost\\Memory\\Available Bytes", 0, &memory), PDH_CSTATUS_VALID_DATA);
  DWORD size = 0;
  ASSERT_EQ(PdhGetCounterInfoW(memory, TRUE, &size, nullptr), PDH_MORE_DATA);
  // Holds the structure and the strings that its pointers lead to, so it must outlive info.
  std::vector<BYTE> buffer(size);
  auto* info = reinterpret_cast<PDH_COUNTER_INFO_W*>(buffer.data());
  ASSERT_EQ(PdhGetCounterInfoW(memory, TRUE, &size, info), PDH_CSTATUS_VALID_DATA);
  EXPECT_EQ(std::u16string(info->szFullPath), u"\\\\localhost\\Memory\\Available Bytes");
  EXPECT_EQ(std::u16string(info->szExplainText), u"The memory available to programs without swapping, in bytes.");

  // This test's own process, and the disks of this computer.
  const Items processes = EnumItems(u"Process");
  ASSERT_FALSE(processes.instances.names.empty()) << std::hex << processes.status;
  const Items disks = EnumItems(u"LogicalDisk");
  ASSERT_FALSE(disks.instances.names.empty());
  EXPECT_EQ(disks.instances.names.back(), u"_Total");
  PDH_HCOUNTER free = nullptr;
  ASSERT_EQ(PdhAddCounterW(query, u"\\LogicalDisk(_Total)\\% Free Space", 0, &free), PDH_CSTATUS_VALID_DATA);
  ASSERT_EQ(PdhCollectQueryData(query), PDH_CSTATUS_VALID_DATA);
  PDH_FMT_COUNTERVALUE value{};
  // The share of free space comes from a single sample, so one collection gives a value. It
  // differs between computers, so only its range is checked.
  ASSERT_EQ(PdhGetFormattedCounterValue(free, PDH_FMT_DOUBLE, nullptr, &value), PDH_CSTATUS_VALID_DATA);
  EXPECT_GE(value.doubleValue, 0.0);
  EXPECT_LE(value.doubleValue, 100.0);
  EXPECT_EQ(PdhCloseQuery(query), PDH_CSTATUS_VALID_DATA);
}

}  // namespace
