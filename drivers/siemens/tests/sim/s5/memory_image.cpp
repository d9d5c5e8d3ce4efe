#include "drivers/siemens/tests/sim/s5/memory_image.h"

namespace nx::sim {
namespace {

int ByteArea(char area) {
  switch (area) {
    case S5MemoryImage::kInputs:
      return 0;
    case S5MemoryImage::kOutputs:
      return 1;
    case S5MemoryImage::kFlags:
      return 2;
    default:
      return -1;
  }
}

}  // namespace

void S5MemoryImage::RemoveBlock(char area, std::uint8_t block) {
  const std::lock_guard lock(m_mutex);
  m_removed.insert({area, block});
}

bool S5MemoryImage::HasBlock(char area, std::uint8_t block) const {
  const std::lock_guard lock(m_mutex);
  return block != 0 && !m_removed.contains({area, block});
}

std::vector<std::uint16_t>* S5MemoryImage::WordsOf(char area, std::uint8_t block) {
  if (area == kTimers) return &m_timers;
  if (area == kCounters) return &m_counters;
  if (area != kDb && area != kDx) return nullptr;
  if (block == 0 || m_removed.contains({area, block})) return nullptr;
  auto& words = (area == kDb ? m_db : m_dx)[block];
  if (words.empty()) words.resize(kWords);
  return &words;
}

void S5MemoryImage::SetByte(char area, std::uint16_t number, std::uint8_t value) {
  const std::lock_guard lock(m_mutex);
  const int index = ByteArea(area);
  if (index >= 0) m_bytes[static_cast<std::size_t>(index)][number & 0xFF] = value;
}

void S5MemoryImage::SetWord(char area, std::uint8_t block, std::uint16_t number, std::uint16_t value) {
  const std::lock_guard lock(m_mutex);
  if (auto* words = WordsOf(area, block); words != nullptr && number < words->size()) (*words)[number] = value;
}

std::uint16_t S5MemoryImage::Word(char area, std::uint8_t block, std::uint16_t number) const {
  const std::lock_guard lock(m_mutex);
  auto* words = const_cast<S5MemoryImage*>(this)->WordsOf(area, block);
  return words != nullptr && number < words->size() ? (*words)[number] : 0;
}

void S5MemoryImage::CountFetchesAt(std::uint8_t block, std::uint16_t number) {
  const std::lock_guard lock(m_mutex);
  m_counter = {block, number};
}

std::optional<std::vector<std::uint8_t>> S5MemoryImage::Fetch(char area, std::uint8_t block, std::uint16_t start,
                                                              std::uint16_t length) {
  const std::lock_guard lock(m_mutex);
  if (m_counter) {
    if (auto* words = WordsOf(kDb, m_counter->first)) (*words)[m_counter->second] = ++m_fetches;
  }
  std::vector<std::uint8_t> out;
  if (const int index = ByteArea(area); index >= 0) {
    if (start + length > 256) return std::nullopt;
    const auto& bytes = m_bytes[static_cast<std::size_t>(index)];
    out.assign(bytes.begin() + start, bytes.begin() + start + length);
    return out;
  }
  auto* words = WordsOf(area, block);
  if (words == nullptr || start + length > words->size()) return std::nullopt;
  for (std::uint16_t i = 0; i < length; ++i) {
    const std::uint16_t word = (*words)[start + i];
    out.push_back(static_cast<std::uint8_t>(word >> 8));
    out.push_back(static_cast<std::uint8_t>(word & 0xFF));
  }
  return out;
}

bool S5MemoryImage::Store(char area, std::uint8_t block, std::uint16_t start, const std::vector<std::uint8_t>& data) {
  const std::lock_guard lock(m_mutex);
  auto* words = WordsOf(area, block);
  if (words == nullptr || area == kTimers || area == kCounters || start + data.size() / 2 > words->size()) {
    return false;
  }
  for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
    (*words)[start + i / 2] = static_cast<std::uint16_t>(data[i] << 8 | data[i + 1]);
  }
  return true;
}

}  // namespace nx::sim
