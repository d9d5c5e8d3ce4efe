/*
 * Checks the watch on a symbol file by setting the file's write time by hand and counting the
 * notices, then checks the device settings that own such a watcher. The watcher polls at an
 * interval given in milliseconds and works beside the test's thread, so the tests sleep to let it
 * take its first look and wait with a limit for its notices. The last tests cover what a change
 * does to the loaded model and what a copy of the settings takes over.
 */
#include "drivers/twincat_optilogic/adsdrv/symbols/symbol_file_watcher.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "drivers/kit/settings/tests/model_device.h"
#include "drivers/twincat_optilogic/adsdrv/settings/device_settings.h"
#include "tests/support/temp_folder.h"

namespace nx::adsdrv {
namespace {

using namespace std::chrono_literals;

class CountingListener final : public SymbolFileListener {
 public:
  void OnSymbolFileChanged() override { ++changes; }
  // Atomic because notices come from outside the test's thread while that thread reads the count.
  std::atomic<int> changes{0};
};

// Sets the file's last-write time to `seconds` after the epoch.
void SetWriteTime(const std::filesystem::path& path, long seconds) {
  // The first entry is the access time and the second the write time; both get the same whole
  // second.
  const timespec times[2] = {{seconds, 0}, {seconds, 0}};
  // A failed ASSERT leaves only this helper; the calling test is marked as failed but runs on.
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// Asks `done` every 5 ms until it holds or the limit has passed. The condition is tested before
// the clock, so one that already holds succeeds whatever the limit.
template <class Done>
bool WaitFor(Done done, std::chrono::milliseconds limit = 5s) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

TEST(SymbolFileWatcher, TwoSavesWithinOneIntervalGiveOneNotice) {
  TempFolder dir;
  dir.WriteAll("line.tpy", "x");
  SetWriteTime(dir.Os("line.tpy"), 1'000'000);
  CountingListener listener;
  {
    CSymbolFileWatcher watcher(&listener, dir.Wide("line.tpy"), 200);
    // Longer than the 200 ms interval, so the watcher knows the first write time before the saves
    // change it.
    std::this_thread::sleep_for(300ms);
    SetWriteTime(dir.Os("line.tpy"), 1'000'010);
    SetWriteTime(dir.Os("line.tpy"), 1'000'020);
    ASSERT_TRUE(WaitFor([&] { return listener.changes.load() == 1; }));
    // Two more intervals pass here, in which a second notice for the same pair of saves would
    // show.
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(listener.changes.load(), 1);
    SetWriteTime(dir.Os("line.tpy"), 1'000'030);
    EXPECT_TRUE(WaitFor([&] { return listener.changes.load() == 2; }));
  }
  EXPECT_EQ(listener.changes.load(), 2);
}

TEST(SymbolFileWatcher, AnOlderTimeIsNoChangeAndAMissingFileEndsTheWatch) {
  TempFolder dir;
  dir.WriteAll("line.tpy", "x");
  // The file starts with a late time so that the next one set, 1'000'000, is older. The 250 ms
  // after that cover several intervals of 50 ms.
  SetWriteTime(dir.Os("line.tpy"), 2'000'000'000);
  CountingListener listener;
  {
    CSymbolFileWatcher watcher(&listener, dir.Wide("line.tpy"), 50);
    std::this_thread::sleep_for(150ms);
    SetWriteTime(dir.Os("line.tpy"), 1'000'000);
    std::this_thread::sleep_for(250ms);
  }
  EXPECT_EQ(listener.changes.load(), 0);
  // With an interval of a minute, building and destroying the watcher within 5 s shows that
  // neither waits an interval out for a missing file.
  const auto start = std::chrono::steady_clock::now();
  { CSymbolFileWatcher gone(&listener, dir.Wide("missing.tpy"), 60'000); }
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  EXPECT_THROW(CSymbolFileWatcher(nullptr, dir.Wide("line.tpy")), std::invalid_argument);
}

TEST(SymbolFileWatcher, StoppingTakesNoLongerThanAWakeUp) {
  TempFolder dir;
  dir.WriteAll("line.tpy", "x");
  CountingListener listener;
  // A stop that had to wait for the next poll would take up to a minute, far beyond the 2 s
  // allowed below.
  auto watcher = std::make_unique<CSymbolFileWatcher>(&listener, dir.Wide("line.tpy"), 60'000);
  std::this_thread::sleep_for(50ms);
  const auto start = std::chrono::steady_clock::now();
  watcher.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
}

TEST(SymbolFileWatcher, AChangedFileClearsTheModelOfABcBxDeviceWithAutoSync) {
  TempFolder dir;
  dir.WriteAll("line.tpy",
               "<PlcProjectInfo><DataTypes><DataType><Name>E</Name></DataType></DataTypes><Symbols><Symbol>"
               "<Name>.A</Name><Type>INT</Type><IGroup>16448</IGroup><IOffset>0</IOffset><BitSize>16</BitSize>"
               "</Symbol></Symbols></PlcProjectInfo>");
  SetWriteTime(dir.Os("line.tpy"), 1'000'000);
  nx::kit::test::ModelDevice device(u"BC/BX Controller");
  CAdsDeviceSettings settings(&device);
  settings.SetSymbolFile(dir.Wide("line.tpy").c_str());
  settings.SetAutoSync(true);
  ASSERT_TRUE(settings.IsWatching());
  CString reason;
  ASSERT_TRUE(settings.ReloadSymbolFile(reason));
  // Leaves the watcher time to see the unchanged file. The model must still be there afterwards,
  // so that its loss further down can only follow from the new write time.
  std::this_thread::sleep_for(1200ms);
  ASSERT_NE(settings.GetModel(), nullptr);
  SetWriteTime(dir.Os("line.tpy"), 1'000'100);
  EXPECT_TRUE(WaitFor([&] { return settings.GetModel() == nullptr; }));
  settings.SetAutoSync(false);
  EXPECT_FALSE(settings.IsWatching());
}

TEST(AdsDeviceSettings, ACopySharesNoMapWatcherOrModelWithItsSource) {
  TempFolder dir;
  dir.WriteAll("line.tpy", "<PlcProjectInfo/>");
  nx::kit::test::ModelDevice device(u"BC/BX Controller");
  CAdsDeviceSettings source(&device);
  source.SetSymbolFile(dir.Wide("line.tpy").c_str());
  source.SetAutoSync(true);
  source.SetOnlyOpcVariables(true);
  source.SetFilterString(u"F1");
  source.SetAppliedTimeout(1500);
  source.IncrementPendingReleases();
  source.SetRuntimeErrorReported(true);
  ASSERT_TRUE(source.IsWatching());

  // The copy belongs to a device of its own. Settings and the error flag carry over, while the map
  // is a separate object and the count of pending releases starts at 0.
  nx::kit::test::ModelDevice editing(u"BC/BX Controller");
  CAdsDeviceSettings copy(&editing, &source);
  EXPECT_EQ(std::u16string(copy.GetFilterString()), u"F1");
  EXPECT_TRUE(copy.GetOnlyOpcVariables());
  EXPECT_EQ(copy.GetAppliedTimeout(), 1500U);
  EXPECT_TRUE(copy.IsRuntimeErrorReported());
  EXPECT_EQ(copy.GetPendingReleases(), 0U) << "pending releases stay with the device";
  ASSERT_NE(copy.GetCompatibilityMap(), nullptr);
  EXPECT_NE(copy.GetCompatibilityMap(), source.GetCompatibilityMap());
  EXPECT_TRUE(copy.IsWatching());
  // Taking over the source's values does not count as a change to the copy.
  EXPECT_FALSE(copy.IsModified());
}

}  // namespace
}  // namespace nx::adsdrv
