// The performance counters over a /proc of the test's own (exact values, rates over two
// samples, the statuses of paths that name nothing, handles) and over the real one.
#include "platform/pdh/pdh.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/win/computer_name.h"

namespace {

namespace fs = std::filesystem;

// A directory that stands in for /proc, holding just the two files the tests change. It is removed
// with the object, so the object has to outlive everything that reads from it.
class FakeProc {
 public:
  // The process id in the name keeps test processes that run at the same time out of each other's
  // files.
  FakeProc() : m_root(fs::temp_directory_path() / ("nx-pdh-test-" + std::to_string(getpid()))) {
    fs::create_directories(m_root);
    Write("meminfo", "MemTotal:        8000 kB\nMemAvailable:     1000 kB\nCached:  300 kB\n");
    // user nice system idle iowait irq softirq steal
    WriteStat(0, 0);
  }
  ~FakeProc() { fs::remove_all(m_root); }

  // Opening the stream truncates the file, so the text replaces the old content. The temporary
  // stream closes at the end of the statement, so the next sample sees the complete text.
  void Write(const char* name, const std::string& text) const { std::ofstream(m_root / name) << text; }
  // Two CPUs; the second adds `busy` user ticks and `idle` idle ticks to a base.
  void WriteStat(int busy, int idle) const {
    // The arguments count from the fixed base of 100, not from the previous call: WriteStat(30,
    // 70) gives cpu1 130 user and 170 idle ticks whatever was written before.
    const std::string cpu1 = std::to_string(100 + busy) + " 0 0 " + std::to_string(100 + idle) + " 0 0 0 0";
    Write("stat", "cpu  200 0 0 " + std::to_string(200 + idle) + " 0 0 0 0\ncpu0 100 0 0 100 0 0 0 0\ncpu1 " + cpu1 +
                      "\nintr 0\n");
  }
  std::string Root() const { return m_root.string(); }

