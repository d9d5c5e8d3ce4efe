#include "platform/ui/image_list.h"

#include <memory>
#include <mutex>

#include "platform/sync/handle_table.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/ui/resource_module.h"

namespace nx::ui {
namespace {

// A list grows from the UI thread while a renderer may read it from another.
struct ImageListRecord {
  nx::sync::OrderedMutex lock{nx::sync::LockLevel::kUiState};
  ImageListSource source;
};

sync::HandleTable<ImageListRecord>& ImageLists() {
  static auto* table = new sync::HandleTable<ImageListRecord>();
  return *table;
}

std::shared_ptr<ImageListRecord> Find(HIMAGELIST images) {
  return ImageLists().Find(reinterpret_cast<std::uintptr_t>(images));
}

}  // namespace

std::optional<ImageListSource> ImageListSourceOf(HIMAGELIST images) {
  std::shared_ptr<ImageListRecord> record = Find(images);
  if (!record) return std::nullopt;
  std::lock_guard lock(record->lock);
  return record->source;
}

std::optional<ImagePlace> FindImage(const ImageListSource& images, int image) {
  for (const ImageListBitmap& bitmap : images.bitmaps) {
    if (image >= bitmap.firstImage && image < bitmap.firstImage + bitmap.imageCount) {
      return ImagePlace{bitmap, image - bitmap.firstImage};
    }
  }
  return std::nullopt;
}

}  // namespace nx::ui

BOOL CImageList::Make(SIZE imageSize, UINT flags) {
  if (m_hImageList) return FALSE;
  auto record = std::make_shared<nx::ui::ImageListRecord>();
  record->source = {imageSize, flags, {}};
  m_hImageList = reinterpret_cast<HIMAGELIST>(nx::ui::ImageLists().Add(std::move(record)));
  return m_hImageList ? TRUE : FALSE;
}

int CImageList::Append(const nx::ui::BitmapSource& bitmap, COLORREF transparent) {
  std::shared_ptr<nx::ui::ImageListRecord> record = nx::ui::Find(m_hImageList);
  if (!record) return -1;
  std::lock_guard lock(record->lock);
  nx::ui::ImageListSource& source = record->source;
  const int first = source.ImageCount();
  source.bitmaps.push_back({bitmap, first, static_cast<int>(bitmap.size.cx / source.imageSize.cx), transparent});
  return first;
}

BOOL CImageList::Create(int width, int height, UINT flags, int, int) {
  if (width <= 0 || height <= 0) return FALSE;
  return Make({width, height}, flags);
}

BOOL CImageList::Create(UINT bitmapId, int width, int, COLORREF transparent) {
  if (width <= 0) return FALSE;
  const HBITMAP loaded = LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCEW(bitmapId));
  const std::optional<nx::ui::BitmapSource> bitmap = nx::ui::BitmapSourceOf(loaded);
  ::DeleteObject(reinterpret_cast<HGDIOBJ>(loaded));
  if (!bitmap || !Make({width, bitmap->size.cy}, ILC_COLOR | ILC_MASK)) return FALSE;
  Append(*bitmap, transparent);
  return TRUE;
}

int CImageList::Add(CBitmap* bitmap, COLORREF transparent) {
  const std::optional<nx::ui::ImageListSource> source = nx::ui::ImageListSourceOf(m_hImageList);
  if (!source || !bitmap) return -1;
  const std::optional<nx::ui::BitmapSource> added = nx::ui::BitmapSourceOf(*bitmap);
  if (!added || added->size.cx < source->imageSize.cx) return -1;
  return Append(*added, transparent);
}

int CImageList::GetImageCount() const {
  const std::optional<nx::ui::ImageListSource> source = nx::ui::ImageListSourceOf(m_hImageList);
  return source ? source->ImageCount() : 0;
}

BOOL CImageList::DeleteImageList() {
  if (!m_hImageList) return FALSE;
  nx::ui::ImageLists().Remove(reinterpret_cast<std::uintptr_t>(m_hImageList));
  m_hImageList = nullptr;
  return TRUE;
}
