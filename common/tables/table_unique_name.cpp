// Numbering a taken record name until it is free.
#include <cstdint>
#include <limits>
#include <optional>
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

// A taken name split for numbering: what comes before the part after the last period, that
// part without its trailing number, and the first number to try.
struct NumberedName {
  explicit NumberedName(const CString& name) {
    const int lastPeriod = name.ReverseFind(u'.');
    prefix = name.Left(lastPeriod + 1);
    stem = name.Mid(lastPeriod + 1).Left(kMaxStemLength);
    first = TakeNextNumber(stem);
  }

  // Tries the numbers from `number` on; the number of the free name put in `name`, or nothing
  // when none fits.
  std::optional<std::uint32_t> FirstFree(std::uint32_t number, CString& name,
                                         const std::function<bool(const CString&)>& taken) const {
    for (;;) {
      const CString digits = Decimal(number);
      // Shorten the stem so that it and the number fit; a 32-bit number always leaves room.
      const CString candidate = prefix + stem.Left(kMaxStemLength - digits.GetLength()) + digits;
      if (!taken(candidate)) {
        name = candidate;
        return number;
      }
      if (number == std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
      ++number;
    }
  }

  CString prefix;
  CString stem;
  std::uint32_t first = 1;
};

}  // namespace

namespace nx::tables {

bool MakeUniqueName(CString& name, const std::function<bool(const CString&)>& taken) {
  if (!taken(name)) return true;
  const NumberedName numbered(name);
  return numbered.FirstFree(numbered.first, name, taken).has_value();
}

// Every number from the stem's first to the one last given was taken when it was given and
// stays taken, so the first free one lies after it.
bool UniqueNamer::Make(CString& name, const std::function<bool(const CString&)>& taken) {
  if (!taken(name)) return true;
  const NumberedName numbered(name);
  std::u16string key = static_cast<const WCHAR*>(numbered.prefix + numbered.stem);
  key += u'\0';
  key += static_cast<const WCHAR*>(Decimal(numbered.first));
  const auto last = m_lastGiven.find(key);
  const std::optional<std::uint32_t> given =
      numbered.FirstFree(last != m_lastGiven.end() ? last->second : numbered.first, name, taken);
  if (!given) return false;
  m_lastGiven[key] = *given;
  return true;
}

}  // namespace nx::tables

bool CTable::MakeUniqueName(CString& name) const {
  nx::tables::TableLock lock(*this);
  return nx::tables::MakeUniqueName(name, [this](const CString& candidate) { return Find(candidate) != nullptr; });
}
