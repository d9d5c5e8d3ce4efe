// The readers of the three clipboard formats that computed tags travel in, on any bytes: a
// group block, a tags block and the drag block of objects. None may crash or read out of
// bounds; what a reader takes must write back to a block that reads the same again.
//
// The first byte chooses the format; the rest is the block.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "server/computed/computed_clipboard.h"
#include "server/computed/computed_tag.h"
#include "server/computed/computed_tag_group.h"
#include "server/ui/drag/drag_data_source.h"

namespace {

void Group(std::span<const BYTE> block) {
  const std::unique_ptr<CAdvancedTagGroup> group = nx::computed::ReadGroupBlock(block);
  if (group == nullptr) return;
  const std::vector<BYTE> written = nx::computed::WriteGroupBlock(*group);
  const std::unique_ptr<CAdvancedTagGroup> again = nx::computed::ReadGroupBlock(written);
  if (again == nullptr || nx::computed::WriteGroupBlock(*again) != written) std::abort();
}

std::vector<BYTE> Written(const nx::computed::TagsBlock& read) {
  std::vector<CAdvancedTag*> tags;
  for (const auto& tag : read.tags) tags.push_back(tag.get());
  return nx::computed::WriteTagsBlock(tags);
}

void Tags(std::span<const BYTE> block) {
  using End = nx::computed::TagsBlock::End;
  const nx::computed::TagsBlock read = nx::computed::ReadTagsBlock(block);
  if (read.end == End::Damaged) {
    if (!read.tags.empty()) std::abort();
    return;
  }
  const std::vector<BYTE> written = Written(read);
  const nx::computed::TagsBlock again = nx::computed::ReadTagsBlock(written);
  if (again.end != End::Complete || again.tags.size() != read.tags.size() || Written(again) != written) std::abort();
}

class Record final : public CTableObj {
 public:
  Record() : CTableObj(8, false, 0) {}
};

void Dragged(std::span<const BYTE> block) {
  static Record records[2];
  static const nx::drag::ObjectHandle handles[] = {nx::drag::DraggedObjects().Register(&records[0]),
                                                   nx::drag::DraggedObjects().Register(&records[1])};
  std::vector<CTableObj*> objects;
  const auto result = nx::drag::DraggedObjects().Read(block, objects);
  if ((result == nx::drag::LocalData::Ok) == objects.empty()) std::abort();
  for (CTableObj* object : objects) {
    if (object != &records[0] && object != &records[1]) std::abort();
  }
  (void)handles;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::span<const BYTE> block(data + 1, size - 1);
  switch (data[0] % 3) {
    case 0:
      Group(block);
      break;
    case 1:
      Tags(block);
      break;
    default:
      Dragged(block);
      break;
  }
  return 0;
}
