// A driver folder of the tests' own: the driver module with the Focas wrappers a test asks
// for beside it (links to the built files), and the vendor library setting pointed at the
// simulated CNC library, whose state the test reaches through its control export. The
// driver's message server setting names the test's own stand-in of the vendor's message
// server program, which a test runs or leaves to the driver to start.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>

#include "drivers/ge/tests/sim/cnc/cnc_control.h"
#include "drivers/ge/tests/sim/cnc/message_server.h"
#include "platform/resources/library.h"
#include "tests/sim/stand_in.h"
#include "tests/support/temp_folder.h"
#include "wrappers/wrapper_support/tests/wrapper_test.h"

namespace nx::focas_tcp::test {

// The files a driver folder may hold.
struct FolderFile {
  const char* name;
  const char* built;
};
inline constexpr FolderFile kExtendedWrapperFile{"focaswrapx_u.edl", NX_FOCASWRAPX};
inline constexpr FolderFile kCommonWrapperFile{"focaswrap_u.edl", NX_FOCASWRAP};
inline constexpr FolderFile kWrapperWithoutDetailFile{"focaswrapx_u.edl", NX_FOCASWRAPX_WITHOUT_DETAIL};

class FocasFolderTest : public wrapper_tests::WrapperTest {
 protected:
  FocasFolderTest() {
    UseVendorLibrary(u"Fwlib32", NX_CNC_SIM_LIBRARY);
    m_simulator = LoadLibrary(nx::paths::FromOs(NX_CNC_SIM_LIBRARY).c_str());
    const auto control =
        reinterpret_cast<nx::sim::cnc::Control* (*)()>(GetProcAddress(m_simulator, "CncSimulatorControl"));
    const auto calls = reinterpret_cast<nx::sim::CallSite* (*)()>(GetProcAddress(m_simulator, "StandInCalls"));
    cnc_ = control();
    calls_ = calls();
    cnc_->Reset();
    calls_->SetPlan({});
    EXPECT_TRUE(nx::sim::cnc::SetDriverMessageServer(messageServer_.Path()));
  }
  ~FocasFolderTest() override {
    calls_->SetPlan({});
    calls_->Release();
    FreeLibrary(m_simulator);
  }

  // The folder with the driver module and `files`; the module's path in it.
  std::u16string MakeFolder(std::initializer_list<FolderFile> files) {
    std::filesystem::create_symlink(NX_FOCAS_MODULE_PATH, folder_.Os("drv_focas_tcp_u.dll"));
    for (const FolderFile& file : files) std::filesystem::create_symlink(file.built, folder_.Os(file.name));
    return folder_.Wide("drv_focas_tcp_u.dll");
  }
  std::u16string FolderPath() const { return folder_.Wide(""); }

  TempFolder folder_;
  nx::sim::cnc::MessageServerStandIn messageServer_{folder_.Os(""), NX_MESSAGE_SERVER_STAND_IN};
  nx::sim::cnc::Control* cnc_ = nullptr;
  nx::sim::CallSite* calls_ = nullptr;

 private:
  HMODULE m_simulator = nullptr;
};

}  // namespace nx::focas_tcp::test
