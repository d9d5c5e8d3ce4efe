// Members of structures inside a controller symbol's data, for tags that are read by physical
// address: the rest of a tag's address after its symbol (Tank.Level, Line[3].Motor.Speed) is
// walked member by member through the structure types, each step appending the element
// segments that select the member and its element, down to an atomic item whose byte offset
// in the symbol's data is the result. Subscripts and sizes are checked on the way; anything
// the walk cannot serve gives nothing, and the tag stays symbolic.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "drivers/ab_pccc/cipnet/generation/logix_types.h"
#include "drivers/ab_pccc/cipnet/tags/subscript_text.h"

namespace nx::cipnet {

// Bytes of the member in its structure; nothing for a member whose type has no size.
std::optional<std::uint32_t> MemberSize(const LogixTypeMember& member);
// Where element [i][j][k] of the member begins inside it (the last subscript fastest; BOOL
// arrays by their 32-bit words).
std::optional<std::uint32_t> MemberElementOffset(const LogixTypeMember& member, const Subscripts& at);

struct MemberResolution {
  // What the tag reads: an offset below a 4-byte boundary is kept apart for a block request,
  // an array tag or a String tag.
  bool wordAligned = false;
  std::uint32_t elements = 0;  // rows x columns of the tag
  // What the walk found.
  std::vector<std::uint8_t> segments;  // member and element segments, outer levels first
  std::uint32_t offsetRemainder = 0;
  std::uint8_t cipType = 0;              // of the last item
  std::optional<std::uint32_t> bitMask;  // a BOOL packed in a host word: its bit
  bool stringMember = false;             // the last item belongs to a string structure
};

// One step of an address: the name before its first "." (cut at "[", "/" and "{"), its
// subscripts when it has them, and the address after the "." (none when a bit number follows).
struct AddressStep {
  std::u16string_view name;
  std::optional<Subscripts> subscripts;
  std::u16string_view rest;
};
AddressStep SplitAddressStep(std::u16string_view path);

// The byte offset of the item that `path` (the address after this member's name and its ".",
// empty when this member is the item) names inside the structure holding `member`;
// `subscripts` are this member's own. Nothing when the walk cannot serve it.
std::optional<std::uint32_t> ResolveMemberPath(const LogixTypeMember& member, std::u16string_view path,
                                               const std::optional<Subscripts>& subscripts,
                                               MemberResolution& resolution);

// The structure templates an upload has still to read, newest first, one per template instance
// (the low 12 bits of a type word).
class TemplateWorkList {
 public:
  void Add(std::uint16_t typeWord);
  bool Contains(std::uint16_t key) const;
  void Remove(std::uint16_t typeWord);
  void Clear() { m_words.clear(); }
  // The type word of the template to read next.
  std::optional<std::uint16_t> Next() const;
  std::size_t Count() const { return m_words.size(); }

 private:
  std::vector<std::uint16_t> m_words;  // oldest first
};

}  // namespace nx::cipnet
