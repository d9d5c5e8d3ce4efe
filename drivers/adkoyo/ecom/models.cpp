#include "drivers/adkoyo/ecom/models.h"

#include <algorithm>

namespace nx::ecom {
namespace {

constexpr OctalRange R(std::uint16_t low, std::uint16_t high) { return {low, high, false}; }
constexpr OctalRange B(std::uint16_t low, std::uint16_t high) { return {low, high, true}; }

// Per model: X and Y, C, S, SP (one or two ranges), T, CT, GX and GY (none on some models).
struct BitAreaTable {
  OctalRange xy;  // the same for X and Y
  OctalRange c, s;
  std::array<OctalRange, 2> sp;
  std::size_t spCount;
  OctalRange t, ct;
  std::optional<OctalRange> gx, gy;
};

const std::array<BitAreaTable, kModelCount> kBitAreas{{
    {R(0, 0377), R(0, 0777), R(0, 0377), {R(0, 0777)}, 1, R(0, 0177), R(0, 0177), std::nullopt, std::nullopt},
    {R(0, 0777), R(0, 01777), R(0, 01777), {R(0, 0777)}, 1, R(0, 0377), R(0, 0177), R(0, 03777), R(0, 03777)},
    {R(0, 0477),
     R(0, 0377),
     R(0, 0777),
     {R(0, 0137), R(0540, 0617)},
     2,
     R(0, 0177),
     R(0, 0177),
     std::nullopt,
     std::nullopt},
    {R(0, 0777), R(0, 01777), R(0, 01777), {R(0, 0777)}, 1, R(0, 0377), R(0, 0177), std::nullopt, std::nullopt},
    {R(0, 01777), R(0, 03777), R(0, 01777), {R(0, 0777)}, 1, R(0, 0377), R(0, 0377), R(0, 03777), R(0, 03777)},
    {R(0, 0477),
     R(0, 0737),
     R(0, 0577),
     {R(0, 0137), R(0320, 0617)},
     2,
     R(0, 0177),
     R(0, 0177),
     R(0, 0737),
     std::nullopt},
    {R(0, 0477),
     R(0, 01777),
     R(0, 01777),
     {R(0, 0137), R(0320, 0717)},
     2,
     R(0, 0377),
     R(0, 0177),
     R(0, 01777),
     std::nullopt},
    {R(0, 01777),
     R(0, 03777),
     R(0, 01777),
     {R(0, 0137), R(0320, 0717)},
     2,
     R(0, 0377),
     R(0, 0377),
     R(0, 03777),
     R(0, 03777)},
}};

const OctalRange kDl05[] = {R(0, 0177),        R(01000, 01177),   B(01200, 07377),   B(07400, 07577),
                            R(07600, 07777),   R(040400, 040417), R(040500, 040517), R(040600, 040637),
                            R(041000, 041017), R(041100, 041107), R(041140, 041147), R(041200, 041237)};
const OctalRange kDl06[] = {
    R(0, 0377),        B(0400, 0677),     R(0700, 0777),     R(01000, 01177),   B(01200, 07377),   B(07400, 07577),
    R(07600, 07777),   B(010000, 017777), R(036000, 037777), R(040000, 040177), R(040200, 040377), R(040400, 040437),
    R(040500, 040537), R(040600, 040677), R(041000, 041077), R(041100, 041117), R(041140, 041147), R(041200, 041237)};
const OctalRange kDl240[] = {R(0, 0177),        R(01000, 01177),   B(02000, 03777),   B(04000, 04377),
                             R(07620, 07737),   R(07746, 07777),   R(040400, 040423), R(040500, 040523),
                             R(040600, 040617), R(041000, 041037), R(041100, 041107), R(041140, 041147),
                             R(041200, 041205), R(041226, 041230)};
const OctalRange kDl250[] = {R(0, 0377),        R(01000, 01177),   B(01400, 07377),   R(07400, 07777),
                             B(010000, 017777), R(037000, 037777), R(040400, 040437), R(040500, 040537),
                             R(040600, 040677), R(041000, 041077), R(041100, 041117), R(041140, 041147),
                             R(041200, 041237)};
const OctalRange kDl260[] = {R(0, 0377),        B(0400, 0777),     R(01000, 01377),   B(01400, 07577),
                             R(07600, 07777),   B(010000, 035777), R(036000, 037777), R(040000, 040177),
                             R(040200, 040377), R(040400, 040477), R(040500, 040577), R(040600, 040777),
                             R(041000, 041077), R(041100, 041117), R(041140, 041157), R(041200, 041237)};
const OctalRange kDl430[] = {R(0, 0177),        R(01000, 01177),   B(01400, 07377),   R(07400, 07777),
                             R(040000, 040037), R(040400, 040423), R(040500, 040523), R(040600, 040635),
                             R(041000, 041027), R(041040, 041147), R(041200, 041205), R(041215, 041230)};
const OctalRange kDl440[] = {R(0, 0377),        R(0700, 0737),     R(01000, 01177),   B(01400, 07377),
                             R(07400, 07777),   B(010000, 017777), R(040000, 040077), R(040400, 040423),
                             R(040500, 040523), R(040600, 040677), R(041000, 041147), R(041200, 041205),
                             R(041215, 041234)};
// The DL-450's 41040-41157 overlaps the regions on either side; a value in the overlap belongs to
// the first region that holds it.
const OctalRange kDl450[] = {R(0, 0377),        B(0400, 0677),     R(0700, 0737),     R(01000, 01377),
                             B(01400, 07377),   R(07400, 07777),   B(010000, 037777), R(040000, 040177),
                             R(040200, 040377), R(040400, 040477), R(040500, 040577), R(040600, 040777),
                             R(041000, 041077), R(041040, 041157), R(041100, 041117), R(041200, 041237)};

const std::array<std::span<const OctalRange>, kModelCount> kRegions{kDl05,  kDl06,  kDl240, kDl250,
                                                                    kDl260, kDl430, kDl440, kDl450};

}  // namespace

int ModelIndex(std::u16string_view name) {
  const auto found = std::find(kModelNames.begin(), kModelNames.end(), name);
  return found == kModelNames.end() ? -1 : static_cast<int>(found - kModelNames.begin());
}

std::span<const OctalRange> BitAreaRanges(int model, BitArea area) {
  if (model < 0 || model >= kModelCount) return {};
  const BitAreaTable& t = kBitAreas[static_cast<std::size_t>(model)];
  switch (area) {
    case BitArea::X:
    case BitArea::Y:
      return {&t.xy, 1};
    case BitArea::C:
      return {&t.c, 1};
    case BitArea::S:
      return {&t.s, 1};
    case BitArea::SP:
      return {t.sp.data(), t.spCount};
    case BitArea::T:
      return {&t.t, 1};
    case BitArea::CT:
      return {&t.ct, 1};
    case BitArea::GX:
      return t.gx ? std::span<const OctalRange>(&*t.gx, 1) : std::span<const OctalRange>{};
    case BitArea::GY:
      return t.gy ? std::span<const OctalRange>(&*t.gy, 1) : std::span<const OctalRange>{};
  }
  return {};
}

std::span<const OctalRange> VMemoryRegions(int model) {
  if (model < 0 || model >= kModelCount) return {};
  return kRegions[static_cast<std::size_t>(model)];
}

}  // namespace nx::ecom
