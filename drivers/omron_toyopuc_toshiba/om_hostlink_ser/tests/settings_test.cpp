// The device's settings: the delay from XML rounded down to its steps and limited to 0-200, the
// switch to MONITOR mode on when absent, the binary record, the summary and copies.
#include "drivers/omron_toyopuc_toshiba/om_hostlink_ser/settings.h"

#include <gtest/gtest.h>

#include "drivers/kit/settings/tests/settings_files.h"
#include "platform/files/memory_file.h"

namespace nx::omron::hostlink {
namespace {

using kit::test::LoadDeviceXml;

// The delay moves in tens: 45 falls to 40, while 20 is a step already and stays.
TEST(HostLinkDeviceProps, XmlRoundsTheDelayAndDefaultsTheSwitch) {
  struct Case {
    const char16_t* body;
    int delay;
    int switchOn;
  };
  // An empty body leaves both defaults, 0 and 1. A delay of 250 is cut to 200, not refused.
  const Case cases[] = {
      {u"", 0, 1},
      {u"<InterCharacterDelay>45</InterCharacterDelay>", 40, 1},
      {u"<InterCharacterDelay>250</InterCharacterDelay>", 200, 1},
      {u"<InterCharacterDelay>20</InterCharacterDelay><SwitchToMonitorMode>false</SwitchToMonitorMode>", 20, 0},
  };
  for (const Case& c : cases) {
    // A new object for each case, so that an absent element shows its default and not the value of
    // the case before.
    CHostLinkDeviceProps prop(nullptr, nullptr);
    LoadDeviceXml(prop, c.body);
    EXPECT_EQ(prop.Get().interCharacterDelay, c.delay);
    EXPECT_EQ(prop.Get().switchToMonitorMode, c.switchOn);
  }
}

TEST(HostLinkDeviceProps, RecordSummaryAndCopies) {
  CHostLinkDeviceProps prop(nullptr, nullptr);
  DeviceSettings settings = prop.Get();
  // Set applies the same rounding as XML, so 57 is stored as 50 and the record never holds the raw
  // number.
  settings.interCharacterDelay = 57;
  prop.Set(settings);
  EXPECT_EQ(prop.Get().interCharacterDelay, 50);
  EXPECT_TRUE(prop.IsModified());
  CMemFile saved;
  ASSERT_EQ(prop.Save(&saved), 1);
  // Saving leaves the position at the end of the file; without the rewind Load would find nothing
  // to read.
  saved.SeekToBegin();
  CHostLinkDeviceProps loaded(nullptr, nullptr);
  ASSERT_EQ(loaded.Load(&saved), 1);
  EXPECT_EQ(loaded.Get().interCharacterDelay, 50);
  CHostLinkDeviceProps copy(nullptr, &loaded);
  CString text;
  copy.GetSettingsText(text);
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(text)),
            u"\r\nIntercharacter Delay: 50 milliseconds.\r\n\r\nWrites refused in RUN mode switch to MONITOR mode "
            u"once");
  // A device without settings of its own is treated as one with the defaults.
  EXPECT_EQ(DeviceSettingsOf(nullptr).interCharacterDelay, 0);
}

}  // namespace
}  // namespace nx::omron::hostlink
