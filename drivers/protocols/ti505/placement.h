// Where an address of a 505 controller lies: its memory area's request codes, its page and
// the page's id, the absolute address the requests carry, and the elements a read block
// holds. Areas are numbered as the serial driver's memory types.
#pragma once

#include <cstdint>

namespace nx::ti505 {

enum class Area : std::uint8_t { V, K, STW, WX, WY, DCP, DCC, DSC, DSP, DTB, TCC, TCP, X, Y, C };
inline constexpr int kAreaCount = 15;

enum class Framing : std::uint8_t { Nitp, TransparentByte };

struct AreaCodes {
  std::uint8_t readCode;
  std::uint8_t writeCode;  // 0: the area is not written
  std::uint8_t family;     // areas read in one request share a family
  std::uint8_t elementBytes;
  std::uint8_t subOffset;  // of the area's value within its element (drums and timers)
};
const AreaCodes& CodesOf(Area area);

enum class PageKind : std::uint8_t {
  Word,      // 1024-word pages with the extended id 0x7800 + page
  Discrete,  // 1024 (C: 512) points a page with the extended id 0x7000 + page
  Drum,      // 127 drums a page, the page number as its id, absolute n + 32768 beyond page 0
  Flat,      // one page (timers)
};

struct Placement {
  std::uint32_t page = 0;      // 0: the normal address range
  std::uint16_t pageId = 0;    // of an extended page; 0 in page 0
  std::uint16_t absolute = 0;  // the address the request carries
  bool Extended() const { return page > 0; }
};

PageKind PageKindOf(Area area);
std::uint32_t PageSize(Area area);

// The placement of element `number` (1-based, as typed) of `area`.
Placement Place(Area area, std::uint32_t number);

// The elements of a read block of the area (aligned on that count within its page); 0 for the
// drum presets, which are read a drum at a time.
std::uint32_t BlockElements(Area area, Framing framing, bool extended);

}  // namespace nx::ti505
