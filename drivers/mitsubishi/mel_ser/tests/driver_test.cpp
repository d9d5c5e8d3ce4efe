// The module as the server loads it: its information block, the renaming of an older project's
// model name, the device ID check and the model index.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/driver_info_block.h"
#include "drivers/test_host/test_registry.h"
#include "platform/resources/library.h"

namespace nx::mitsubishi {
namespace {

using GetNewModelName = const WCHAR* (*)(const WCHAR*);

class MelSerialDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host_ = std::make_unique<driver_test::DriverHost>(DRIVER_MODULE);
    ASSERT_TRUE(host_->Start());
  }

  // Declared before the host so that it is destroyed after it: the registry is still there while
  // the host shuts down.
  driver_test::TestRegistry registry_;
  std::unique_ptr<driver_test::DriverHost> host_;
};

TEST_F(MelSerialDriverTest, InformationBlock) {
  const driver_test::DriverInfoBlock info(host_->Entry());
  ASSERT_TRUE(info.Filled());
  EXPECT_EQ(info.Text(4), u"Mitsubishi Serial");
  EXPECT_EQ(info.Text(604), u"Mitsubishi");
  // Pairs of a byte offset in the block and the 32-bit value expected there. The field at 576 is
  // checked apart because it is read as 16 bits.
  const std::pair<std::size_t, std::uint32_t> dwords[] = {
      {520, 2}, {524, 100},  {528, 2},    {532, 1},    {536, 19200}, {544, 0},    {548, 4},
      {552, 1}, {556, 3231}, {568, 5105}, {572, 5205}, {588, 5106},  {592, 5206}, {600, 20},
  };
  for (const auto& [at, value] : dwords) EXPECT_EQ(info.U32(at), value) << "offset " << at;
  EXPECT_EQ(info.U16(576), 2u);
  // The mask picks the seven bits named in the message; the rest of the flags are not compared.
  EXPECT_EQ(info.U32(596) & 0x82199u, 0x82109u) << "bits 4 and 7 clear, 0, 3, 8, 13 and 19 set";
}

TEST_F(MelSerialDriverTest, ModelsIdsAndTheOldModelName) {
  // Model names match regardless of case, and an unknown one gives -1.
  EXPECT_EQ(host_->Entry().GetModelIndex(u"q series"), 1);
  EXPECT_EQ(host_->Entry().GetModelIndex(u"FX Series"), -1);
  auto rename = reinterpret_cast<GetNewModelName>(GetProcAddress(host_->Module(), "fn_GetNewModelName"));
  // Calling a missing export would crash the test program, so the test stops here if the lookup
  // fails.
  ASSERT_NE(rename, nullptr);
  EXPECT_EQ(std::u16string(rename(u"Mitsubishi A Series")), u"A Series");
  const WCHAR* same = u"Q Series";
  // Compares pointers, not characters: a name that needs no renaming comes back as the caller's
  // own string.
  EXPECT_EQ(rename(same), same);
  // The valid IDs end at 31, so the rows take both ends of the range and the first number beyond
  // it.
  for (const auto& [id, valid] : {std::pair{u"32", 0}, std::pair{u"0", 1}, std::pair{u"31", 1}}) {
    CString text(id);
    EXPECT_EQ(host_->Entry().IsDeviceIDValid(nullptr, u"Q Series", text, nullptr) != 0, valid != 0) << "ID 32 0 31";
  }
}

}  // namespace
}  // namespace nx::mitsubishi
