#include "drivers/ab_pccc/cipnet/upload/member_resolution.h"

#include <algorithm>
#include <cctype>

#include "drivers/protocols/enip/cip_types.h"
#include "drivers/protocols/enip/segments.h"

namespace nx::cipnet {
namespace {

constexpr std::uint16_t kKeyBits = 0x0FFF;
constexpr std::uint8_t kNoBit = 0xFF;
constexpr std::uint32_t kBoolWordBits = 32;
constexpr std::uint32_t kWordBytes = 4;

bool IsBoolCode(std::uint16_t code) {
  return code == static_cast<std::uint8_t>(enip::CipType::Bool) ||
         code == static_cast<std::uint8_t>(enip::CipType::Dword);
}

std::uint16_t Key(std::uint16_t typeWord) { return typeWord & kKeyBits; }

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

std::optional<std::uint32_t> MemberSize(const LogixTypeMember& member) {
  const auto& d = member.dimensions;
  if (IsBoolCode(member.cipType)) return d[0] < kBoolWordBits ? kWordBytes : d[0] / kBoolWordBits * kWordBytes;
  const std::uint32_t size = member.type != nullptr ? member.type->Size() : 0;
  if (size == 0) return std::nullopt;
  switch (member.dimensionCount) {
    case 0:
      return size;
    case 1:
      return d[0] * size;
    case 2:
      return d[0] * d[1] * size;
    case 3:
      return d[0] * d[1] * d[2] * size;
    default:
      return 0;
  }
}

std::optional<std::uint32_t> MemberElementOffset(const LogixTypeMember& member, const Subscripts& at) {
  if (IsBoolCode(member.cipType)) return at[0] < kBoolWordBits ? 0 : at[0] / kBoolWordBits * kWordBytes;
  const std::uint32_t size = member.type != nullptr ? member.type->Size() : 0;
  if (size == 0) return std::nullopt;
  const auto& d = member.dimensions;
  switch (member.dimensionCount) {
    case 1:
      return at[0] * size;
    case 2:
      return (at[0] * d[1] + at[1]) * size;
    case 3:
      return ((at[0] * d[1] + at[1]) * d[2] + at[2]) * size;
    default:
      return 0;
  }
}

AddressStep SplitAddressStep(std::u16string_view path) {
  AddressStep step;
  const std::size_t dot = path.find(u'.');
  step.name = path.substr(0, dot);
  if (dot != std::u16string_view::npos && dot + 1 < path.size() && !IsDigit(path[dot + 1]) && path[dot + 1] != u'[') {
    step.rest = path.substr(dot + 1);
  }
  if (step.name.find(u'[') != std::u16string_view::npos) step.subscripts = TakeSubscripts(step.name);
  step.name = step.name.substr(0, std::min(step.name.find(u'/'), step.name.find(u'{')));
  return step;
}

std::optional<std::uint32_t> ResolveMemberPath(const LogixTypeMember& member, std::u16string_view path,
                                               const std::optional<Subscripts>& subscripts,
                                               MemberResolution& resolution) {
  if (member.type == nullptr) return std::nullopt;
  const std::uint16_t code = member.cipType;
  if (member.bitNumber != kNoBit && IsBoolCode(code)) resolution.bitMask = 1u << (member.bitNumber % 32);
  enip::AppendElementSegment(resolution.segments, static_cast<std::uint16_t>(member.position));
  std::uint32_t offset = 0;
  if (subscripts) {
    const Subscripts& at = *subscripts;
    for (std::size_t i = 0; i < at.size(); ++i) {
      if (member.dimensions[i] != 0 && at[i] >= member.dimensions[i]) return std::nullopt;
    }
    const bool boolWords = code == static_cast<std::uint8_t>(enip::CipType::Dword);
    const std::uint32_t first = boolWords ? at[0] / kBoolWordBits : at[0];
    const std::uint8_t count = std::min<std::uint8_t>(member.dimensionCount, 3);
    for (std::uint8_t i = 0; i < count; ++i) {
      enip::AppendElementSegment(resolution.segments, static_cast<std::uint16_t>(i == 0 ? first : at[i]));
    }
    const std::optional<std::uint32_t> element = MemberElementOffset(member, at);
    if (!element) return std::nullopt;
    offset = *element;
  }
  if (path.empty()) {
    if (subscripts && resolution.wordAligned && offset % kWordBytes != 0) {
      resolution.offsetRemainder = offset % kWordBytes;
      offset -= resolution.offsetRemainder;
    }
    const std::size_t width = enip::CipTypeWidth(static_cast<std::uint8_t>(code));
    if (code > 0xFF || width == 0) return std::nullopt;
    resolution.cipType = static_cast<std::uint8_t>(code);
    const std::optional<std::uint32_t> size = MemberSize(member);
    if (!size || std::uint64_t{resolution.elements} * width + resolution.offsetRemainder + offset > *size) {
      return std::nullopt;
    }
    resolution.stringMember = member.owner != nullptr && member.owner->IsStringFamily();
    return member.byteOffset + offset;
  }
  const AddressStep step = SplitAddressStep(path);
  const LogixTypeMember* next = member.type->FindMember(step.name);
  if (next == nullptr) return std::nullopt;
  const std::optional<std::uint32_t> within = ResolveMemberPath(*next, step.rest, step.subscripts, resolution);
  if (!within) return std::nullopt;
  return member.byteOffset + offset + *within;
}

void TemplateWorkList::Add(std::uint16_t typeWord) {
  if (!Contains(Key(typeWord))) m_words.push_back(typeWord);
}

bool TemplateWorkList::Contains(std::uint16_t key) const {
  return std::any_of(m_words.begin(), m_words.end(), [key](std::uint16_t word) { return Key(word) == key; });
}

void TemplateWorkList::Remove(std::uint16_t typeWord) {
  std::erase_if(m_words, [key = Key(typeWord)](std::uint16_t word) { return Key(word) == key; });
}

std::optional<std::uint16_t> TemplateWorkList::Next() const {
  if (m_words.empty()) return std::nullopt;
  return m_words.back();
}

}  // namespace nx::cipnet
