// The controller references an EGD exchange's ranges name ("%R", "%I", ...): their place in
// the reference table (the index a range and a tag address store), whether their points are
// 16-bit words or bits, and the bytes a range of them fills in an exchange image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace nx::ge::egd {

inline constexpr int kNoReference = -1;  // a range whose reference text is not in the table
inline constexpr std::size_t kReferenceCount = 11;

// The reference's text ("%R"), empty for an index outside the table.
std::u16string_view ReferenceText(int reference);
// The index of a text compared without case ("%r" is %R's), kNoReference when none has it.
int FindReference(std::u16string_view text);
// %AI, %AQ and %R hold 16-bit words; every other index (kNoReference too) counts as bits.
bool IsWordReference(int reference);

// A range's bytes in the image: (high - low) x 2 + 2 for words, (high - low) / 8 + 1 for bits.
std::int64_t RangeBytes(int reference, std::int32_t low, std::int32_t high);

}  // namespace nx::ge::egd
