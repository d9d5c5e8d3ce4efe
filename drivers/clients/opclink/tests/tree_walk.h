// What the page tests read off a browser's tree: the texts of an item's children, the child
// with a text, and that child expanded by a click on its button.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/mfc/cstring.h"
#include "platform/ui/bitmap_table.h"
#include "platform/ui/image_list.h"
#include "platform/ui/tree_ctrl.h"
#include "platform/ui/tree_view_messages.h"
#include "platform/ui/user_input.h"

namespace nx::opclink::pages::testing {

inline std::string Narrow(const CString& text) {
  const std::u16string_view view(text, static_cast<std::size_t>(text.GetLength()));
  return std::string(view.begin(), view.end());
}

// The texts of the item's children (the roots for TVI_ROOT).
inline std::vector<std::string> Children(CTreeCtrl& tree, HTREEITEM item) {
  std::vector<std::string> texts;
  for (HTREEITEM child = item == TVI_ROOT ? tree.GetRootItem() : tree.GetChildItem(item); child != nullptr;
       child = tree.GetNextSiblingItem(child)) {
    texts.push_back(Narrow(tree.GetItemText(child)));
  }
  return texts;
}

inline HTREEITEM Find(CTreeCtrl& tree, HTREEITEM parent, const std::string& text) {
  for (HTREEITEM child = parent == TVI_ROOT ? tree.GetRootItem() : tree.GetChildItem(parent); child != nullptr;
       child = tree.GetNextSiblingItem(child)) {
    if (Narrow(tree.GetItemText(child)) == text) return child;
  }
  ADD_FAILURE() << "no item " << text;
  return nullptr;
}

inline HTREEITEM Expand(CTreeCtrl& tree, HTREEITEM parent, const std::string& text) {
  HTREEITEM item = Find(tree, parent, text);
  EXPECT_TRUE(nx::ui::user::ClickTreeButton(tree.GetSafeHwnd(), item)) << text;
  return item;
}

// The image the tree shows beside the item.
inline int ImageOf(CTreeCtrl& tree, HTREEITEM item) {
  TVITEMW read{};
  read.mask = TVIF_HANDLE | TVIF_IMAGE;
  read.hItem = item;
  EXPECT_TRUE(tree.GetItem(&read));
  return read.iImage;
}

// The tree's images: from bitmap `bitmap` of the module, `count` of them, drawn.
inline void ExpectImages(CTreeCtrl& tree, UINT bitmap, int count) {
  const auto images = nx::ui::ImageListSourceOf(
      reinterpret_cast<HIMAGELIST>(tree.SendMessage(TVM_GETIMAGELIST, static_cast<WPARAM>(TVSIL_NORMAL))));
  ASSERT_TRUE(images.has_value());
  EXPECT_EQ(images->ImageCount(), count);
  ASSERT_FALSE(images->bitmaps.empty());
  EXPECT_EQ(images->bitmaps[0].bitmap.id, bitmap);
  EXPECT_EQ(images->bitmaps[0].transparent, RGB(255, 0, 255));
  const auto pixels = nx::ui::DeclaredBitmapPixels(images->bitmaps[0].bitmap.module, bitmap);
  ASSERT_TRUE(pixels.has_value());
  EXPECT_EQ(pixels->size.cx, 16 * count);
  EXPECT_EQ(pixels->size.cy, 16);
}

}  // namespace nx::opclink::pages::testing