 private:
  fs::path m_root;
};

// Uses EXPECT because ASSERT can only be used in a function that returns void; after a failure the
// test goes on with whatever handle was set, null at worst.
PDH_HCOUNTER Add(PDH_HQUERY query, const char16_t* path) {
  PDH_HCOUNTER counter = nullptr;
  EXPECT_EQ(PdhAddCounterW(query, path, 0, &counter), PDH_CSTATUS_VALID_DATA);
  return counter;
}

TEST(PdhCounters, GiveValuesAndRatesFromTheirSamples) {
  const FakeProc proc;
  // Declared after proc and therefore destroyed before it, so the directory exists for as long as
  // the root points to it.
  const nx::pdh::ScopedProcRoot root(proc.Root().c_str());
  PDH_HQUERY query = nullptr;
  ASSERT_EQ(PdhOpenQueryW(nullptr, 0, &query), PDH_CSTATUS_VALID_DATA);
  const PDH_HCOUNTER available = Add(query, u"\\Memory\\Available Bytes");
  // Written in lower case on purpose of the check: object and counter names have to match without
  // regard to case, and "localhost" has to name this computer.
  const PDH_HCOUNTER cpu1 = Add(query, u"\\\\localhost\\processor(1)\\% processor time");
  const PDH_HCOUNTER user1 = Add(query, u"\\Processor(1)\\% User Time");
  PDH_FMT_COUNTERVALUE value{};
  // Nothing before the first sample; a rate has nothing before the second.
  EXPECT_EQ(PdhGetFormattedCounterValue(available, PDH_FMT_DOUBLE, nullptr, &value), PDH_INVALID_DATA);
  ASSERT_EQ(PdhCollectQueryData(query), PDH_CSTATUS_VALID_DATA);
  ASSERT_EQ(PdhGetFormattedCounterValue(available, PDH_FMT_LONG, nullptr, &value), PDH_CSTATUS_VALID_DATA);
  EXPECT_EQ(value.CStatus, 0u);
  // 1000 kB times 1024 is 1024000 bytes.
  EXPECT_EQ(value.longValue, 1024000);
  // The same sample serves a plain value but not a rate. The function's return value and CStatus
  // carry different codes for this, so both are checked.
  EXPECT_EQ(PdhGetFormattedCounterValue(cpu1, PDH_FMT_DOUBLE, nullptr, &value), PDH_INVALID_DATA);
  EXPECT_EQ(value.CStatus, static_cast<DWORD>(PDH_CSTATUS_INVALID_DATA));

  proc.WriteStat(30, 70);
  ASSERT_EQ(PdhCollectQueryData(query), PDH_CSTATUS_VALID_DATA);
  ASSERT_EQ(PdhGetFormattedCounterValue(cpu1, PDH_FMT_DOUBLE, nullptr, &value), PDH_CSTATUS_VALID_DATA);
  // Between the samples cpu1 gained 30 user and 70 idle ticks: 30 busy of 100 in all is 30
  // percent.
  EXPECT_DOUBLE_EQ(value.doubleValue, 30.0);
  ASSERT_EQ(PdhGetFormattedCounterValue(user1, PDH_FMT_LARGE, nullptr, &value), PDH_CSTATUS_VALID_DATA);
  // User time is the only busy time that grew, so it gives the same 30, here as a 64-bit integer.
  EXPECT_EQ(value.largeValue, 30);

  // The time did not advance: no rate.
  ASSERT_EQ(PdhCollectQueryData(query), PDH_CSTATUS_VALID_DATA);
  // The stat file is unchanged since the last sample, so the tick difference is 0 and a percentage
  // would divide by it.
  EXPECT_EQ(PdhGetFormattedCounterValue(cpu1, PDH_FMT_DOUBLE, nullptr, &value), PDH_INVALID_DATA);

  // A value beyond a long is the nearest long.
  proc.Write("meminfo", "MemAvailable: 4000000000 kB\n");
  ASSERT_EQ(PdhCollectQueryData(query), PDH_CSTATUS_VALID_DATA);
  ASSERT_EQ(PdhGetFormattedCounterValue(available, PDH_FMT_LONG, nullptr, &value), PDH_CSTATUS_VALID_DATA);
  // 4000000000 kB is 4096000000000 bytes, far above 2147483647; a plain cast to 32 bits would give
  // an unrelated number.
  EXPECT_EQ(value.longValue, 2147483647);

  // The CPU went away.
  proc.Write("stat", "cpu  200 0 0 200 0 0 0 0\ncpu0 100 0 0 100 0 0 0 0\n");
  ASSERT_EQ(PdhCollectQueryData(query), PDH_CSTATUS_VALID_DATA);
  EXPECT_EQ(PdhGetFormattedCounterValue(cpu1, PDH_FMT_DOUBLE, nullptr, &value), PDH_INVALID_DATA);
  // The return value is the same as for a rate without a second sample; only CStatus tells that
  // the instance is gone.
  EXPECT_EQ(value.CStatus, static_cast<DWORD>(PDH_CSTATUS_NO_INSTANCE));
  EXPECT_EQ(PdhCloseQuery(query), PDH_CSTATUS_VALID_DATA);
}

TEST(PdhCounters, TellWhatAPathNamesThatDoesNotExist) {
  const FakeProc proc;
  const nx::pdh::ScopedProcRoot root(proc.Root().c_str());
  // At 22 characters the name is longer than the 15 a NetBIOS name can have, and the path with the
  // full name must still match, in any case.
  const nx::win::ScopedComputerName name(u"Plant-PC-In-Hall-Seven");
  PDH_HQUERY query = nullptr;
  ASSERT_EQ(PdhOpenQueryW(nullptr, 0, &query), PDH_CSTATUS_VALID_DATA);
  struct Case {
    const char16_t* path;
    PDH_STATUS status;
  };
  // The refused paths that parse have one wrong part each, so the status expected is that of this
  // part. Memory takes no instance and Processor requires one. The fake stat file has CPUs 0 and
  // 1, so 2 is unknown, and "x/0" is refused for its parent although instance 0 exists.
  const Case cases[] = {
      {u"\\\\PLANT-PC-IN-HALL-SEVEN\\Memory\\Available Bytes", PDH_CSTATUS_VALID_DATA},
      {u"\\\\LocalHost\\Memory\\Cache Bytes", PDH_CSTATUS_VALID_DATA},
      {u"\\\\other-pc\\Memory\\Available Bytes", PDH_CSTATUS_NO_MACHINE},
      {u"\\Memry\\Available Bytes", PDH_CSTATUS_NO_OBJECT},
      {u"\\Memory\\Available Bites", PDH_CSTATUS_NO_COUNTER},
      {u"\\Memory(x)\\Available Bytes", PDH_CSTATUS_NO_INSTANCE},
      {u"\\Processor\\% Processor Time", PDH_CSTATUS_NO_INSTANCE},
      {u"\\Processor(2)\\% Processor Time", PDH_CSTATUS_NO_INSTANCE},
      {u"\\Processor(x/0)\\% Processor Time", PDH_CSTATUS_NO_INSTANCE},
      {u"\\Processor(_Total)\\% Idle Time", PDH_CSTATUS_VALID_DATA},
      {u"Memory\\Available Bytes", PDH_CSTATUS_BAD_COUNTERNAME},
  };
  for (const Case& c : cases) {
    PDH_HCOUNTER counter = nullptr;
    // EXPECT lets the remaining paths run after a mismatch. The counters that were accepted stay
    // in the query until it is closed.
    EXPECT_EQ(PdhAddCounterW(query, c.path, 0, &counter), c.status)
        << std::string(c.path, c.path + std::char_traits<char16_t>::length(c.path));
  }
  EXPECT_EQ(PdhCloseQuery(query), PDH_CSTATUS_VALID_DATA);
}

// Sets no root of its own, since only the statuses of handles matter here and no value is
// compared.
TEST(PdhCounters, RefuseRemovedAndStaleHandles) {
  PDH_HQUERY query = nullptr;
  ASSERT_EQ(PdhOpenQueryW(nullptr, 0, &query), PDH_CSTATUS_VALID_DATA);
  // A query without counters has nothing to sample, which is reported as PDH_NO_DATA and not as
  // success.
  EXPECT_EQ(PdhCollectQueryData(query), PDH_NO_DATA);
  const PDH_HCOUNTER removed = Add(query, u"\\Memory\\Available Bytes");
  // The same path added again; this counter stays in the query to show below that closing the
  // query also ends the handles nobody removed.
  const PDH_HCOUNTER kept = Add(query, u"\\Memory\\Available Bytes");
  EXPECT_EQ(PdhRemoveCounter(removed), PDH_CSTATUS_VALID_DATA);
  EXPECT_EQ(PdhRemoveCounter(removed), PDH_INVALID_HANDLE);
  PDH_FMT_COUNTERVALUE value{};
  EXPECT_EQ(PdhGetFormattedCounterValue(removed, PDH_FMT_DOUBLE, nullptr, &value), PDH_INVALID_HANDLE);
  // A value with all bits set, which no call here returned: it has to be refused like a stale
  // handle, not followed as a pointer.
  const auto noCounter = reinterpret_cast<PDH_HCOUNTER>(static_cast<std::uintptr_t>(-1));
  EXPECT_EQ(PdhGetFormattedCounterValue(noCounter, PDH_FMT_DOUBLE, nullptr, &value), PDH_INVALID_HANDLE);
  EXPECT_EQ(PdhCloseQuery(query), PDH_CSTATUS_VALID_DATA);
  EXPECT_EQ(PdhGetFormattedCounterValue(kept, PDH_FMT_DOUBLE, nullptr, &value), PDH_INVALID_HANDLE);
  EXPECT_EQ(PdhCollectQueryData(query), PDH_INVALID_HANDLE);
  EXPECT_EQ(PdhCloseQuery(query), PDH_INVALID_HANDLE);
}

std::int64_t MemAvailableBytes() {
  std::ifstream file("/proc/meminfo");
  for (std::string line; std::getline(file, line);) {
    // "MemAvailable:" is 13 characters long; stoll skips the spaces after it and stops before "
    // kB".
    if (line.starts_with("MemAvailable:")) return std::stoll(line.substr(13)) * 1024;
  }
  return -1;
}

TEST(PdhCounters, ReadThisComputer) {
  PDH_HQUERY query = nullptr;
  ASSERT_EQ(PdhOpenQueryW(nullptr, 0, &query), PDH_CSTATUS_VALID_DATA);
  const PDH_HCOUNTER busy = Add(query, u"\\\\localhost\\Processor(_Total)\\% Processor Time");
  const PDH_HCOUNTER available = Add(query, u"\\Memory\\Available Bytes");
  ASSERT_EQ(PdhCollectQueryData(query), PDH_CSTATUS_VALID_DATA);
  // The kernel counts CPU time in ticks, commonly 10 ms long. Without a pause both samples could
  // hold the same counts, and the rate would be invalid.
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
  ASSERT_EQ(PdhCollectQueryData(query), PDH_CSTATUS_VALID_DATA);
  // Read directly after the second sample, because available memory keeps changing; the comparison
  // below allows 5 percent for what changes in between.
  const std::int64_t expected = MemAvailableBytes();
  PDH_FMT_COUNTERVALUE value{};
  ASSERT_EQ(PdhGetFormattedCounterValue(busy, PDH_FMT_DOUBLE, nullptr, &value), PDH_CSTATUS_VALID_DATA);
  EXPECT_GE(value.doubleValue, 0.0);
  EXPECT_LE(value.doubleValue, 100.0);
  ASSERT_EQ(PdhGetFormattedCounterValue(available, PDH_FMT_LARGE, nullptr, &value), PDH_CSTATUS_VALID_DATA);
  EXPECT_NEAR(static_cast<double>(value.largeValue), static_cast<double>(expected),
              0.05 * static_cast<double>(expected));
  EXPECT_EQ(PdhCloseQuery(query), PDH_CSTATUS_VALID_DATA);
}

}  // namespace
