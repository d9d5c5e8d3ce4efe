// The bounded list: eviction of the oldest element, reuse of given-back nodes, clean-up.
#include "server/ui/controls/recycle_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace nx::controls {
namespace {

class NumberList : public CRecycleList<int> {
 public:
  explicit NumberList(std::size_t capacity) : CRecycleList(capacity) {}
  ~NumberList() override { RemoveAll(); }
  std::vector<int> released;

  std::vector<int> OldestFirst() const {
    std::vector<int> values;
    Node* node = GetOldest();
    for (std::size_t i = 0; i < GetCount(); ++i, node = node->next) values.push_back(*node->element);
    return values;
  }

 protected:
  void ReleaseElement(int* element) override {
    released.push_back(*element);
    delete element;
  }
};

TEST(RecycleListTest, AFullListReleasesItsOldestElementFirst) {
  NumberList list(3);
  for (int value = 1; value <= 5; ++value) list.AddTail(list.NewNode(new int(value)));
  EXPECT_EQ(list.GetCount(), 3u);
  EXPECT_EQ(list.OldestFirst(), (std::vector<int>{3, 4, 5}));
  EXPECT_EQ(list.released, (std::vector<int>{1, 2}));
  EXPECT_EQ(*list.GetNewest()->element, 5);
}

TEST(RecycleListTest, AGivenBackNodeIsReusedWithItsElement) {
  NumberList list(2);
  list.AddTail(list.NewNode(new int(1)));
  list.AddTail(list.NewNode(new int(2)));
  auto* newest = list.RemoveNewest();
  ASSERT_NE(newest, nullptr);
  EXPECT_EQ(*newest->element, 2);
  EXPECT_EQ(list.OldestFirst(), (std::vector<int>{1}));
  list.FreeNode(newest);
  auto* reused = list.NewNode(nullptr);
  EXPECT_EQ(reused, newest);
  EXPECT_EQ(*reused->element, 2);  // kept for reuse
  *reused->element = 7;
  list.AddTail(reused);
  EXPECT_EQ(list.OldestFirst(), (std::vector<int>{1, 7}));
  EXPECT_TRUE(list.released.empty());
}

TEST(RecycleListTest, RemoveAllReleasesListedAndFreeElements) {
  NumberList list(4);
  list.AddTail(list.NewNode(new int(1)));
  list.AddTail(list.NewNode(new int(2)));
  list.FreeNode(list.NewNode(new int(3)));
  list.RemoveAll();
  EXPECT_EQ(list.GetCount(), 0u);
  EXPECT_EQ(list.GetNewest(), nullptr);
  std::vector<int> released = list.released;
  std::sort(released.begin(), released.end());
  EXPECT_EQ(released, (std::vector<int>{1, 2, 3}));

  NumberList none(0);  // takes nothing
  none.AddTail(none.NewNode(new int(9)));
  EXPECT_EQ(none.GetCount(), 0u);
}

}  // namespace
}  // namespace nx::controls
