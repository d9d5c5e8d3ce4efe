// Numbering a taken record name until it is free.
#include <cstdint>
#include <limits>
#include <string>

#include "common/tables/table.h"
#include "common/tables/table_lock.h"
#include "common/tables/unique_name.h"

namespace {

// Names are numbered within this many characters (the part after the last period).
constexpr int kMaxStemLength = 256;
static_assert(kMaxStemLength > std::numeric_limits<std::uint32_t>::digits10 + 1);

bool IsDigit(WCHAR c) { return c >= u'0' && c <= u'9'; }

// Removes the decimal digits at the end of the stem and returns the number after them:
// their value plus 1, or 1 when there are none or that does not fit 32 bits.
std::uint32_t TakeNextNumber(CString& stem) {
  int first = stem.GetLength();
  while (first > 0 && IsDigit(stem[first - 1])) --first;
  std::uint64_t value = 0;
  bool overflow = false;
  for (int i = first; i < stem.GetLength() && !overflow; ++i) {
    value = value * 10 + static_cast<std::uint64_t>(stem[i] - u'0');
    overflow = value >= std::numeric_limits<std::uint32_t>::max();
  }
  const bool hadDigits = first < stem.GetLength();
  stem = stem.Left(first);
  return hadDigits && !overflow ? static_cast<std::uint32_t>(value + 1) : 1;
}

CString Decimal(std::uint32_t number) {
  const std::string digits = std::to_string(number);
  return CString(digits.c_str());
}

}  // namespace

namespace nx::tables {

bool MakeUniqueName(CString& name, const std::function<bool(const CString&)>& taken) {
  if (!taken(name)) return true;

  const int lastPeriod = name.ReverseFind(u'.');
  const CString prefix = name.Left(lastPeriod + 1);
  CString stem = name.Mid(lastPeriod + 1).Left(kMaxStemLength);
  std::uint32_t number = TakeNextNumber(stem);

  for (;;) {
    const CString digits = Decimal(number);
    // Shorten the stem so that it and the number fit; a 32-bit number always leaves room.
    stem = stem.Left(kMaxStemLength - digits.GetLength());
    const CString candidate = prefix + stem + digits;
    if (!taken(candidate)) {
      name = candidate;
      return true;
    }
    if (number == std::numeric_limits<std::uint32_t>::max()) return false;
    ++number;
  }
}

}  // namespace nx::tables

bool CTable::MakeUniqueName(CString& name) const {
  nx::tables::TableLock lock(*this);
  return nx::tables::MakeUniqueName(name, [this](const CString& candidate) { return Find(candidate) != nullptr; });
}
