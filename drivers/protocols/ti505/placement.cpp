#include "drivers/protocols/ti505/placement.h"

#include <array>

namespace nx::ti505 {
namespace {

struct AreaRecord {
  AreaCodes codes;
  PageKind pages;
  std::uint16_t base;  // the absolute address of a page's first element
  // Block elements: NITP page 0, NITP extended, Transparent Byte page 0, Transparent Byte extended.
  std::array<std::uint8_t, 4> block;
};

constexpr std::array<AreaRecord, kAreaCount> kAreas{{
    {{1, 2, 0, 2, 0}, PageKind::Word, 0, {14, 6, 32, 16}},             // V
    {{1, 2, 1, 2, 0}, PageKind::Word, 2048, {14, 6, 32, 16}},          // K
    {{1, 2, 2, 2, 0}, PageKind::Word, 8193, {14, 6, 32, 16}},          // STW
    {{3, 4, 3, 2, 0}, PageKind::Word, 24577, {14, 6, 32, 16}},         // WX
    {{3, 4, 4, 2, 0}, PageKind::Word, 28673, {14, 6, 32, 16}},         // WY
    {{5, 6, 5, 2, 0}, PageKind::Drum, 0, {0, 0, 0, 0}},                // DCP
    {{7, 0, 6, 6, 4}, PageKind::Drum, 0, {10, 10, 10, 10}},            // DCC
    {{7, 8, 6, 6, 2}, PageKind::Drum, 0, {10, 10, 10, 10}},            // DSC
    {{7, 9, 6, 6, 0}, PageKind::Drum, 0, {10, 10, 10, 10}},            // DSP
    {{10, 11, 9, 2, 0}, PageKind::Drum, 0, {15, 15, 30, 15}},          // DTB
    {{12, 13, 10, 4, 2}, PageKind::Flat, 0, {7, 7, 16, 16}},           // TCC
    {{12, 14, 10, 4, 0}, PageKind::Flat, 0, {7, 7, 16, 16}},           // TCP
    {{18, 20, 12, 2, 0}, PageKind::Discrete, 16385, {15, 7, 32, 32}},  // X
    {{18, 20, 13, 2, 0}, PageKind::Discrete, 24577, {15, 7, 32, 32}},  // Y
    {{18, 20, 14, 2, 0}, PageKind::Discrete, 1, {15, 7, 32, 32}},      // C
}};

constexpr std::uint32_t kWordPage = 1024;
constexpr std::uint32_t kCoilPage = 512;
constexpr std::uint32_t kDrumPage = 127;
constexpr std::uint32_t kFlatPage = 65535;
constexpr std::uint16_t kWordPageIds = 0x7800;
constexpr std::uint16_t kDiscretePageIds = 0x7000;
constexpr std::uint16_t kDrumExtendedOffset = 32768;

const AreaRecord& RecordOf(Area area) { return kAreas[static_cast<std::size_t>(area)]; }

}  // namespace

const AreaCodes& CodesOf(Area area) { return RecordOf(area).codes; }

PageKind PageKindOf(Area area) { return RecordOf(area).pages; }

std::uint32_t PageSize(Area area) {
  switch (PageKindOf(area)) {
    case PageKind::Word:
      return kWordPage;
    case PageKind::Discrete:
      return area == Area::C ? kCoilPage : kWordPage;
    case PageKind::Drum:
      return kDrumPage;
    case PageKind::Flat:
      return kFlatPage;
  }
  return kFlatPage;
}

Placement Place(Area area, std::uint32_t number) {
  const AreaRecord& record = RecordOf(area);
  const std::uint32_t a0 = number == 0 ? 0 : number - 1;
  Placement placement;
  placement.page = a0 / PageSize(area);
  switch (record.pages) {
    case PageKind::Word:
    case PageKind::Discrete: {
      const std::uint16_t ids = record.pages == PageKind::Word ? kWordPageIds : kDiscretePageIds;
      placement.absolute = static_cast<std::uint16_t>(record.base + a0 % PageSize(area));
      if (placement.Extended()) placement.pageId = static_cast<std::uint16_t>(ids + placement.page);
      break;
    }
    case PageKind::Drum:
      placement.absolute = static_cast<std::uint16_t>(number);
      if (placement.Extended()) {
        placement.pageId = static_cast<std::uint16_t>(placement.page);
        placement.absolute = static_cast<std::uint16_t>(number + kDrumExtendedOffset);
      }
      break;
    case PageKind::Flat:
      placement.page = 0;
      placement.absolute = static_cast<std::uint16_t>(number);
      break;
  }
  return placement;
}

std::uint32_t BlockElements(Area area, Framing framing, bool extended) {
  const std::size_t column = (framing == Framing::TransparentByte ? 2 : 0) + (extended ? 1 : 0);
  return RecordOf(area).block[column];
}

}  // namespace nx::ti505
