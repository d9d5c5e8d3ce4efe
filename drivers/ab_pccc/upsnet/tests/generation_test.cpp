// Tag generation through the module: a new Bulletin 1609 device gets a tag of every row of the
// object table, a Generic one an empty set; a device loaded with its settings is left as it is
// until its model changes; and the server's own request generates again.
#include <gtest/gtest.h>

#include <span>

#include "common/xml/xml_file.h"
#include "drivers/ab_pccc/upsnet/object_table.h"
#include "drivers/ab_pccc/upsnet/tests/ups_host.h"

namespace nx::upsnet::testing {
namespace {

using nx::driver_test::GeneratedTags;

class UpsGenerationTest : public UpsHostTest {
 protected:
  void SetUp() override { StartHost(); }
  std::size_t Generations() const { return channel_->generatedTags.Count(); }
  GeneratedTags LastGeneration() const { return channel_->generatedTags.Events().back(); }
};

TEST_F(UpsGenerationTest, NewDevicesGetTheirModelsTagsAndLoadedOnesWaitForAModelChange) {
  FakeDevice& ups = channel_->AddDevice(u"Ups", u"Bulletin 1609 UPS", 1);
  ups.SetStringId(u"10.0.0.5");
  ASSERT_TRUE(Until([&] { return Generations() == 1; }));
  EXPECT_EQ(LastGeneration().device, &ups);
  EXPECT_FALSE(LastGeneration().failed);
  EXPECT_EQ(LastGeneration().addresses.size(), UpsObjectTable().size());
  EXPECT_EQ(LastGeneration().addresses.front(), u"1.3.6.1.2.1.5.13.0:0") << "the first row by name: icmpInAddrMaskReps";

  FakeDevice& generic = channel_->AddDevice(u"Other", u"Generic", 2);
  ASSERT_TRUE(Until([&] { return Generations() == 2; }));
  EXPECT_EQ(LastGeneration().device, &generic);
  EXPECT_TRUE(LastGeneration().addresses.empty());

  FakeDevice& loaded = channel_->AddDevice(u"Loaded", u"Bulletin 1609 UPS", 3);
  LoadSettings(loaded, u"");
  Until([] { return false; }, std::chrono::milliseconds(300));
  EXPECT_EQ(Generations(), 2u) << "a loaded device keeps the tags it has";
  host_->Entry().AutoGenerateTagDatabase(channel_, &loaded);
  ASSERT_TRUE(Until([&] { return Generations() == 3; }));
  EXPECT_EQ(LastGeneration().device, &loaded);
}

}  // namespace
}  // namespace nx::upsnet::testing
