/*
 * Turns OLE dates into month-first text and reads several date and time spellings back. Both
 * directions go through SYSTEMTIME and share the day-zero constants, which stand for "no date
 * given". ParseDate drives one Cursor over the text: ReadDate picks a spelling by looking ahead,
 * then ReadTime takes what follows. These readers do not rewind after a failure, so a false result
 * ends the parse. They do not check month and day ranges; the final conversion must accept the
 * fields.
 */
#include "platform/com/ole_date_text.h"

#include <optional>
#include <string>

#include "platform/text/chars.h"
#include "platform/text/compare.h"

namespace nx::com {
namespace {

constexpr WORD kDayZeroYear = 1899;
constexpr WORD kDayZeroMonth = 12;
constexpr WORD kDayZeroDay = 30;

using nx::text::IsDigit;
using nx::text::IsSpace;

bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

std::u16string Ascii(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// Needs a value below 100; 7 gives "07".
std::string TwoDigits(unsigned value) {
  return std::string(1, static_cast<char>('0' + value / 10)) + static_cast<char>('0' + value % 10);
}

// A left-to-right reader over the text.
class Cursor {
 public:
  explicit Cursor(std::u16string_view text) : m_text(text) {}

  bool AtEnd() const { return m_pos == m_text.size(); }
  void SkipBlanks() {
    while (!AtEnd() && IsSpace(m_text[m_pos])) ++m_pos;
  }
  // An unsigned number of 1 to maxDigits digits.
  std::optional<unsigned> Number(std::size_t maxDigits, std::size_t* digitsRead = nullptr) {
    unsigned value = 0;
    std::size_t count = 0;
    while (!AtEnd() && IsDigit(m_text[m_pos]) && count < maxDigits) {
      value = value * 10 + (m_text[m_pos++] - u'0');
      ++count;
    }
    // A digit left over means the number is too long: "123" with maxDigits 2 fails instead of
    // yielding 12.
    if (count == 0 || (!AtEnd() && IsDigit(m_text[m_pos]))) return std::nullopt;
    if (digitsRead != nullptr) *digitsRead = count;
    return value;
  }
  bool Take(char16_t c) {
    if (AtEnd() || m_text[m_pos] != c) return false;
    ++m_pos;
    return true;
  }
  // A word compared without case.
  bool TakeWord(std::u16string_view word) {
    // Only a prefix is compared, so "AMx" matches "AM"; the leftover letter then fails ParseDate's
    // end check.
    if (nx::text::CompareNoCase(m_text.substr(m_pos, word.size()), word) != 0) return false;
    m_pos += word.size();
    return true;
  }
  // A month's name in full or as its first three letters ("Sept" too), any case: 1 to 12.
  std::optional<unsigned> MonthName() {
    static constexpr std::u16string_view kMonths[] = {u"January",   u"February", u"March",    u"April",
                                                      u"May",       u"June",     u"July",     u"August",
                                                      u"September", u"October",  u"November", u"December"};
    std::size_t end = m_pos;
    while (end < m_text.size() && IsAsciiLetter(m_text[end])) ++end;
    const std::u16string_view word = m_text.substr(m_pos, end - m_pos);
    for (unsigned month = 1; month <= 12; ++month) {
      const std::u16string_view name = kMonths[month - 1];
      // A word of three letters is compared with each name's first three, "Sept" with September's
      // first four; a word of another length must match the full name.
      const bool abbreviated = word.size() == 3 || (month == 9 && word.size() == 4);
      if (nx::text::CompareNoCase(word, abbreviated ? name.substr(0, word.size()) : name) == 0) {
        m_pos = end;
        return month;
      }
    }
    return std::nullopt;
  }
  bool AtLetter() const { return !AtEnd() && IsAsciiLetter(m_text[m_pos]); }
  // Whether the next token (up to a blank) contains c.
  bool TokenHas(char16_t c) const {
    for (std::size_t i = m_pos; i < m_text.size() && !IsSpace(m_text[i]); ++i) {
      if (m_text[i] == c) return true;
    }
    return false;
  }
  // Whether a day is followed by a word of three letters or more (a month's name, as in
  // "15 January 2024" or "15-Jan-2024", not "AM"/"PM").
  bool DayThenWord() const {
    std::size_t i = m_pos;
    while (i < m_text.size() && IsDigit(m_text[i])) ++i;
    // The dash covers "15-Jan-2024"; in "2024-01-15" a digit follows it, so the word length is 0.
    if (i < m_text.size() && m_text[i] == u'-') ++i;
    while (i < m_text.size() && IsSpace(m_text[i])) ++i;
    const std::size_t start = i;
    while (i < m_text.size() && IsAsciiLetter(m_text[i])) ++i;
    return i - start >= 3;
  }

 private:
  std::u16string_view m_text;
  std::size_t m_pos = 0;
};

// 29 gives 2029 and 30 gives 1930.
WORD ExpandTwoDigitYear(unsigned year) { return static_cast<WORD>(year < 30 ? 2000 + year : 1900 + year); }

// A year of two digits (00-29 as 20xx) or of three or four.
std::optional<WORD> ReadYear(Cursor& in) {
  std::size_t digits = 0;
  const auto year = in.Number(4, &digits);
  if (!year) return std::nullopt;
  // The digit count decides, not the value: "05" becomes 2005, while "005" stays year 5.
  return digits <= 2 ? ExpandTwoDigitYear(*year) : static_cast<WORD>(*year);
}

// A date with its month named: "January 15, 2024" / "Jan 15 2024", or "15 January 2024" /
// "15-Jan-2024".
bool ReadNamedMonthDate(Cursor& in, SYSTEMTIME& time) {
  std::optional<unsigned> month;
  std::optional<unsigned> day;
  if (in.AtLetter()) {
    month = in.MonthName();
    in.SkipBlanks();
    day = in.Number(2);
    if (!month || !day) return false;
    in.Take(u',');
    in.SkipBlanks();
  } else {
    day = in.Number(2);
    const bool dashed = in.Take(u'-');
    in.SkipBlanks();
    month = in.MonthName();
    // A dash after the day demands one after the month, so "15-Jan 2024" is refused.
    if (!day || !month || (dashed && !in.Take(u'-'))) return false;
    in.SkipBlanks();
  }
  const auto year = ReadYear(in);
  if (!year) return false;
  time.wYear = *year;
  time.wMonth = static_cast<WORD>(*month);
  time.wDay = static_cast<WORD>(*day);
  return true;
}

// "M/D/Y", a date with a month name, or "YYYY-MM-DD" into the date fields.
bool ReadDate(Cursor& in, SYSTEMTIME& time) {
  // A leading letter, or a day followed by a word, means a named month; otherwise a slash in the
  // first token picks M/D/Y, and what is left must use dashes.
  if (in.AtLetter() || in.DayThenWord()) return ReadNamedMonthDate(in, time);
  if (in.TokenHas(u'/')) {
    const auto month = in.Number(2);
    if (!month || !in.Take(u'/')) return false;
    const auto day = in.Number(2);
    if (!day || !in.Take(u'/')) return false;
    const auto year = ReadYear(in);
    if (!year) return false;
    time.wMonth = static_cast<WORD>(*month);
    time.wDay = static_cast<WORD>(*day);
    time.wYear = *year;
    return true;
  }
  // This form takes the year as written, without ReadYear's expansion of two digits.
  const auto year = in.Number(4);
  if (!year || !in.Take(u'-')) return false;
  const auto month = in.Number(2);
  if (!month || !in.Take(u'-')) return false;
  const auto day = in.Number(2);
  if (!day) return false;
  time.wYear = static_cast<WORD>(*year);
  time.wMonth = static_cast<WORD>(*month);
  time.wDay = static_cast<WORD>(*day);
  return true;
}

// "h:mm[:ss]" with an optional "AM"/"PM" into the time fields.
bool ReadTime(Cursor& in, SYSTEMTIME& time) {
  const auto hour = in.Number(2);
  if (!hour || !in.Take(u':')) return false;
  const auto minute = in.Number(2);
  if (!minute) return false;
  // Seconds default to 0, but a second colon requires them: "10:30:" fails.
  std::optional<unsigned> second = 0;
  if (in.Take(u':')) second = in.Number(2);
  if (!second) return false;
  in.SkipBlanks();
  unsigned hour24 = *hour;
  const bool am = in.TakeWord(u"AM");
  const bool pm = !am && in.TakeWord(u"PM");
  if (am || pm) {
    if (hour24 > 12) return false;
    // The remainder maps 12 to 0 before the PM offset: 12 AM is 0, 12 PM is 12 and 3 PM is 15.
    hour24 = hour24 % 12 + (pm ? 12 : 0);
  }
  if (hour24 > 23 || *minute > 59 || *second > 59) return false;
  time.wHour = static_cast<WORD>(hour24);
  time.wMinute = static_cast<WORD>(*minute);
  time.wSecond = static_cast<WORD>(*second);
  return true;
}

}  // namespace

bool FormatDate(DATE date, std::u16string& text) {
  SYSTEMTIME time;
  if (!nx::win::OleDateToSystemTime(date, 1000, time)) return false;
  // Day zero counts as no date, so only the time is written: 0.0 becomes "12:00:00 AM".
  const bool onDayZero = time.wYear == kDayZeroYear && time.wMonth == kDayZeroMonth && time.wDay == kDayZeroDay;
  const bool atMidnight = time.wHour == 0 && time.wMinute == 0 && time.wSecond == 0;
  std::string out;
  if (!onDayZero) {
    out = std::to_string(time.wMonth) + "/" + std::to_string(time.wDay) + "/" + std::to_string(time.wYear);
  }
  // Midnight on a real date is left out: January 15, 2024 at 0:00:00 gives just "1/15/2024".
  if (onDayZero || !atMidnight) {
    // Hours 0 and 12 both show as 12; 15 shows as 3.
    const unsigned hour12 = time.wHour % 12 == 0 ? 12 : time.wHour % 12;
    if (!out.empty()) out += ' ';
    out += std::to_string(hour12) + ":" + TwoDigits(time.wMinute) + ":" + TwoDigits(time.wSecond) +
           (time.wHour < 12 ? " AM" : " PM");
  }
  text = Ascii(out);
  return true;
}

bool ParseDate(std::u16string_view text, DATE& date) {
  Cursor in(text);
  SYSTEMTIME time{};
  time.wYear = kDayZeroYear;
  time.wMonth = kDayZeroMonth;
  time.wDay = kDayZeroDay;
  in.SkipBlanks();
  bool any = false;
  // A colon in the first token means there is no date, so the day-zero fields set above stay.
  // "3:05 PM" is read as a time only, while "1/15/2024 3:05 PM" goes through ReadDate first.
  if (!in.TokenHas(u':')) {
    if (!ReadDate(in, time)) return false;
    any = true;
    in.SkipBlanks();
  }
  if (!in.AtEnd()) {
    if (!ReadTime(in, time)) return false;
    any = true;
    in.SkipBlanks();
  }
  // Text left over after the last part rejects the whole input; empty input has already failed in
  // ReadDate.
  return any && in.AtEnd() && nx::win::SystemTimeToOleDate(time, date);
}

}  // namespace nx::com
