// A driver folder of the tests' own: the driver module and the point-access wrapper beside it
// (links to the built files), the wrapper's vendor libraries pointed at the point database,
// whose state the test reaches through its control export, and the driver in the test host.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "drivers/clients/itclient/tests/settings_record.h"
#include "drivers/clients/tests/sim/intouch/point_database.h"
#include "drivers/test_host/driver_host.h"
#include "platform/paths/paths.h"
#include "platform/resources/library.h"
#include "platform/text/utf.h"
#include "tests/sim/stand_in.h"
#include "tests/support/temp_folder.h"
#include "wrappers/wrapper_support/tests/wrapper_test.h"

namespace nx::itclient::test {

using driver_test::DriverHost;
using driver_test::FakeChannel;
using driver_test::FakeDevice;
using driver_test::FakeTag;
using driver_test::LogLine;
using driver_test::TagReport;

// Builds a private driver folder for a test, runs the driver from it in the test host, and lets
// the test change simulated points and watch the driver's reports and library calls. The
// constructor loads the point database into the test process, so db_ and calls_ can be used before
// the driver starts; host_ stays null until Start. A test adds points, calls Start, then makes a
// Channel, a Device on it and a Tag on that, as each step needs the object before it. The driver
// answers in its own time, so results are awaited with RunUntil.
class InTouchFolderTest : public wrapper_tests::WrapperTest {
 protected:
  InTouchFolderTest() {
    // Both library names lead to the same file, the one loaded just below, so the wrapper and the
    // test meet in one point database.
    UseVendorLibrary(u"PTACC", NX_POINT_DATABASE);
    UseVendorLibrary(u"WWHEAP", NX_POINT_DATABASE);
    m_database = LoadLibrary(nx::paths::FromOs(NX_POINT_DATABASE).c_str());
    db_ = reinterpret_cast<sim::intouch::Control* (*)()>(GetProcAddress(m_database, "PointDatabaseControl"))();
    calls_ = reinterpret_cast<sim::CallSite* (*)()>(GetProcAddress(m_database, "StandInCalls"))();
    // The reset and the empty plan drop points and faults that an earlier test in the same process
    // may have left.
    db_->Reset();
    calls_->SetPlan({});
    // The call record may already hold entries, so its present length is kept and Count starts
    // from that index.
    m_baseline = calls_->Calls().size();
  }
  ~InTouchFolderTest() override {
    // Order matters here: the plan is emptied and held calls are released first so that no driver
    // call stays stuck, then the host goes, and the library is freed last because db_ and calls_
    // point into it.
    calls_->SetPlan({});
    calls_->Release();
    host_.reset();
    FreeLibrary(m_database);
  }

  // The driver started from the folder's "drivers", with the wrapper beside it or not, and the
  // stub tag browser in "Utilities".
  void Start(bool wrapper = true) {
    std::filesystem::create_directories(folder_.Os("drivers"));
    std::filesystem::create_directories(folder_.Os("Utilities"));
    std::filesystem::create_symlink(NX_ITCLIENT_MODULE, folder_.Os("drivers/itclient_u.dll"));
    if (wrapper) std::filesystem::create_symlink(NX_ITPTACC, folder_.Os("drivers/itptacc_u.edl"));
    std::filesystem::create_symlink(NX_STUB_BROWSER, folder_.Os("Utilities/itbrowser"));
    host_ = std::make_unique<DriverHost>(folder_.Wide("drivers/itclient_u.dll").c_str());
    // A failed assertion leaves Start alone; the calling test would go on running.
    ASSERT_TRUE(host_->Start());
  }

  FakeChannel& Channel(const WCHAR* name = u"Channel1") {
    FakeChannel& channel = host_->AddChannel(name);
    host_->StartChannel(channel);
    return channel;
  }

  FakeDevice& Device(FakeChannel& channel, const RecordFields& settings, const WCHAR* model = u"InTouch") {
    FakeDevice& device = channel.AddDevice(u"Device1", model, 0);
    LoadSettings(device, settings);
    return device;
  }
  void LoadSettings(FakeDevice& device, const RecordFields& settings) {
    std::vector<BYTE> record = SettingsRecord(2, settings);
    // The file works on the vector's bytes, so the record has to outlive it.
    CMemFile file(record.data(), static_cast<UINT>(record.size()));
    EXPECT_EQ(device.CustomProp()->Load(&file), 1);
  }

