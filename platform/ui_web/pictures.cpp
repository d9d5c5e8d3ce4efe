#include "platform/ui_web/pictures.h"

#include <mutex>
#include <vector>

#include "platform/sync/ordered_mutex.h"
#include "platform/ui/bitmap_table.h"
#include "platform/ui_web/png_image.h"

namespace nx::ui::web {
namespace {

// More than every bitmap of every module together; a page that asked for more would be
// asking for pictures no window shows.
constexpr std::size_t kMaxPictures = 4096;

bool Same(const Picture& a, const Picture& b) {
  return a.bitmap.module == b.bitmap.module && a.bitmap.id == b.bitmap.id && a.transparent == b.transparent;
}

class PictureTable {
 public:
  // Numbers start at 1.
  std::optional<std::uint32_t> NumberOf(const Picture& picture) {
    std::lock_guard lock(m_mutex);
    for (std::size_t i = 0; i < m_pictures.size(); ++i) {
      if (Same(m_pictures[i], picture)) return static_cast<std::uint32_t>(i + 1);
    }
    if (m_pictures.size() >= kMaxPictures) return std::nullopt;
    m_pictures.push_back(picture);
    return static_cast<std::uint32_t>(m_pictures.size());
  }

  std::optional<Picture> PictureOf(std::uint32_t number) const {
    std::lock_guard lock(m_mutex);
    if (number == 0 || number > m_pictures.size()) return std::nullopt;
    return m_pictures[number - 1];
  }

 private:
  mutable nx::sync::OrderedMutex m_mutex{nx::sync::LockLevel::kUiState};
  std::vector<Picture> m_pictures;
};

PictureTable& Pictures() {
  static auto* table = new PictureTable();
  return *table;
}

}  // namespace

std::string PictureAddress(const Picture& picture) {
  if (!DeclaredBitmapPixels(picture.bitmap.module, picture.bitmap.id)) return {};
  const std::optional<std::uint32_t> number = Pictures().NumberOf(picture);
  return number ? "/pictures/" + std::to_string(*number) + ".png" : std::string();
}

std::optional<std::string> PicturePng(std::uint32_t number) {
  const std::optional<Picture> picture = Pictures().PictureOf(number);
  if (!picture) return std::nullopt;
  // The module may have gone since the number was given: then the picture is gone too.
  const std::optional<BitmapPixels> bitmap = DeclaredBitmapPixels(picture->bitmap.module, picture->bitmap.id);
  if (!bitmap) return std::nullopt;
  std::vector<RgbaPixel> pixels;
  pixels.reserve(bitmap->pixels.size());
  for (const COLORREF colour : bitmap->pixels) {
    const bool left = picture->transparent && *picture->transparent == colour;
    pixels.push_back(
        {GetRValue(colour), GetGValue(colour), GetBValue(colour), static_cast<std::uint8_t>(left ? 0 : 255)});
  }
  return EncodePng(static_cast<std::uint32_t>(bitmap->size.cx), static_cast<std::uint32_t>(bitmap->size.cy), pixels);
}

}  // namespace nx::ui::web
