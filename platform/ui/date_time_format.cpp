/*
 * Writes a SYSTEMTIME as text by a format of field letters, and reads such text back. Both
 * directions split the format with PartsOf, so they agree on what is a field and what is literal.
 * Writing turns each part into text; parsing moves a Reader through the text in step with the
 * parts, starting from a base time whose values stay for fields the format lacks. The 12-hour
 * fields are joined at the end, and then the whole time is checked and its weekday set.
 */
#include "platform/ui/date_time_format.h"

#include <vector>

#include "platform/text/format.h"
#include "platform/win/calendar.h"

namespace nx::ui {
namespace {

constexpr int kNoon = 12;
// 29 is read as 2029 and 30 as 1930.
constexpr int kCenturyPivot = 30;  // two-digit years below it are of the 2000s

// A run of one field letter, or a character of the format that stands as it is (letter 0).
struct FormatPart {
  char16_t letter = 0;
  bool wide = false;  // two digits ("hh"), four for the year ("yyyy"), "AM" for "tt"
  char16_t literal = 0;
};

// Case matters: m is minutes and M months, h the 12-hour and H the 24-hour clock. There is no
// quoting, so one of these letters in a word of the format is taken as a field.
bool IsFieldLetter(char16_t c) { return std::u16string_view(u"hHmstdMy").find(c) != std::u16string_view::npos; }

std::vector<FormatPart> PartsOf(std::u16string_view format) {
  std::vector<FormatPart> parts;
  for (std::size_t at = 0; at < format.size();) {
    const char16_t c = format[at];
    if (!IsFieldLetter(c)) {
      parts.push_back({.literal = c});
      ++at;
      continue;
    }
    std::size_t run = 1;
    while (at + run < format.size() && format[at + run] == c) ++run;
    // The whole run is one part, however long. "yyy" already counts as the four-digit year, while
    // "y" and "yy" are both the short one.
    parts.push_back({.letter = c, .wide = c == u'y' ? run >= 3 : run >= 2});
    at += run;
  }
  return parts;
}

std::u16string Number(int value, bool twoDigits) { return text::Format(twoDigits ? u"%02d" : u"%d", value); }

std::u16string FieldText(const FormatPart& part, const SYSTEMTIME& time) {
  switch (part.letter) {
    case u'h':
      // Hours 0 and 12 both show as 12, and 13 shows as 1.
      return Number(time.wHour % kNoon == 0 ? kNoon : time.wHour % kNoon, part.wide);
    case u'H':
      return Number(time.wHour, part.wide);
    case u'm':
      return Number(time.wMinute, part.wide);
    case u's':
      return Number(time.wSecond, part.wide);
    case u't':
      return time.wHour < kNoon ? (part.wide ? u"AM" : u"A") : (part.wide ? u"PM" : u"P");
    case u'd':
      return Number(time.wDay, part.wide);
    case u'M':
      return Number(time.wMonth, part.wide);
    default:
      // The short year is padded even for a single "y": 2005 gives "05".
      return part.wide ? text::Format(u"%04d", time.wYear) : Number(time.wYear % 100, true);
  }
}

char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }

// Reads the text part by part; the fields found go into `time`, the half of the day into `pm`.
class Reader {
 public:
  explicit Reader(std::u16string_view text) : m_text(text) {}

  // Returns true even when there is nothing to skip, so a blank in the format matches any number
  // of blanks, or none.
  bool Blanks() {
    while (m_at < m_text.size() && m_text[m_at] == u' ') ++m_at;
    return true;
  }
  bool End() { return Blanks() && m_at == m_text.size(); }

  bool Literal(char16_t c) {
    if (c == u' ') return Blanks();
    if (m_at == m_text.size() || m_text[m_at] != c) return false;
    ++m_at;
    return true;
  }

  bool Digits(std::size_t least, std::size_t most, int& value) {
    std::size_t count = 0;
    value = 0;
    // Takes as many digits as allowed, so fields without a separator need their full width: "HHmm"
    // reads "0930" as 09 and 30. The caller's limit of four digits keeps the value small.
    while (count < most && m_at < m_text.size() && m_text[m_at] >= u'0' && m_text[m_at] <= u'9') {
      value = value * 10 + (m_text[m_at++] - u'0');
      ++count;
    }
    return count >= least;
  }

