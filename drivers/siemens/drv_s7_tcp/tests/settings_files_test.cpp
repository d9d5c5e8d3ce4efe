// The device settings of each model against the project files once saved from them: the
// binary record, the XML element and the summary, for a new device and a changed one.
#include "drivers/kit/settings/tests/settings_files.h"

#include <gtest/gtest.h>

#include <memory>

#include "drivers/siemens/drv_s7_tcp/device_prop.h"

namespace nx::s7tcp {
namespace {

void Change(CS7DeviceProp& prop) {
  S7DeviceSettings s = prop.Get();
  s.port = 1102;
  s.mpiId = 5;
  s.blockSize = 128;
  s.linkType = kLinkOp;
  s.rack = 1;
  s.slot = 3;
  s.localTsap = 0x1000;
  s.remoteTsap = 0x0301;
  s.littleEndian = true;
  prop.Set(s);
}

TEST(S7SettingsFiles, EachModelReopensFromBothProjectForms) {
  // The XML of a model holds that model's settings alone, so the record is compared only after
  // loading the record.
  constexpr auto kSome = kit::test::XmlHolds::Some;
  kit::test::CheckModelCases<CS7DeviceProp>(
      NX_SETTINGS_FILES,
      {
          {"s7_200_new", u"S7-200", false, kSome},
          {"s7_200_changed", u"S7-200", true, kSome},
          {"s7_300_new", u"S7-300", false, kSome},
          {"s7_400_changed", u"S7-400", true, kSome},
          {"netlink_s7_300_new", u"NetLink: S7-300", false, kSome},
          {"netlink_s7_400_changed", u"NetLink: S7-400", true, kSome},
      },
      [](CTableObj* owner) { return std::make_unique<CS7DeviceProp>(owner, nullptr); }, Change);
}

}  // namespace
}  // namespace nx::s7tcp
