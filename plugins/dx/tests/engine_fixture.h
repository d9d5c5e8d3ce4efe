// The engine started through the module's entry points with a fake host on a simulated
// tick, in a folder of its own that goes with the test.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/text/utf.h"
#include "platform/win/clock.h"
#include "plugins/dx/engine.h"
#include "plugins/dx/entry_points.h"
#include "plugins/dx/tests/fake_dx_host.h"
#include "plugins/dx/tests/stored_file.h"

namespace nx::dx::testing {

using namespace std::chrono_literals;

inline constexpr CLSID kServerClsid{0x6A1F0601, 0x1111, 0x4222, {0x83, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x61}};
inline const std::u16string kStatus = u"DX.ServerStatus.";

template <typename Condition>
bool WaitFor(Condition condition) {
  const auto end = std::chrono::steady_clock::now() + 10s;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

class DxEngine : public ::testing::Test {
 protected:
  DxEngine() {
    char folder[] = "/tmp/nx-dx-engine-XXXXXX";
    m_folder = mkdtemp(folder);
    path = m_folder + "/Plant.nxp.dxconfig";
  }
  ~DxEngine() override {
    DXUninitialize();
    std::filesystem::remove_all(m_folder);
  }

  bool Initialize(DWORD maximum = 0xFFFFFFFF) {
    const std::u16string wide = nx::text::Utf8ToUtf16(path);
    if (DXInitialize(&host, &kServerClsid, wide.c_str(), static_cast<int>(maximum)) == 0) return false;
    // The worker has loaded the file once it has published the first status document.
    return WaitFor([&] { return host.Updates(u"DX.ServerStatus") > 0; });
  }

  // One pass of the worker's 5-second wait. The worker counts each wait from the tick it begins
  // at, which may come after this call has begun: the tick moves on in steps until the pass shows.
  void FiveSeconds() {
    const int before = host.Updates(u"DX.ServerStatus");
    ASSERT_TRUE(WaitFor([&] {
      if (host.Updates(u"DX.ServerStatus") > before) return true;
      tick.Advance(1000);
      return false;
    }));
  }

  std::u16string SavedVersion() {
    const auto bytes = ReadBytes(path);
    if (bytes.size() < 12) return {};
    const std::size_t length = bytes[8] | bytes[9] << 8;
    std::u16string text;
    for (std::size_t index = 0; index < length && 12 + 2 * index + 1 < bytes.size(); ++index) {
      text.push_back(static_cast<char16_t>(bytes[12 + 2 * index] | bytes[13 + 2 * index] << 8));
    }
    return text;
  }

  nx::win::SimulatedTick tick{1000};
  nx::win::ScopedTickSource tickScope{tick};
  FakeDxHost host;
  std::string path;

 private:
  std::string m_folder;
};

}  // namespace nx::dx::testing