  bool HalfOfDay(bool wide, bool& pm) {
    if (m_at == m_text.size()) return false;
    const char16_t first = Upper(m_text[m_at]);
    if (first != u'A' && first != u'P') return false;
    ++m_at;
    // The increment also consumes the M. A single "t" reads one letter, so "PM" would leave an M
    // that the next part or the end check refuses.
    if (wide && (m_at == m_text.size() || Upper(m_text[m_at++]) != u'M')) return false;
    pm = first == u'P';
    return true;
  }

 private:
  std::u16string_view m_text;
  std::size_t m_at = 0;
};

}  // namespace

std::u16string FormatDateTime(std::u16string_view format, const SYSTEMTIME& time) {
  std::u16string text;
  for (const FormatPart& part : PartsOf(format))
    text += part.letter == 0 ? std::u16string(1, part.literal) : FieldText(part, time);
  return text;
}

std::optional<SYSTEMTIME> ParseDateTime(std::u16string_view format, std::u16string_view text, const SYSTEMTIME& base) {
  SYSTEMTIME time = base;
  // Without an AM/PM field the base decides the half: with a base of 15:00, "4:30" read by "h:mm"
  // becomes 16:30.
  bool pm = base.wHour >= kNoon;
  int hour12 = -1;    // the hour of a 12-hour field, when the format has one
  bool half = false;  // the format has AM/PM
  Reader reader(text);
  reader.Blanks();
  for (const FormatPart& part : PartsOf(format)) {
    if (part.letter == 0) {
      if (!reader.Literal(part.literal)) return std::nullopt;
      continue;
    }
    if (part.letter == u't') {
      if (!reader.HalfOfDay(part.wide, pm)) return std::nullopt;
      half = true;
      continue;
    }
    const bool fourDigits = part.letter == u'y' && part.wide;
    const bool twoDigitYear = part.letter == u'y' && !part.wide;
    int value = 0;
    // Padding is optional, so "MM" accepts "3"; the years must have exactly two or four digits.
    if (!reader.Digits(fourDigits ? 4 : twoDigitYear ? 2 : 1, fourDigits ? 4 : 2, value)) return std::nullopt;
    switch (part.letter) {
      case u'h':
        // Checked here because the later remainder by 12 would turn 13 into a valid 1.
        if (value < 1 || value > kNoon) return std::nullopt;
        hour12 = value;
        break;
      case u'H':
        time.wHour = static_cast<WORD>(value);
        break;
      case u'm':
        time.wMinute = static_cast<WORD>(value);
        break;
      case u's':
        time.wSecond = static_cast<WORD>(value);
        break;
      case u'd':
        time.wDay = static_cast<WORD>(value);
        break;
      case u'M':
        time.wMonth = static_cast<WORD>(value);
        break;
      default:
        time.wYear = static_cast<WORD>(twoDigitYear ? (value < kCenturyPivot ? 2000 : 1900) + value : value);
        break;
    }
  }
  if (!reader.End()) return std::nullopt;
  if (hour12 >= 0 || half) {
    // Done after the loop, since AM/PM may stand before or after the hour. 12 becomes 0 first, so
    // 12 AM is hour 0 and 12 PM is hour 12. Without a 12-hour field, the hour from an H field or
    // the base is moved into the chosen half.
    const int hour = hour12 >= 0 ? hour12 % kNoon : time.wHour % kNoon;
    time.wHour = static_cast<WORD>(hour + (pm ? kNoon : 0));
  }
  if (!NormalizeSystemTime(time)) return std::nullopt;
  return time;
}

bool NormalizeSystemTime(SYSTEMTIME& time) {
  LONGLONG ms = 0;
  if (!win::calendar::SystemTimeToUnixMs(time, ms)) return false;
  // Only the weekday is taken from the converted time; the other fields stay as given.
  time.wDayOfWeek = win::calendar::UnixMsToSystemTime(ms).wDayOfWeek;
  return true;
}

}  // namespace nx::ui
