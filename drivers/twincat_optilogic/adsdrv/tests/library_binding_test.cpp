// The driver module in the test host with the ADS wrapper beside it (or without it, or a
// wrapper lacking an export) and a TcAdsDll of the tests' own behind it: the binding's
// messages at start, and the ADS port closed at the stop.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "drivers/test_host/driver_host.h"
#include "platform/resources/library.h"
#include "tests/sim/stand_in.h"
#include "tests/support/temp_folder.h"
#include "wrappers/wrapper_support/tests/wrapper_test.h"

namespace nx::adsdrv {
namespace {

using driver_test::DriverHost;

class AdsBindingTest : public wrapper_tests::WrapperTest {
 protected:
  AdsBindingTest() {
    UseVendorLibrary(u"TcAdsDll", NX_FAKE_TCADSDLL);
    m_fake = LoadLibrary(nx::paths::FromOs(NX_FAKE_TCADSDLL).c_str());
    calls_ = reinterpret_cast<nx::sim::CallSite* (*)()>(GetProcAddress(m_fake, "StandInCalls"))();
    calls_->SetPlan({});
    baseline_ = calls_->Calls().size();
  }
  ~AdsBindingTest() override {
    host_.reset();
    calls_->SetPlan({});
    FreeLibrary(m_fake);
  }

  // Starts the driver from a folder holding the module and, when given, `wrapper` as
  // "adswrap.edl".
  void Start(const char* wrapper) {
    std::filesystem::create_symlink(NX_ADSDRV_MODULE, folder_.Os("adsdrv_u.dll"));
    if (wrapper != nullptr) std::filesystem::create_symlink(wrapper, folder_.Os("adswrap.edl"));
    host_ = std::make_unique<DriverHost>(folder_.Wide("adsdrv_u.dll").c_str());
    ASSERT_TRUE(host_->Start());
  }

  // How many logged lines hold `text`.
  std::size_t Logged(std::u16string_view text) {
    return host_->Log().CountIf(
        [&](const driver_test::LogLine& line) { return line.text.find(text) != std::u16string::npos; });
  }

  // The names of the library calls since the test began.
  std::vector<std::string> CallNames() const {
    std::vector<std::string> names;
    const auto calls = calls_->Calls();
    for (std::size_t i = baseline_; i < calls.size(); ++i) names.push_back(calls[i].name);
    return names;
  }

  TempFolder folder_;
  std::unique_ptr<DriverHost> host_;
  nx::sim::CallSite* calls_ = nullptr;
  std::size_t baseline_ = 0;

 private:
  HMODULE m_fake = nullptr;
};

TEST_F(AdsBindingTest, ABoundLibraryOpensThePortAtStartAndClosesItAtStop) {
  Start(NX_ADSWRAP);
  EXPECT_EQ(Logged(u"adswrap.edl"), 0u);
  EXPECT_EQ(CallNames(), std::vector<std::string>{"AdsPortOpen"});
  ASSERT_TRUE(host_->Stop());
  EXPECT_EQ(CallNames(), (std::vector<std::string>{"AdsPortOpen", "AdsPortClose"}));
}

TEST_F(AdsBindingTest, AMissingWrapperIsReportedOnce) {
  Start(nullptr);
  EXPECT_EQ(Logged(u"Unable to load 'adswrap.edl'."), 1u);
  ASSERT_TRUE(host_->Stop());
  EXPECT_TRUE(CallNames().empty());
}

TEST_F(AdsBindingTest, AWrapperWithoutAnExportIsReportedAndFreed) {
  Start(NX_ADSWRAP_WITHOUT_TIMEOUT);
  EXPECT_EQ(Logged(u"Unable to import from 'adswrap.edl'."), 1u);
  ASSERT_TRUE(host_->Stop());
  EXPECT_TRUE(CallNames().empty());
}

TEST_F(AdsBindingTest, APortThatDoesNotOpenIsReportedWithCodeZero) {
  calls_->SetPlan(nx::sim::CallPlan().From("AdsPortOpen", 1, {.result = 0}));
  baseline_ = calls_->Calls().size();
  Start(NX_ADSWRAP);
  EXPECT_EQ(Logged(u"Port open failed with Error Code '0'."), 1u);
  ASSERT_TRUE(host_->Stop());
  EXPECT_EQ(CallNames(), std::vector<std::string>{"AdsPortOpen"});
}

}  // namespace
}  // namespace nx::adsdrv
