// Device IDs: the texts accepted and refused, and two devices of one channel with one ID.
#include "drivers/bacnet/drv_bacnet_ip/device_id.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/contract/channel.h"
#include "common/contract/device.h"

namespace nx::bacnet {
namespace {

TEST(BacnetDeviceId, AcceptsAndRefuses) {
  EXPECT_EQ(ParseDeviceId(u"1.0"), (DeviceId{1, 0}));
  // Both numbers are the largest accepted: 4194303 is 2^22 - 1, and the refused list below goes
  // one further on each side with 65535.1 and 1.4194304.
  EXPECT_EQ(ParseDeviceId(u"65534.4194303"), (DeviceId{65534, 4194303}));
  // Blanks and tabs after the ID are dropped, but a leading blank, one beside the dot, or text
  // after a trailing blank makes the ID invalid.
  EXPECT_EQ(ParseDeviceId(u"7.12 "), (DeviceId{7, 12}));
  EXPECT_EQ(ParseDeviceId(u"7.12\t "), (DeviceId{7, 12}));
  for (const char16_t* bad : {u"0.5", u"65535.1", u"1.4194304", u"1.", u".5", u" 1.5", u"1.5x", u"1.5.6", u"12", u"",
                              u"1 .5", u"1. 5", u"1.5 x", u"99999999999999999999.1", u"1.99999999999999999999"}) {
    EXPECT_EQ(ParseDeviceId(bad), std::nullopt) << std::string(bad, bad + std::char_traits<char16_t>::length(bad));
  }
}

class TestChannel final : public CChannel {
 public:
  TestChannel() : CChannel(false, kChannelRecordVersion) { SetName(u"Channel1"); }
  CDevice* GetDevice(int index) override {
    // An index outside the list gives null instead of reading past the vector.
    return index >= 0 && index < static_cast<int>(devices.size()) ? devices[static_cast<std::size_t>(index)] : nullptr;
  }
  std::vector<CDevice*> devices;
};

class TestDevice final : public CDevice {
 public:
  TestDevice(TestChannel& channel, const char16_t* name, const char16_t* id)
      : CDevice(false, kDeviceRecordVersion), m_channel(channel), m_id(id) {
    SetName(name);
    // The channel keeps a plain pointer, so the test declares the channel first and its devices
    // after it, which destroys the devices before the list.
    channel.devices.push_back(this);
  }
  CTableObj* GetParent() override { return &m_channel; }
  const WCHAR* GetStringId() override { return m_id.c_str(); }

 private:
  TestChannel& m_channel;
  std::u16string m_id;
};

TEST(BacnetDeviceId, DuplicatesOnOneChannel) {
  TestChannel channel;
  TestDevice first(channel, u"AHU1", u"1.100");
  TestDevice second(channel, u"AHU2", u"2.100");
  // The list holds first itself, so null here also shows that a device is not reported as its own
  // duplicate.
  EXPECT_EQ(FindDuplicateDeviceId(first), nullptr) << "1.100 and 2.100 are different IDs";
  TestDevice third(channel, u"AHU3", u"1.100");
  ASSERT_EQ(FindDuplicateDeviceId(first), &third);
  EXPECT_EQ(DuplicateDeviceIdMessage(first, third),
            CString(u"Devices 'AHU1' and 'AHU3' on channel 'Channel1' are currently configured with same Device ID. "
                    u"Each Device ID must be unique to its channel."));
}

}  // namespace
}  // namespace nx::bacnet
