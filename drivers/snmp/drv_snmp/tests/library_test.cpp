// The library's start and stop in one process: bound from the driver's folder or not at all,
// initialised once for the process, the receive thread stopped at once while it waits for
// sockets, and no file of the system's configuration or state touched.
//
// The library is initialised once per process, with the folder of its first start, and the
// driver module that the other tests of this program load starts the same library too: each
// test here runs in a process of its own, started afresh, so that it sees the first start and
// leaves no started library behind for the others.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <thread>

#include "drivers/snmp/drv_snmp/netsnmp_library.h"
#include "drivers/snmp/drv_snmp/tests/snmp_test_folder.h"
#include "tests/support/wait_until.h"

namespace nx::snmp {
namespace {

using namespace std::chrono_literals;

// Every file and folder under `root` with its size and change time.
std::map<std::string, std::pair<std::uintmax_t, std::filesystem::file_time_type>> Snapshot(const char* root) {
  std::map<std::string, std::pair<std::uintmax_t, std::filesystem::file_time_type>> files;
  std::error_code error;
  if (!std::filesystem::exists(root, error)) return files;
  files[root] = {0, std::filesystem::last_write_time(root, error)};
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root, error)) {
    const std::uintmax_t size = entry.is_regular_file(error) ? entry.file_size(error) : 0;
    files[entry.path().string()] = {size, entry.last_write_time(error)};
  }
  return files;
}

// Runs `body` in a new process of the test program in which nothing has started the library;
// the failures of the body fail the test, and show in its output.
void InAFreshProcess(const std::function<void()>& body) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        body();
        const ::testing::TestResult& result = *::testing::UnitTest::GetInstance()->current_test_info()->result();
        for (int i = 0; i < result.total_part_count(); ++i) {
          const ::testing::TestPartResult& part = result.GetTestPartResult(i);
          if (part.failed()) {
            std::fprintf(stderr, "%s:%d: %s\n", part.file_name() != nullptr ? part.file_name() : "?",
                         part.line_number(), part.message());
          }
        }
        std::fflush(stderr);
        std::_Exit(result.Failed() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

void AFolderWithoutTheLibraryDoesNotStart() {
  test::SnmpTestFolder folder(false);
  SetNetSnmpFolder(folder.WidePath());
  EXPECT_THROW(StartNetSnmp(true), NetSnmpFailure);
  EXPECT_FALSE(CurrentNetSnmpState().started);
  EXPECT_FALSE(CurrentNetSnmpState().receiving);
  EXPECT_FALSE(ParseOidText("1.3.6").has_value());
  StopNetSnmp();

  // With the library in place the next start binds it.
  test::SnmpTestFolder complete;
  SetNetSnmpFolder(complete.WidePath());
  EXPECT_NO_THROW(StartNetSnmp(false));
  EXPECT_TRUE(CurrentNetSnmpState().started);
  EXPECT_EQ(ParseOidText("1.3.6"), (std::vector<std::uint32_t>{1, 3, 6}));
}

void AStartWithoutThenWithTheThreadInitialisesOnce() {
  test::SnmpTestFolder folder;
  SetNetSnmpFolder(folder.WidePath());
  const auto etc = Snapshot("/etc/snmp");
  const auto state = Snapshot("/var/lib/snmp");
  const int before = CurrentNetSnmpState().initialisations;

  StartNetSnmp(false);
  EXPECT_TRUE(CurrentNetSnmpState().started);
  EXPECT_FALSE(CurrentNetSnmpState().receiving);
  EXPECT_EQ(ParseOidText("NX-TEST-MIB::sysContact.0"), (std::vector<std::uint32_t>{1, 3, 6, 1, 2, 1, 1, 4, 0}));
  StartNetSnmp(true);
  StartNetSnmp(true);
  const NetSnmpState running = CurrentNetSnmpState();
  EXPECT_TRUE(running.receiving);
  EXPECT_EQ(running.initialisations, before + 1);
  EXPECT_TRUE(nx::test::WaitUntil([] { return CurrentNetSnmpState().passes >= 3; }, 5s));
  StopNetSnmp();
  EXPECT_FALSE(CurrentNetSnmpState().receiving);
  // The address checks go on using the library between a stop and the next start.
  EXPECT_TRUE(CurrentNetSnmpState().started);
  EXPECT_TRUE(ParseOidText("NX-TEST-MIB::sysUpTime.0").has_value());
  StartNetSnmp(true);
  EXPECT_TRUE(CurrentNetSnmpState().receiving);
  StopNetSnmp();
  EXPECT_EQ(CurrentNetSnmpState().initialisations, before + 1);

  EXPECT_EQ(Snapshot("/etc/snmp"), etc);
  EXPECT_EQ(Snapshot("/var/lib/snmp"), state);
  EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/snmp/conf/snmptrapd.conf"));
}

void AStopWhileTheThreadWaitsForSocketsReturnsAtOnce() {
  test::SnmpTestFolder folder;
  SetNetSnmpFolder(folder.WidePath());
  const int before = CurrentNetSnmpState().initialisations;
  for (int round = 0; round < 3; ++round) {
    StartNetSnmp(true);
    const std::uint64_t passes = CurrentNetSnmpState().passes;
    ASSERT_TRUE(nx::test::WaitUntil([&] { return CurrentNetSnmpState().passes > passes; }, 5s));
    // The thread is now in its wait of up to a second for the library's sockets.
    std::this_thread::sleep_for(50ms);
    const auto start = std::chrono::steady_clock::now();
    StopNetSnmp();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 300ms) << "round " << round;
  }
  EXPECT_LE(CurrentNetSnmpState().initialisations, before + 1);
}

TEST(SnmpLibrary, AFolderWithoutTheLibraryDoesNotStart) { InAFreshProcess(AFolderWithoutTheLibraryDoesNotStart); }

TEST(SnmpLibrary, AStartWithoutThenWithTheThreadInitialisesOnce) {
  InAFreshProcess(AStartWithoutThenWithTheThreadInitialisesOnce);
}

TEST(SnmpLibrary, AStopWhileTheThreadWaitsForSocketsReturnsAtOnce) {
  InAFreshProcess(AStopWhileTheThreadWaitsForSocketsReturnsAtOnce);
}

}  // namespace
}  // namespace nx::snmp
