#include "drivers/ab_pccc/cipnet/tags/array_blocks.h"

#include "drivers/protocols/enip/cip_types.h"
#include "drivers/protocols/enip/segments.h"

namespace nx::cipnet {
namespace {

constexpr std::uint32_t kSlotBytes = 8;
constexpr std::uint32_t kBoolWordBits = 32;
constexpr std::uint32_t kBoolWordBytes = 4;
constexpr std::size_t kElementSegmentHead = 2;  // 0x29 0x00 before the 16-bit index

// The path up to the last element segment as text (a zero byte as "***"), ")" and "_" with the
// block number.
std::string BlockName(std::span<const std::uint8_t> arrayPath, std::uint32_t blockNumber) {
  std::string name;
  for (const std::uint8_t byte : arrayPath) {
    if (byte == 0) {
      name += "***";
    } else {
      name += static_cast<char>(byte);
    }
  }
  return name + ")_" + std::to_string(blockNumber);
}

}  // namespace

LogixArrayBlockTable::Placement LogixArrayBlockTable::Join(std::span<const std::uint8_t> path,
                                                           std::uint16_t lastElementIndex,
                                                           std::int32_t lastElementOffset, std::uint32_t blockSize) {
  std::lock_guard lock(m_lock);
  m_blockSize = blockSize;
  const std::uint32_t blockNumber = lastElementIndex / blockSize;
  const std::span<const std::uint8_t> arrayPath = path.first(static_cast<std::size_t>(lastElementOffset));
  const std::string name = BlockName(arrayPath, blockNumber);
  const std::uint32_t slotOffset = kSlotBytes * (lastElementIndex % blockSize);
  if (const auto found = m_byName.find(name); found != m_byName.end()) {
    ++m_blocks.Find(found->second)->references;
    return {found->second, slotOffset};
  }
  ArrayBlock block{
      name, {arrayPath.begin(), arrayPath.end()}, blockNumber, static_cast<std::uint32_t>(m_byName.size())};
  block.path.insert(block.path.end(), {enip::kElement16Segment, 0});
  const ArrayBlockHandle handle = m_blocks.Add({std::move(block), 1});
  m_byName.emplace(name, handle);
  return {handle, slotOffset};
}

void LogixArrayBlockTable::Leave(ArrayBlockHandle handle) {
  std::lock_guard lock(m_lock);
  Entry* entry = m_blocks.Find(handle);
  if (entry == nullptr || --entry->references > 0) return;
  m_byName.erase(entry->block.name);
  m_blocks.Take(handle);  // every handle of the block now finds nothing
}

std::size_t LogixArrayBlockTable::Count() const {
  std::lock_guard lock(m_lock);
  return m_byName.size();
}

std::uint32_t BlockFirstElement(const ArrayBlock& block, std::uint32_t slotOffset, std::uint32_t blockSize) {
  return slotOffset / kSlotBytes + blockSize * block.blockNumber;
}

std::vector<std::uint8_t> BlockRequestPath(const ArrayBlock& block, std::uint32_t firstElement, bool boolArray) {
  std::vector<std::uint8_t> path = block.path;
  if (boolArray && firstElement == 0) {
    path.resize(path.size() - kElementSegmentHead);
    return path;
  }
  path.push_back(static_cast<std::uint8_t>(firstElement));
  path.push_back(static_cast<std::uint8_t>(firstElement >> 8));
  return path;
}

std::optional<std::uint32_t> BlockValueOffset(const ArrayBlock& block, std::uint32_t index) {
  if (block.cipType == static_cast<std::uint8_t>(enip::CipType::Dword)) {
    return block.valueBase + kBoolWordBytes * (index / kBoolWordBits);
  }
  const std::size_t width = enip::CipTypeWidth(block.cipType);
  if (width == 0) return std::nullopt;
  return block.valueBase + index * static_cast<std::uint32_t>(width);
}

}  // namespace nx::cipnet
