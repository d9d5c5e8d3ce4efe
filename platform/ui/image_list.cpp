#include "platform/ui/image_list.h"

#include <memory>

#include "platform/sync/handle_table.h"
#include "platform/ui/resource_module.h"

namespace nx::ui {
namespace {

sync::HandleTable<ImageListSource>& ImageLists() {
  static auto* table = new sync::HandleTable<ImageListSource>();
  return *table;
}

}  // namespace

std::optional<ImageListSource> ImageListSourceOf(HIMAGELIST images) {
  std::shared_ptr<ImageListSource> source = ImageLists().Find(reinterpret_cast<std::uintptr_t>(images));
  if (!source) return std::nullopt;
  return *source;
}

}  // namespace nx::ui

BOOL CImageList::Create(UINT bitmapId, int width, int, COLORREF transparent) {
  if (m_hImageList) return FALSE;
  auto source = std::make_shared<nx::ui::ImageListSource>(
      nx::ui::ImageListSource{{AfxGetResourceHandle(), bitmapId}, width, transparent});
  m_hImageList = reinterpret_cast<HIMAGELIST>(nx::ui::ImageLists().Add(std::move(source)));
  return m_hImageList ? TRUE : FALSE;
}

BOOL CImageList::DeleteImageList() {
  if (!m_hImageList) return FALSE;
  nx::ui::ImageLists().Remove(reinterpret_cast<std::uintptr_t>(m_hImageList));
  m_hImageList = nullptr;
  return TRUE;
}