  FakeTag& Tag(FakeDevice& device, const WCHAR* address, DATATYPE type, DWORD scanRateMs = 100, int readWrite = 1) {
    // Names run TA, TB, TC and so on across all devices of the test, so two tags don't share one.
    const std::u16string name = u"T" + std::u16string(1, static_cast<char16_t>(u'A' + tags_++));
    FakeTag& tag = device.AddTag(name.c_str(), address, type, scanRateMs);
    // Set before the tag is handed to the host, so that it is added with its final access mode.
    tag.readWrite = readWrite;
    EXPECT_TRUE(host_->AddTag(tag));
    host_->StartScan(tag);
    return tag;
  }

  // Runs the driver until `done`, moving its tick on `stepMs` every 5 ms for at most 600 steps.
  template <typename Done>
  bool RunUntil(Done done, DWORD stepMs = 50) {
    // With the default step the tick moves at most 600 x 50 = 30,000 ms while at least 3 s of real
    // time pass. A step of 0 leaves the tick still and just gives work under way time to finish.
    for (int step = 0; step < 600; ++step) {
      if (done()) return true;
      host_->Tick().Advance(stepMs);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Catches a condition that became true during the last sleep.
    return done();
  }
  void Run(DWORD ms, DWORD stepMs = 50) {
    // Run(1000) makes 20 steps of 50 ms; a remainder is rounded up to a whole step. The step must
    // be above 0 for the loop to end.
    for (DWORD done = 0; done < ms; done += stepMs) {
      host_->Tick().Advance(stepMs);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  static std::size_t Good(const FakeTag& tag) {
    return tag.reports.CountIf([](const TagReport& r) { return r.good; });
  }
  static std::size_t Bad(const FakeTag& tag) {
    return tag.reports.CountIf([](const TagReport& r) { return !r.good; });
  }
  static const TagReport* LastGood(const std::vector<TagReport>& reports) {
    // Searches from the newest report back. The pointer leads into the caller's vector and is null
    // when no report was good.
    for (auto it = reports.rbegin(); it != reports.rend(); ++it) {
      if (it->good) return &*it;
    }
    return nullptr;
  }
  bool Reads(const FakeTag& tag, double value) {
    return RunUntil([&] {
      // The local copy keeps the pointer from LastGood valid during the comparison. Bad reports
      // after the last good one don't matter.
      const std::vector<TagReport> reports = tag.reports.Events();
      const TagReport* last = LastGood(reports);
      return last != nullptr && last->number == value;
    });
  }
  std::size_t Logged(const std::u16string& text) {
    return host_->Log().CountIf([&](const LogLine& line) { return line.text == text; });
  }
  std::string Log() {
    std::string text;
    for (const LogLine& line : host_->Log().Events()) text += nx::text::Utf16ToUtf8(line.text) + "\n";
    return text;
  }
  // The calls of `name` since the test began.
  std::size_t Count(const std::string& name) const {
    const std::vector<sim::RecordedCall> calls = calls_->Calls();
    std::size_t count = 0;
    for (std::size_t i = m_baseline; i < calls.size(); ++i) count += calls[i].name == name ? 1 : 0;
    return count;
  }
  bool WaitForCount(const std::string& name, std::size_t count) {
    // The tick stands still, so the wait itself brings no new scan due. The count runs from the
    // start of the test, so callers add to an earlier Count.
    return RunUntil([&] { return Count(name) >= count; }, 0);
  }
  std::vector<sim::intouch::HandleState> HandlesOf(const std::string& point) {
    std::vector<sim::intouch::HandleState> found;
    for (const auto& handle : db_->Handles()) {
      if (handle.point == point) found.push_back(handle);
    }
    return found;
  }

  TempFolder folder_;
  sim::intouch::Control* db_ = nullptr;
  sim::CallSite* calls_ = nullptr;
  std::unique_ptr<DriverHost> host_;
  int tags_ = 0;

 private:
  HMODULE m_database = nullptr;
  std::size_t m_baseline = 0;
};

}  // namespace nx::itclient::test
