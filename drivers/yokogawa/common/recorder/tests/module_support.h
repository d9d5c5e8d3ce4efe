// Helpers of the recorder modules' tests in the test host: a model's hints as its record holds
// them, and the enable hook called for channels and devices the driver has, does not have, or
// none.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/contract/model_info.h"
#include "drivers/test_host/driver_host.h"
#include "platform/text/utf.h"

namespace nx::yokogawa::recorder::test {

struct Hint {
  std::u16string text;
  int type;
  bool writable;
  bool operator==(const Hint&) const = default;
};

inline std::vector<Hint> HintsOf(driver_test::DriverHost& host, int model) {
  CModelInfo info;
  EXPECT_EQ(host.Entry().GetModelInfo(model, &info), 1);
  std::vector<Hint> hints;
  for (UINT i = 0; i < info.GetNumHints(); ++i) {
    const CHint& hint = info.GetHint(i);
    hints.push_back({hint.GetText(), hint.GetDataType(), hint.IsReadWrite()});
  }
  return hints;
}

inline bool Has(const std::vector<Hint>& hints, const Hint& wanted) {
  return std::find(hints.begin(), hints.end(), wanted) != hints.end();
}

inline std::string Listed(const std::vector<Hint>& hints) {
  std::string text;
  for (const Hint& hint : hints) text += text::Utf16ToUtf8(hint.text) + (hint.writable ? " (rw)\n" : "\n");
  return text;
}

inline void ExpectHints(const std::vector<Hint>& hints, std::initializer_list<Hint> wanted) {
  for (const Hint& hint : wanted)
    EXPECT_TRUE(Has(hints, hint)) << text::Utf16ToUtf8(hint.text) << "\n" << Listed(hints);
}

// The server tells of a disabled or enabled device on its own thread, of channels the driver
// may not know; the driver takes each in stride.
inline void CallTheEnableHookEveryWay(driver_test::DriverHost& host, const WCHAR* model) {
  ASSERT_NE(host.Entry().OnDeviceEnableStateChanged, nullptr);
  ASSERT_TRUE(host.Start());
  driver_test::FakeChannel& channel = host.AddChannel(u"Recorders");
  driver_test::FakeDevice& device = channel.AddDevice(u"Recorder", model, 0);
  driver_test::FakeChannel& unknown = host.AddChannel(u"Other");
  host.StartChannel(channel);
  host.Entry().OnDeviceEnableStateChanged(nullptr, nullptr, false);
  host.Entry().OnDeviceEnableStateChanged(&unknown, &device, false);
  host.Entry().OnDeviceEnableStateChanged(&channel, nullptr, false);
  host.Entry().OnDeviceEnableStateChanged(&channel, &device, false);
  host.Entry().OnDeviceEnableStateChanged(&channel, &device, true);
  host.StopChannel(channel);
}

}  // namespace nx::yokogawa::recorder::test
