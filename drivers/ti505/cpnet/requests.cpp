#include "drivers/ti505/cpnet/requests.h"

#include <algorithm>

#include "drivers/ti505/cpnet/tag_fields.h"
#include "drivers/vallib_3/scan/scan_tag.h"

namespace nx::ti505 {
namespace {

constexpr std::uint32_t kWordBytes = 2;
constexpr std::uint32_t kPointsPerWord = 16;
constexpr std::uint8_t kTi565SubRequestPoints = 8;

}  // namespace

CampRead ReadOf(const CScanTag& record) {
  const Ti505EthernetTagFields& fields = EthernetFieldsOf(record);
  CampRead read;
  read.target.code = fields.code;
  read.wide = fields.wide;
  const bool inBlock = record.flags.blockRecord || (record.flags.blockable && !record.flags.isArray);
  if (!inBlock) {
    read.target.address = fields.ownAddress;
    read.words = fields.ownWords;
    return read;
  }
  if (fields.stepPlusOne > 0 || fields.ti565Discrete) {
    read.target.address = fields.blockAddress;
    read.words = fields.blockWords;
    return read;
  }
  const auto offset = static_cast<std::uint32_t>(record.offset);
  const std::uint32_t firstWord = offset / kWordBytes;
  const std::uint32_t lastWord = (offset + static_cast<std::uint32_t>(record.dataSize) + kWordBytes - 1) / kWordBytes;
  read.words = static_cast<std::uint16_t>(lastWord - firstWord);
  if (fields.wide) {
    read.target.address = fields.blockAddress + firstWord / 2;
  } else if (IsDiscrete(*fields.type)) {
    read.target.address = fields.blockAddress + firstWord * kPointsPerWord;
  } else {
    read.target.address = fields.blockAddress + firstWord;
  }
  return read;
}

std::optional<PackedRead> PackedReadOf(const CampRead& read, bool ti565) {
  const Ti505PackedSegment* row = FindPackedSegment(read.target.code, ti565);
  if (row == nullptr || read.words == 0 || read.words * kWordBytes > kMaxPackedBlockBytes) return std::nullopt;
  const bool points = ti565 && read.target.code >= 6 && read.target.code <= 8;
  const bool wide = read.wide;
  const std::uint8_t step = points ? kTi565SubRequestPoints : kMaxPackedReadWords;
  PackedRead packed;
  for (std::uint32_t done = 0; done < read.words; done += step) {
    const auto words = static_cast<std::uint8_t>(std::min<std::uint32_t>(step, read.words - done));
    const std::uint32_t number = read.target.address + (wide ? done / 2 : done);
    const auto location = LocatePacked(*row, number, wide);
    if (!location) return std::nullopt;
    packed.subRequests.push_back(PackedReadSubRequest(*location, words));
    packed.expected.push_back({kTaskRead, words});
  }
  if (packed.subRequests.size() > kMaxPackedSubRequests) return std::nullopt;
  return packed;
}

std::vector<std::uint8_t> BlockDataOf(std::span<const std::uint16_t> words, bool ti565Discretes) {
  std::vector<std::uint8_t> data;
  if (ti565Discretes) {
    std::uint16_t word = 0;
    for (std::size_t i = 0; i < words.size() && i < kPointsPerWord; ++i) {
      if (words[i] != 0) word = static_cast<std::uint16_t>(word | 1u << i);
    }
    return {static_cast<std::uint8_t>(word >> 8), static_cast<std::uint8_t>(word & 0xFF)};
  }
  data.reserve(words.size() * kWordBytes);
  for (const std::uint16_t word : words) {
    data.push_back(static_cast<std::uint8_t>(word >> 8));
    data.push_back(static_cast<std::uint8_t>(word & 0xFF));
  }
  return data;
}

}  // namespace nx::ti505
