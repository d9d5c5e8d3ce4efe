#include "drivers/twincat_optilogic/adsdrv/device_settings.h"

#include <gtest/gtest.h>

#include <string>

namespace nx::adsdrv {
namespace {

TEST(AdsDeviceSettings, ANewDeviceStartsWithPort801AndWord) {
  const CAdsDeviceSettings settings(nullptr);
  EXPECT_EQ(settings.Port(), 801);
  EXPECT_EQ(settings.DefaultDataType(), DATATYPE_WORD);
  EXPECT_EQ(std::u16string(settings.ImportFileName()), u"*.tpy");
  const CAdsDeviceSettings copy(nullptr, &settings);
  EXPECT_EQ(copy.Port(), settings.Port());
  EXPECT_EQ(DefaultDataTypeOf(nullptr), DATATYPE_WORD);
}

}  // namespace
}  // namespace nx::adsdrv
