// The model records: IDs 0-31, and hints by area with the C20H's DM split into its writable and
// read-only words.
#include "drivers/omron_toyopuc_toshiba/om_hostlink_ser/models.h"

#include <gtest/gtest.h>

#include <string>

#include "common/contract/model_info.h"

namespace nx::omron::hostlink {
namespace {

TEST(HostLinkModelsTest, RecordsAndHints) {
  CModelInfo info;
  ASSERT_TRUE(FillHostLinkModelInfo(0, info));
  EXPECT_EQ(std::u16string(info.GetName()), u"C20H");
  EXPECT_EQ(info.GetMaxID(), 31);
  EXPECT_EQ(info.GetMaxDevices(), 32);
  bool readOnlyDm = false;
  bool shortAr = false;
  for (UINT i = 0; i < info.GetNumHints(); ++i) {
    const std::u16string text(info.GetHint(i).GetText());
    if (text == u"DM1000-DM1998 DWord") readOnlyDm = !info.GetHint(i).IsReadWrite();
    if (text == u"AR0.02H-AR027.54H String") shortAr = true;
  }
  EXPECT_TRUE(readOnlyDm);
  EXPECT_TRUE(shortAr);
  EXPECT_FALSE(FillHostLinkModelInfo(4, info));
}

}  // namespace
}  // namespace nx::omron::hostlink
