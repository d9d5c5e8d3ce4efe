// A PNG file of RGBA pixels, as the page's pictures are served: one uncompressed ("stored")
// deflate stream, which every PNG reader takes, so no compressor is needed for the small
// pictures of tool bars and buttons.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace nx::ui::web {

struct RgbaPixel {
  std::uint8_t red, green, blue, alpha;
};

// `pixels` row by row from the top, `width` * `height` of them.
std::string EncodePng(std::uint32_t width, std::uint32_t height, std::span<const RgbaPixel> pixels);

}  // namespace nx::ui::web
