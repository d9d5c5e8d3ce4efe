#include "drivers/protocols/ti505/force_list.h"

#include <cstdio>

namespace nx::ti505 {
namespace {

// A bit list's point word: the point's segment in bits 12-14 (all set for an extension word,
// whose low bits are the page of the point in the next word) and its offset below.
constexpr std::uint16_t kBitTypeMask = 0x7000;
constexpr unsigned kBitTypeShift = 12;
constexpr std::uint16_t kBitNumberMask = 0x0FFF;
// A word list's extension word is 0x7800 and its page; other words are the point's number.
constexpr std::uint16_t kWordExtension = 0x7800;
constexpr std::uint16_t kWordNumberMask = 0x07FF;
// The segments of the bit lists' points.
constexpr std::uint16_t kControlRelaySegment = 0;
constexpr std::uint16_t kInputSegment = 4;
constexpr std::uint16_t kOutputSegment = 6;

bool IsExtension(ForceList list, std::uint16_t word) {
  if (list == ForceList::Bits) return (word & kBitTypeMask) == kBitTypeMask;
  return (word & kWordExtension) == kWordExtension;
}

std::uint16_t NumberBits(ForceList list, std::uint16_t word) {
  return static_cast<std::uint16_t>(word & (list == ForceList::Bits ? kBitNumberMask : kWordNumberMask));
}

const char* Letter(ForceList list, std::uint16_t word) {
  if (list == ForceList::InputWords) return "WX";
  if (list == ForceList::OutputWords) return "WY";
  switch ((word & kBitTypeMask) >> kBitTypeShift) {
    case kControlRelaySegment:
      return "C";
    case kInputSegment:
      return "X";
    case kOutputSegment:
      return "Y";
    default:
      return nullptr;
  }
}

}  // namespace

std::optional<std::string> ForceListText(ForceList list, std::span<const std::uint16_t> points, bool noneForced,
                                         std::uint32_t startAddress, std::uint16_t segmentSize) {
  char piece[32];
  std::snprintf(piece, sizeof piece, "<Start Address %05u>", static_cast<unsigned>(startAddress));
  std::string text = piece;
  if (noneForced || points.empty()) return text + "NONE";
  bool first = true;
  for (std::size_t i = 0; i < points.size(); ++i) {
    std::uint32_t page = 0;
    std::uint16_t word = points[i];
    if (IsExtension(list, word)) {
      if (i + 1 >= points.size()) return std::nullopt;
      page = NumberBits(list, word);
      word = points[++i];
      if (IsExtension(list, word)) return std::nullopt;
    }
    const char* letter = Letter(list, word);
    if (letter == nullptr) return std::nullopt;
    const std::uint32_t number = page * segmentSize + NumberBits(list, word);
    std::snprintf(piece, sizeof piece, "%s%s:%05u", first ? "" : ",", letter, static_cast<unsigned>(number));
    text += piece;
    first = false;
    if (text.size() > kMaxForceListText) return std::nullopt;
  }
  return text;
}

}  // namespace nx::ti505
