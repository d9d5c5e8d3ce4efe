/*
 * Looks up bitmaps that modules declare in static tables and turns their text pictures into
 * pixels. Each registrar enters itself under the module that contains its own address, and a
 * lookup searches the registrars of one module for an ID. A size query just copies the declared
 * size, while a pixel query draws the picture anew on each call and greys it last if asked.
 */
#include "platform/ui/bitmap_table.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/resources/module_key.h"
#include "platform/resources/module_registrations.h"
#include "platform/ui/gdi.h"

namespace nx::ui {
namespace {

constexpr COLORREF kFace = RGB(192, 192, 192);
constexpr COLORREF kMask = RGB(255, 0, 255);

resources::ModuleRegistrations<BitmapTableRegistrar>& Registrations() {
  static auto* registrations = new resources::ModuleRegistrations<BitmapTableRegistrar>();
  return *registrations;
}

template <typename Pick>
auto FindDeclared(HINSTANCE module, UINT id, Pick pick) -> decltype(pick(std::declval<const BitmapDeclaration&>())) {
  // An empty result means that this registrar has no answer. Within one table the first entry with
  // the ID decides, even if its own answer is empty.
  return Registrations().FindFirst(resources::KeyOfModule(module), [&](const BitmapTableRegistrar& registrar) {
    for (const BitmapDeclaration& entry : registrar.Bitmaps()) {
      if (entry.id == id) return pick(entry);
    }
    return decltype(pick(std::declval<const BitmapDeclaration&>()))();
  });
}

// Drawn pixels grey, and the background lit where a drawn pixel lies above and left of it.
void Grey(BitmapPixels& bitmap) {
  const auto width = static_cast<std::size_t>(bitmap.size.cx);
  // The drawn pixels are noted before any is recoloured, since the white and grey written below
  // would otherwise count as drawn themselves.
  std::vector<bool> drawn(bitmap.pixels.size());
  for (std::size_t i = 0; i < drawn.size(); ++i) drawn[i] = bitmap.pixels[i] != kFace && bitmap.pixels[i] != kMask;
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    const std::size_t x = i % width;
    if (drawn[i]) {
      // With a width of 4, a drawn pixel at index 1 (column 1, row 0) turns grey and lights index
      // 6 (column 2, row 1), provided that 6 is background. The column check keeps the highlight
      // from wrapping in from the previous row's end.
      bitmap.pixels[i] = RGB(128, 128, 128);
    } else if (x > 0 && i > width && drawn[i - width - 1]) {
      bitmap.pixels[i] = RGB(255, 255, 255);
    }
  }
}

BitmapPixels Draw(const BitmapDeclaration& bitmap) {
  // Negative dimensions count as 0, which gives an empty pixel vector instead of a huge
  // allocation.
  const auto width = static_cast<std::size_t>(std::max<LONG>(bitmap.size.cx, 0));
  const auto height = static_cast<std::size_t>(std::max<LONG>(bitmap.size.cy, 0));
  BitmapPixels out{bitmap.size, std::vector<COLORREF>(width * height, kFace)};
  std::size_t left = 0;
  for (const PictureRows image : bitmap.images) {
    std::size_t imageWidth = 0;
    for (std::size_t y = 0; y < std::min(height, image.size()); ++y) {
      const std::string_view row = image[y];
      imageWidth = std::max(imageWidth, row.size());
      // Rows and columns beyond the declared size are cut off, and a character without a colour
      // leaves the button face. In a 16 pixel wide bitmap, column 2 of row 1 in a second image
      // that starts at 8 lands at 1 * 16 + 8 + 2 = 26.
      for (std::size_t x = 0; x < row.size() && left + x < width; ++x) {
        if (const std::optional<COLORREF> colour = PictureColour(row[x])) out.pixels[y * width + left + x] = *colour;
      }
    }
    // The next image starts after the widest row seen in this one.
    left += imageWidth;
  }
  if (bitmap.greyed) Grey(out);
  return out;
}

}  // namespace

BitmapTableRegistrar::BitmapTableRegistrar(std::span<const BitmapDeclaration> bitmaps) : m_bitmaps(bitmaps) {
  Registrations().Add(resources::KeyOfAddress(this), this);
}

BitmapTableRegistrar::~BitmapTableRegistrar() { Registrations().Remove(this); }

std::optional<COLORREF> PictureColour(char pixel) {
  static constexpr std::array<std::pair<char, COLORREF>, 16> kColours{{
      {'.', kFace},
      {'k', RGB(0, 0, 0)},
      {'w', RGB(255, 255, 255)},
      {'g', RGB(128, 128, 128)},
      {'M', kMask},
      {'r', RGB(128, 0, 0)},
      {'R', RGB(255, 0, 0)},
      {'n', RGB(0, 128, 0)},
      {'N', RGB(0, 255, 0)},
      {'y', RGB(128, 128, 0)},
      {'Y', RGB(255, 255, 0)},
      {'b', RGB(0, 0, 128)},
      {'B', RGB(0, 0, 255)},
      {'c', RGB(0, 128, 128)},
      {'C', RGB(0, 255, 255)},
      {'m', RGB(128, 0, 128)},
  }};
  for (const auto& [character, colour] : kColours) {
    if (character == pixel) return colour;
  }
  return std::nullopt;
}

std::optional<SIZE> DeclaredBitmapSize(HINSTANCE module, UINT id) {
  return FindDeclared(module, id, [](const BitmapDeclaration& entry) { return std::optional<SIZE>(entry.size); });
}

std::optional<BitmapPixels> DeclaredBitmapPixels(HINSTANCE module, UINT id) {
  return FindDeclared(module, id, [](const BitmapDeclaration& entry) {
    // A bitmap declared without images has a size but no pixels, so it gives nothing here rather
    // than a blank face.
    return entry.images.empty() ? std::optional<BitmapPixels>() : std::optional<BitmapPixels>(Draw(entry));
  });
}

}  // namespace nx::ui
