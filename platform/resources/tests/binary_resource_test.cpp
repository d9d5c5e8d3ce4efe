#include "platform/resources/binary_resource.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/resources/tests/probe_exports.h"
#include "platform/resources/tests/probe_module.h"

namespace {

using nx::resources::BinaryResource;
using nx::resources::FindBinaryResource;

constexpr std::uint8_t kTable[] = {1, 2, 3};
constexpr BinaryResource kProgramResources[] = {{u"RCDATA", 7, kTable}, {u"EXE", 113, {}}};
const nx::resources::BinaryResourceRegistrar kProgramTable{kProgramResources};

std::vector<std::uint8_t> Bytes(std::optional<std::span<const std::uint8_t>> found) {
  return found ? std::vector<std::uint8_t>(found->begin(), found->end()) : std::vector<std::uint8_t>{0xEE};
}

using BinaryResourceTest = ProbeModuleTest;

TEST_F(BinaryResourceTest, EachModuleServesItsOwnResourcesByTypeAndId) {
  EXPECT_EQ(Bytes(FindBinaryResource(probe_, u"EXE", kProbeImageId)),
            (std::vector<std::uint8_t>{0x02, 0x10, 0x00, 0xFF}));
  EXPECT_EQ(Bytes(FindBinaryResource(probe_, u"exe", kProbeImageId)),
            (std::vector<std::uint8_t>{0x02, 0x10, 0x00, 0xFF}))
      << "types compare without case";
  EXPECT_FALSE(FindBinaryResource(probe_, u"RCDATA", kProbeImageId)) << "another type";
  EXPECT_FALSE(FindBinaryResource(probe_, u"EXE", 114));
  EXPECT_EQ(Bytes(FindBinaryResource(nullptr, u"RCDATA", 7)), (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_FALSE(FindBinaryResource(nullptr, u"RCDATA", kProbeImageId));
  const auto empty = FindBinaryResource(nullptr, u"EXE", 113);
  ASSERT_TRUE(empty) << "the program's own, not the probe's";
  EXPECT_TRUE(empty->empty());
}

}  // namespace
