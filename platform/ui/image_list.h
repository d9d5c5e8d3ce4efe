// Image lists: the small pictures a list view shows beside its items, cut from one bitmap of
// the resource module. Nothing is drawn here, so an image list is the bitmap it was made from,
// the width of each image and the colour that counts as transparent.
#pragma once

#include <optional>

#include "platform/ui/gdi.h"
#include "platform/ui/list_view_messages.h"
#include "platform/win/types.h"

namespace nx::ui {

struct ImageListSource {
  BitmapSource bitmap;
  int imageWidth;
  COLORREF transparent;
};

// What an image list was made from; nothing for an unknown or destroyed handle.
std::optional<ImageListSource> ImageListSourceOf(HIMAGELIST images);

}  // namespace nx::ui

class CImageList {
 public:
  CImageList() = default;
  ~CImageList() { DeleteImageList(); }
  CImageList(const CImageList&) = delete;
  CImageList& operator=(const CImageList&) = delete;

  HIMAGELIST m_hImageList = nullptr;
  HIMAGELIST GetSafeHandle() const { return m_hImageList; }
  operator HIMAGELIST() const { return m_hImageList; }

  // Images `width` pixels wide from the bitmap of the current resource module, `transparent`
  // the colour left out of them; `grow` is how many images the list makes room for at a
  // time. FALSE when the list exists already.
  BOOL Create(UINT bitmapId, int width, int grow, COLORREF transparent);
  BOOL DeleteImageList();
};
