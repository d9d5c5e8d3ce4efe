#include "drivers/omron_toyopuc_toshiba/toyo_pc3_eth/multi_point.h"

#include <algorithm>
#include <limits>

#include "drivers/omron_toyopuc_toshiba/common/toyopuc/multi_point_turns.h"
#include "drivers/omron_toyopuc_toshiba/toyo_pc3_eth/requests.h"
#include "drivers/omron_toyopuc_toshiba/toyo_pc3_eth/tag_fields.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::toyopuc::eth {
namespace {

constexpr std::size_t kPointBytes = 2;

PointState& StateOf(CScanTag& member) { return FieldsOf(member).point; }

}  // namespace

MultiPointFrame::MultiPointFrame(bool programs)
    : m_programs(programs),
      m_packer({.maxItems = std::numeric_limits<std::size_t>::max(),
                .maxBytes = programs ? kMaxExtendedPoints : kMaxPoints}) {}

MultiPointFrame::Entry* MultiPointFrame::Find(std::uint16_t word) {
  const auto found = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.word == word; });
  return found != m_entries.end() ? &*found : nullptr;
}

MultiPointFrame::Entry MultiPointFrame::MakeEntry(std::uint16_t byteAddress, std::uint8_t program,
                                                  std::uint32_t destination) const {
  const auto word = static_cast<std::uint16_t>(byteAddress / kPointBytes);
  return {.word = word,
          .point = m_programs ? byteAddress : word,
          .program = program,
          .high = (byteAddress & 1) != 0,
          .destination = destination};
}

bool MultiPointFrame::Place(std::uint16_t byteAddress, std::uint8_t program, std::size_t size,
                            std::uint32_t destination) {
  const auto word = static_cast<std::uint16_t>(byteAddress / kPointBytes);
  if (size == 1) {
    Entry* entry = Find(word);
    if (entry == nullptr) {
      if (!m_packer.Add(1)) return false;
      m_entries.push_back(MakeEntry(byteAddress, program, destination));
      return true;
    }
    const bool high = (byteAddress & 1) != 0;
    if (entry->whole || entry->high == high) return true;
    // The word's other byte: the whole word, at the low byte's place.
    entry->whole = true;
    if (!high) entry->destination = destination;
    entry->high = false;
    return true;
  }
  const std::size_t words = size > kPointBytes ? 2 : 1;
  std::size_t added = 0;
  for (std::size_t i = 0; i < words; ++i) added += Find(static_cast<std::uint16_t>(word + i)) == nullptr ? 1 : 0;
  if (!m_packer.Add(added)) return false;
  for (std::size_t i = 0; i < words; ++i) {
    const auto address = static_cast<std::uint16_t>(byteAddress + i * kPointBytes);
    const auto at = static_cast<std::uint32_t>(destination + i * kPointBytes);
    Entry* entry = Find(static_cast<std::uint16_t>(word + i));
    if (entry == nullptr) {
      m_entries.push_back(MakeEntry(address, program, at));
      entry = &m_entries.back();
    }
    entry->whole = true;
    entry->high = false;
    entry->destination = at;
  }
  return true;
}

Bytes MultiPointFrame::Frame() const {
  if (m_programs) {
    std::vector<ProgramPoint> points;
    for (const Entry& e : m_entries) points.push_back({.program = e.program, .byteAddress = e.point});
    return ExtendedMultiPointReadFrame(points);
  }
  std::vector<std::uint16_t> points;
  for (const Entry& e : m_entries) points.push_back(e.point);
  return MultiPointReadFrame(points);
}

bool MultiPointFrame::Store(std::span<const std::uint8_t> data, std::span<std::uint8_t> block,
                            std::uint32_t blockOffset) const {
  if (data.size() < m_entries.size() * kPointBytes) return false;
  for (std::size_t i = 0; i < m_entries.size(); ++i) {
    const Entry& e = m_entries[i];
    const std::span<const std::uint8_t> point = data.subspan(i * kPointBytes, kPointBytes);
    if (e.destination < blockOffset) return false;
    const std::size_t at = e.destination - blockOffset;
    if (at + (e.whole ? kPointBytes : 1) > block.size()) return false;
    if (e.whole) {
      std::copy(point.begin(), point.end(), block.begin() + static_cast<std::ptrdiff_t>(at));
    } else {
      block[at] = e.high ? point[1] : point[0];
    }
  }
  return true;
}

MultiPointRead::MultiPointRead(CScanTag& block)
    : m_block(&block), m_programs(FieldsOf(block).program != 0), m_frame(m_programs) {
  StartTurns(block, StateOf);
}

bool MultiPointRead::PlanFrame() {
  m_frame = MultiPointFrame(m_programs);
  return PlanTurn(*m_block, StateOf, [&](CScanTag& member) {
    const ToyopucTagFields& fields = FieldsOf(member);
    const auto size = static_cast<std::size_t>(std::max(1, member.dataSize));
    return m_frame.Place(fields.byteAddress, fields.program, size, static_cast<std::uint32_t>(member.offset));
  });
}

bool MultiPointRead::Complete(std::span<const std::uint8_t> data) {
  return CompleteTurn(
      *m_block, StateOf,
      [&](std::span<std::uint8_t> block, std::uint32_t blockOffset) { return m_frame.Store(data, block, blockOffset); },
      [](CScanTag& member) { return DecodeFromBlock(member); });
}

}  // namespace nx::toyopuc::eth
