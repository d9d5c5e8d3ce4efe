/*
 * Turns computed tags and groups into clipboard blocks and back by running the records' own binary
 * Save and Load over a memory file. The writers let the file grow and detach its bytes. The
 * readers work on a private copy of the block and turn both a zero from Load and an exception into
 * a refusal, so callers never see either.
 */
#include "server/computed/computed_clipboard.h"

#include <cstdint>

#include "common/tables/record_fields.h"
#include "platform/files/memory_file.h"
#include "server/computed/computed_tag.h"
#include "server/computed/computed_tag_group.h"
#include "server/computed/computed_tag_kinds.h"

namespace nx::computed {
namespace {

constexpr UINT kGrowBytes = 128;
// The least a tag takes in a block: its kind and the smallest record head.
constexpr std::size_t kLeastTagBytes = sizeof(std::int32_t) + sizeof(std::int32_t);

// A memory file over a copy of the block (the file reads through a non-const buffer).
class BlockFile {
 public:
  explicit BlockFile(std::span<const BYTE> block) : m_bytes(block.begin(), block.end()) {
    m_file.Attach(m_bytes.data(), static_cast<UINT>(m_bytes.size()));
  }
  CMemFile& File() { return m_file; }
  // Bytes not yet read; ReadTagsBlock holds the announced count against this before it builds a
  // tag.
  std::size_t Remaining() { return m_file.GetLength() - m_file.GetPosition(); }

 private:
  // Declared before the file, which points into this buffer: members are destroyed in reverse, so
  // the buffer outlives the file.
  std::vector<BYTE> m_bytes;
  CMemFile m_file;
};

}  // namespace

std::vector<BYTE> WriteGroupBlock(CAdvancedTagGroup& group) {
  CMemFile file(kGrowBytes);
  group.Save(&file, false);
  return file.Detach();
}

std::vector<BYTE> WriteTagsBlock(const std::vector<CAdvancedTag*>& tags) {
  CMemFile file(kGrowBytes);
  nx::tables::records::Write(&file, static_cast<std::int32_t>(tags.size()));
  for (CAdvancedTag* tag : tags) {
    nx::tables::records::Write(&file, static_cast<std::int32_t>(tag->GetKind()));
    tag->Save(&file, false);
  }
  return file.Detach();
}

std::unique_ptr<CAdvancedTagGroup> ReadGroupBlock(std::span<const BYTE> block) {
  // The memory file takes its length as a UINT; a larger size would be cut short by the cast.
  if (block.size() > UINT32_MAX) return nullptr;
  BlockFile data(block);
  auto group = std::make_unique<CAdvancedTagGroup>();
  try {
    if (group->Load(&data.File(), false) == 0) return nullptr;
  } catch (...) {
    return nullptr;
  }
  return group;
}

TagsBlock ReadTagsBlock(std::span<const BYTE> block) {
  TagsBlock read;
  // Drops the tags already loaded, so a failure in the last record gives up the earlier ones too.
  const auto damaged = [&read] {
    read.tags.clear();
    read.end = TagsBlock::End::Damaged;
    return std::move(read);
  };
  if (block.size() > UINT32_MAX) return damaged();
  BlockFile data(block);
  try {
    const auto count = nx::tables::records::Read<std::int32_t>(&data.File());
    // Dividing avoids an overflowing product. With 20 bytes left and 8 as the least per tag, 20 /
    // 8 allows 2 tags, so a count of 3 is refused.
    if (count < 0 || static_cast<std::size_t>(count) > data.Remaining() / kLeastTagBytes) return damaged();
    for (std::int32_t i = 0; i < count; ++i) {
      const auto kind = nx::tables::records::Read<std::int32_t>(&data.File());
      std::unique_ptr<CAdvancedTag> tag(CreateAdvancedTag(kind));
      if (tag == nullptr) {
        read.end = TagsBlock::End::BadKind;
        return read;
      }
      if (tag->Load(&data.File(), false) == 0) return damaged();
      read.tags.push_back(std::move(tag));
    }
  } catch (...) {
    return damaged();
  }
  return read;
}

}  // namespace nx::computed
