// The clipboard blocks of computed tags: what is written reads back, and a block from
// elsewhere is read only as far as its bytes go.
#include "server/computed/computed_clipboard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "common/tables/record_fields.h"
#include "platform/files/memory_file.h"
#include "server/computed/computed_tag_group.h"
#include "server/computed/cumulative_tag.h"
#include "server/computed/derived_tag.h"
#include "server/computed/run_statistic_tag.h"

namespace nx::computed {
namespace {

// Writes computed tags and groups to clipboard blocks, reads them back and compares, then feeds
// the readers blocks assembled by hand. Int32 and Joined build the counts, kinds and byte runs of
// those blocks, and Entry supplies genuine tag records to mix in. The tests separate two outcomes
// of a tags block: an invalid kind keeps the tags before it, while damage gives none.
std::vector<BYTE> Int32(std::int32_t value) {
  CMemFile file;
  nx::tables::records::Write(&file, value);
  return file.Detach();
}

std::vector<BYTE> Joined(std::initializer_list<std::vector<BYTE>> parts) {
  std::vector<BYTE> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Holds one tag of each of three kinds, each with a field of its own to recognize after reading.
class ComputedClipboardTest : public ::testing::Test {
 protected:
  ComputedClipboardTest() {
    m_derived.SetName(u"Sum");
    m_derived.SetExpression(u"TAG(C.D.A) + 1");
    m_average.SetName(u"Mean");
    m_average.SetValueItemId(u"C.D.A");
    m_cumulative.SetName(u"Count");
    m_cumulative.SetMaximumValue(200);
  }

  // The record of one tag in a tags block, without the count.
  static std::vector<BYTE> Entry(CAdvancedTag& tag) {
    // The first 4 bytes are the count. What remains starts with the 4-byte kind, so a test can put
    // another kind between entries.
    const std::vector<BYTE> one = WriteTagsBlock({&tag});
    return std::vector<BYTE>(one.begin() + 4, one.end());
  }

  CAdvancedDerivedTag m_derived;
  CAdvancedAverageTag m_average;
  CAdvancedOracleCumulativeTag m_cumulative;
};

TEST_F(ComputedClipboardTest, TagsReadBackInOrderWithTheirKinds) {
  const std::vector<BYTE> block = WriteTagsBlock({&m_derived, &m_average, &m_cumulative});
  const TagsBlock read = ReadTagsBlock(block);
  EXPECT_EQ(read.end, TagsBlock::End::Complete);
  ASSERT_EQ(read.tags.size(), 3u);
  EXPECT_EQ(read.tags[0]->GetKind(), CAdvancedTag::kDerived);
  EXPECT_EQ(CString(read.tags[0]->GetName()), u"Sum");
  EXPECT_EQ(static_cast<CAdvancedDerivedTag&>(*read.tags[0]).GetExpression(), u"TAG(C.D.A) + 1");
  EXPECT_EQ(read.tags[1]->GetKind(), CAdvancedTag::kAverage);
  EXPECT_EQ(static_cast<CAdvancedAverageTag&>(*read.tags[1]).GetValueItemId(), u"C.D.A");
  EXPECT_EQ(static_cast<CAdvancedOracleCumulativeTag&>(*read.tags[2]).GetMaximumValue(), 200u);
  std::vector<CAdvancedTag*> again;
  for (const auto& tag : read.tags) again.push_back(tag.get());
  // Writing the tags again must give the same bytes, which also covers the fields not compared
  // above. The list only borrows its pointers; the block that was read keeps the tags.
  EXPECT_EQ(WriteTagsBlock(again), block);
}

// The count promises three, and kind 6 stands where the second entry would begin. The intact
// entries after it are not read.
TEST_F(ComputedClipboardTest, AKindThatIsNoKindEndsTheTagsKeepingThoseBefore) {
  const std::vector<BYTE> block = Joined({Int32(3), Entry(m_derived), Int32(6), Entry(m_average), Entry(m_cumulative)});
  const TagsBlock read = ReadTagsBlock(block);
  EXPECT_EQ(read.end, TagsBlock::End::BadKind);
  ASSERT_EQ(read.tags.size(), 1u);
  EXPECT_EQ(CString(read.tags[0]->GetName()), u"Sum");
}

TEST_F(ComputedClipboardTest, ADamagedTagsBlockGivesNoTags) {
  const std::vector<BYTE> two = WriteTagsBlock({&m_derived, &m_average});
  struct Case {
    const char* what;
    std::vector<BYTE> block;
  };
  // Several blocks begin with a complete derived tag, which must be dropped as well. A count of
  // 1'000'000 with one entry behind it is damage, not a short list.
  const std::vector<Case> cases = {
      {"empty", {}},
      {"short count", {1, 0}},
      {"count beyond the bytes", Joined({Int32(1'000'000), Entry(m_derived)})},
      {"negative count", Joined({Int32(-1), Entry(m_derived)})},
      {"second record cut short", std::vector<BYTE>(two.begin(), two.end() - 3)},
      {"kind cut short", Joined({Int32(2), Entry(m_derived), {1, 0}})},
      {"record of another kind", Joined({Int32(1), Int32(CAdvancedTag::kMaximum), std::vector<BYTE>(4, 0)})},
  };
  for (const Case& c : cases) {
    const TagsBlock read = ReadTagsBlock(c.block);
    EXPECT_EQ(read.end, TagsBlock::End::Damaged) << c.what;
    EXPECT_TRUE(read.tags.empty()) << c.what;
  }
}

TEST_F(ComputedClipboardTest, AGroupReadsBackWithItsTagsAndSubGroups) {
  CAdvancedTagGroup group;
  group.SetName(u"Plant");
  auto* line = new CAdvancedTagGroup();
  line->SetName(u"Line1");
  group.GetGroups().Add(line);
  // Adds a heap copy, so the fixture's own tag stays out of the group's tree.
  line->GetTags().Add(new CAdvancedDerivedTag(m_derived));
  const std::vector<BYTE> block = WriteGroupBlock(group);
  const std::unique_ptr<CAdvancedTagGroup> read = ReadGroupBlock(block);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(CString(read->GetName()), u"Plant");
  ASSERT_EQ(read->GetGroups().GetCount(), 1);
  EXPECT_EQ(WriteGroupBlock(*read), block);

  // Tries the lengths 0, 7, 14 and so on below the full size. Each prefix must give null, not a
  // partly filled group.
  for (std::size_t cut = 0; cut < block.size(); cut += 7)
    EXPECT_EQ(ReadGroupBlock(std::vector<BYTE>(block.begin(), block.begin() + cut)), nullptr) << cut;
}

}  // namespace
}  // namespace nx::computed
