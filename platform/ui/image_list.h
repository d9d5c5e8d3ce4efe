// Image lists: the small pictures list and tree views show beside their items, cut from
// bitmaps of the resource modules. Nothing is drawn here, so an image list is the size of its
// images and the bitmaps it was given, each with the place of its first image in the list and
// the colour that counts as transparent in it. A bitmap gives as many images as its width
// holds (its size comes from the module's bitmap table, bitmap_table.h).
#pragma once

#include <optional>
#include <vector>

#include "platform/ui/gdi.h"
#include "platform/ui/list_view_messages.h"
#include "platform/win/types.h"

namespace nx::ui {

struct ImageListBitmap {
  BitmapSource bitmap;
  int firstImage;  // the index in the list of its leftmost image
  int imageCount;  // 0 for a bitmap of unknown size
  COLORREF transparent;
};

struct ImageListSource {
  SIZE imageSize;
  UINT flags;                            // ILC_
  std::vector<ImageListBitmap> bitmaps;  // in the order they were added

  int ImageCount() const { return bitmaps.empty() ? 0 : bitmaps.back().firstImage + bitmaps.back().imageCount; }
};

// What an image list was made from; nothing for an unknown or destroyed handle.
std::optional<ImageListSource> ImageListSourceOf(HIMAGELIST images);

// Where image `image` of a list is: the bitmap that holds it and its column in that bitmap,
// counted from the left. Nothing for an index outside the list.
struct ImagePlace {
  ImageListBitmap bitmap;
  int column;
};
std::optional<ImagePlace> FindImage(const ImageListSource& images, int image);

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

  // An empty list of images `width` by `height` pixels; `flags` are ILC_ values, `initial`
  // and `grow` how many images it makes room for at first and then at a time. FALSE when the
  // list exists already or a size is not positive.
  BOOL Create(int width, int height, UINT flags, int initial, int grow);
  // Images `width` pixels wide, as high as the bitmap, from the bitmap of the current resource
  // module, `transparent` the colour left out of them. A bitmap the module does not declare
  // still makes the list, with no images counted. FALSE when the list exists already.
  BOOL Create(UINT bitmapId, int width, int grow, COLORREF transparent);
  // Adds the images of `bitmap` with `transparent` left out of them; the index of the first,
  // or -1 when there is no list or the bitmap (unknown, or of unknown size) holds no image.
  int Add(CBitmap* bitmap, COLORREF transparent);
  int GetImageCount() const;
  BOOL DeleteImageList();

 private:
  BOOL Make(SIZE imageSize, UINT flags);
  int Append(const nx::ui::BitmapSource& bitmap, COLORREF transparent);
};
