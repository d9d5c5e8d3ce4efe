/*
 * Reads scattered words in rounds: PlanFrame gathers waiting members into a fresh MultiPointFrame,
 * the frame's points are registered and read, and Complete stores the answered words and decodes
 * the members. The list of points ties these steps together, because Store matches the answer's
 * words to the points by position. A Complete therefore belongs to the frame planned just before
 * it. Whether a member still waits is kept in its own tag fields, reached through StateOf, so it
 * outlives the frame.
 */
#include "drivers/omron_toyopuc_toshiba/toyo_ser/multi_point.h"

#include <algorithm>
#include <limits>

#include "drivers/omron_toyopuc_toshiba/common/toyopuc/multi_point_turns.h"
#include "drivers/omron_toyopuc_toshiba/toyo_ser/requests.h"
#include "drivers/omron_toyopuc_toshiba/toyo_ser/tag_fields.h"
#include "drivers/vallib_3/scan/scan_tag.h"

namespace nx::toyopuc::serial {
namespace {

constexpr std::size_t kWordBytes = 2;

PointState& StateOf(CScanTag& member) { return FieldsOf(member).point; }

}  // namespace

// The packer's byte limit carries the point limit here, since Place adds numbers of points; the
// item limit is effectively off.
MultiPointFrame::MultiPointFrame()
    : m_packer({.maxItems = std::numeric_limits<std::size_t>::max(), .maxBytes = ascii::kMaxPoints}) {}

// A two-word member at word 0x20, when 0x20 is already a point, yields just 0x21 with its
// destination two bytes further on. A point already there keeps its destination, which suits the
// sharing member too, as a multi-point block gives a word one place.
std::vector<MultiPointFrame::Entry> MultiPointFrame::Missing(std::size_t area, std::uint16_t word, std::size_t words,
                                                             std::uint32_t destination) const {
  std::vector<Entry> missing;
  for (std::size_t i = 0; i < words; ++i) {
    const ascii::Point point{.area = kAreas[area].letter, .word = static_cast<std::uint16_t>(word + i)};
    const bool there = std::any_of(m_points.begin(), m_points.end(), [&](const Entry& e) {
      return e.point.area == point.area && e.point.word == point.word;
    });
    if (!there) missing.push_back({point, static_cast<std::uint32_t>(destination + i * kWordBytes)});
  }
  return missing;
}

// A member goes in whole or not at all: its points are appended after the packer has accepted them
// together, so a 32-bit value is not split between two frames. A member whose words are all there
// costs nothing and fits even a full frame.
bool MultiPointFrame::Place(std::size_t area, std::uint16_t word, std::size_t size, std::uint32_t destination) {
  const std::size_t words = size > kWordBytes ? 2 : 1;
  std::vector<Entry> missing = Missing(area, word, words, destination);
  if (missing.empty()) return true;
  if (!m_packer.Add(missing.size())) return false;
  m_points.insert(m_points.end(), missing.begin(), missing.end());
  return true;
}

std::string MultiPointFrame::Register() const {
  std::vector<ascii::Point> points;
  points.reserve(m_points.size());
  for (const Entry& e : m_points) points.push_back(e.point);
  return ascii::MultiPointRegister(points);
}

// The lower bound is tested before the unsigned subtraction, which would wrap otherwise. With the
// block starting at 0x2200, the word 0x1234 for destination 0x2202 puts 0x34 at index 2 and 0x12
// at index 3. A failure part way leaves the earlier words stored.
bool MultiPointFrame::Store(std::span<const std::uint16_t> words, std::span<std::uint8_t> block,
                            std::uint32_t blockOffset) const {
  if (words.size() != m_points.size()) return false;
  for (std::size_t i = 0; i < m_points.size(); ++i) {
    const std::uint32_t destination = m_points[i].destination;
    if (destination < blockOffset || destination - blockOffset + kWordBytes > block.size()) return false;
    const std::size_t at = destination - blockOffset;
    block[at] = static_cast<std::uint8_t>(words[i] & 0xFF);
    block[at + 1] = static_cast<std::uint8_t>(words[i] >> 8);
  }
  return true;
}

MultiPointRead::MultiPointRead(CScanTag& block) : m_block(&block) { StartTurns(block, StateOf); }

bool MultiPointRead::PlanFrame() {
  m_frame = MultiPointFrame();
  return PlanTurn(*m_block, StateOf, [&](CScanTag& member) {
    const SerialTagFields& fields = FieldsOf(member);
    // A member with a size of zero or less still takes one point.
    const auto size = static_cast<std::size_t>(std::max(1, member.dataSize));
    return m_frame.Place(fields.area, fields.word, size, static_cast<std::uint32_t>(member.offset));
  });
}

bool MultiPointRead::Complete(std::span<const std::uint16_t> words) {
  return CompleteTurn(
      *m_block, StateOf,
      [&](std::span<std::uint8_t> block, std::uint32_t blockOffset) {
        return m_frame.Store(words, block, blockOffset);
      },
      [](CScanTag& member) { return DecodeFromBlock(member); });
}

}  // namespace nx::toyopuc::serial
