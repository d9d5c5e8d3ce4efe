// The item browser's nodes as drag data: the block the source offers, read back by a drop
// target of a real window after a drag, and blocks that end early or name no node.
#include "plugins/tablogger/ui/local_drag_data.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/ui/drag_drop.h"
#include "platform/ui/tests/test_windows.h"
#include "plugins/tablogger/ui/browse_node.h"
#include "plugins/tablogger/ui/clipboard_format.h"

namespace nx::tablogger {
namespace {

// Lays the keys back to back as raw bytes, followed by extraBytes of filler. No ending zero key is
// added: a caller that wants one lists it, so Block({key, 7}) has no end.
std::vector<BYTE> Block(std::initializer_list<BrowseNodeKey> keys, size_t extraBytes = 0) {
  // The filler is nonzero so that bytes left after the keys cannot pass for the zero key that ends
  // a list.
  std::vector<BYTE> block(keys.size() * sizeof(BrowseNodeKey) + extraBytes, 0xAB);
  size_t at = 0;
  for (const BrowseNodeKey key : keys) {
    std::memcpy(block.data() + at, &key, sizeof(key));
    at += sizeof(key);
  }
  return block;
}

// Keeps the nodes a drop resolves.
class NodeDropTarget final : public COleDropTarget {
 public:
  // The registry is held by reference and must outlive the target.
  explicit NodeDropTarget(const CBrowseNodeRegistry& registry) : m_registry(registry) {}
  DROPEFFECT OnDragEnter(CWnd*, COleDataObject* data, DWORD, CPoint) override { return Effect(data); }
  DROPEFFECT OnDragOver(CWnd*, COleDataObject* data, DWORD, CPoint) override { return Effect(data); }
  BOOL OnDrop(CWnd*, COleDataObject* data, DROPEFFECT, CPoint) override {
    HGLOBAL memory = data->GetGlobalData(g_cfTabloggerLocalData);
    if (memory == nullptr) return FALSE;
    const auto keys = ReadLocalDragData(memory);
    // The handle is the caller's to free. It is released after the keys are read but before they
    // are checked, so a rejected block does not leak it.
    GlobalFree(memory);
    if (!keys) return FALSE;
    dropped = ResolveDraggedNodes(m_registry, *keys);
    return TRUE;
  }
  // The registry owns these nodes; a pointer dangles once its node is removed.
  std::vector<CBrowseNode*> dropped;

 private:
  // Only a copy is ever offered, which is why a drag that allows copy or move ends as
  // DROPEFFECT_COPY.
  static DROPEFFECT Effect(COleDataObject* data) {
    return data->IsDataAvailable(g_cfTabloggerLocalData) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
  }
  const CBrowseNodeRegistry& m_registry;
};

TEST(LocalDragDataTest, ADropTargetGetsTheDraggedNodesThatStillExist) {
  CBrowseNodeRegistry registry;
  const BrowseNodeKey first =
      registry.Add(std::make_unique<CBrowseNode>(u"Tag1", CBrowseNode::kItem, u"Ch.Dev.Tag1\n5"));
  const BrowseNodeKey gone =
      registry.Add(std::make_unique<CBrowseNode>(u"Tag2", CBrowseNode::kItem, u"Ch.Dev.Tag2\n3"));
  const BrowseNodeKey branch = registry.Add(std::make_unique<CBrowseNode>(u"Dev", CBrowseNode::kBranch, u"Ch\\Dev"));
  // The text after the newline became the data type: "Ch.Dev.Tag1\n5" gives the id "Ch.Dev.Tag1"
  // and type 5. The branch's text has no newline and so no type.
  EXPECT_EQ(registry.Find(first)->m_itemId, u"Ch.Dev.Tag1");
  EXPECT_EQ(registry.Find(first)->m_dataType, 5);
  EXPECT_FALSE(registry.Find(branch)->HasDataType());

  nx::ui::testing::RecordingWindow window;
  NodeDropTarget target(registry);
  ASSERT_TRUE(target.Register(&window));
  COleDataSource source;
  const BrowseNodeKey dragged[] = {first, gone, branch};
  source.CacheGlobalData(g_cfTabloggerLocalData, MakeLocalDragData(dragged));
  // Removed only after the block was built, so the block still carries three keys and the drop has
  // to skip the stale one.
  ASSERT_TRUE(registry.Remove(gone));
  // The script must exist before DoDragDrop, which does not return until the drag ends.
  nx::ui::ScriptedDrags drags{{nx::ui::DragStep::Move(window.m_hWnd, CPoint(20, 20)), nx::ui::DragStep::Drop()}};
  EXPECT_EQ(source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE), DROPEFFECT_COPY);
  EXPECT_EQ(target.dropped, (std::vector<CBrowseNode*>{registry.Find(first), registry.Find(branch)}));
}

TEST(LocalDragDataTest, BlocksAreReadOnlyUpToTheirEndedKeysWithinTheirSize) {
  // The mask cuts the constant to the key's width; an unsigned 4-byte key would keep 0x90ABCDEF.
  const BrowseNodeKey key = 0x1234567890ABCDEFull & static_cast<BrowseNodeKey>(-1);
  struct Case {
    const char* what;
    std::vector<BYTE> block;
    // nullopt means the block is rejected; an empty vector is a valid list without keys.
    std::optional<std::vector<BrowseNodeKey>> keys;
  };
  const Case cases[] = {
      {"no key at all", {}, std::nullopt},
      {"the end only", Block({0}), std::vector<BrowseNodeKey>{}},
      {"two keys and the end", Block({key, 7, 0}), std::vector<BrowseNodeKey>{key, 7}},
      {"bytes after the end", Block({key, 0}, 3), std::vector<BrowseNodeKey>{key}},
      {"no end", Block({key, 7}), std::nullopt},
      {"a part of the end", Block({key}, sizeof(BrowseNodeKey) - 1), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ReadLocalDragData(c.block), c.keys);
  }
  const BrowseNodeKey listed[] = {key, 0, 9};
  EXPECT_EQ(WriteLocalDragData(listed), Block({key, 0})) << "a zero key ends the list";
  EXPECT_EQ(ReadLocalDragData(HGLOBAL(nullptr)), std::nullopt);
}

}  // namespace
}  // namespace nx::tablogger
