// The device summary in the driver's own texts: the generation line and the host address start
// without a blank line, and the operator's line ends with one.
#include <gtest/gtest.h>

#include <string>

#include "drivers/honeywell_roc/common/roc/settings.h"
#include "tests/support/temp_folder.h"

namespace nx::roc {
namespace {

std::u16string Summary(CCustomProp& prop) {
  CString text;
  prop.GetSettingsText(text);
  return std::u16string(static_cast<const WCHAR*>(text));
}

TEST(RocPlusSummary, ItsLinesStartAndEndAsTheDriversTextsSay) {
  TempFolder dir;
  CRocDeviceSettings online(nullptr, dir.Wide("rocplus.key"));
  const std::u16string text = Summary(online);
  EXPECT_TRUE(text.starts_with(u"Online tag generation enabled\r\nHost Address = 1\r\nHost Group = 1\r\n")) << "";
  EXPECT_NE(text.find(u"Operator ID = LOI\r\n\r\nAccess level disabled\r\n\r\n"), std::u16string::npos);

  CRocDeviceSettings offline(nullptr, dir.Wide("rocplus.key"));
  RocDeviceSettings s = offline.Get();
  s.offlineGeneration = true;
  offline.Set(s);
  EXPECT_TRUE(Summary(offline).starts_with(u"Offline tag generation enabled\r\nDevice project file: *.800\r\n"));
}

}  // namespace
}  // namespace nx::roc
