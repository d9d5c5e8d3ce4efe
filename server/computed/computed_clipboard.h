// The clipboard blocks of computed tags. A group travels as its binary record, with its tags
// and sub-groups ("NexhostAdvancedTagGroup"); tags as a 32-bit count and then, per tag, its
// 32-bit kind and its binary record ("NexhostAdvancedTag").
//
// A block can come from any program, so the readers trust nothing in it: every count and
// length is checked against the bytes that are left, a group nested deeper than groups can
// be is refused, and a damaged block gives nothing at all, so that a paste of it changes
// nothing. A kind that is no kind ends the tags there, keeping the tags before it.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "platform/win/types.h"

class CAdvancedTag;
class CAdvancedTagGroup;

namespace nx::computed {

std::vector<BYTE> WriteGroupBlock(CAdvancedTagGroup& group);
std::vector<BYTE> WriteTagsBlock(const std::vector<CAdvancedTag*>& tags);

// The group of a block, not in any table; null when the block does not hold one whole.
std::unique_ptr<CAdvancedTagGroup> ReadGroupBlock(std::span<const BYTE> block);

struct TagsBlock {
  enum class End {
    Complete,  // every tag the count announced
    BadKind,   // a kind that is no kind ended the list; the tags before it are kept
    Damaged,   // a short block, a count beyond its bytes or a record that does not load: no tags
  };
  End end = End::Complete;
  std::vector<std::unique_ptr<CAdvancedTag>> tags;
};
TagsBlock ReadTagsBlock(std::span<const BYTE> block);

}  // namespace nx::computed
