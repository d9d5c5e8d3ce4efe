/*
 * Reads the raw date and time conventions from the profile, derives widths, the date format and
 * text lengths from them, and keeps one result for the process behind a mutex. ReadIntlSettings
 * does its work without touching the cache; SetIntlSettings stores a result under the lock.
 * IntlLock holds that lock for its whole lifetime and fills an empty cache first, so a reference
 * from Settings() may be used only while the lock object lives.
 */
#include "server/ui/controls/intl_settings.h"

#include <algorithm>
#include <mutex>
#include <optional>

#include "platform/sync/ordered_mutex.h"
#include "platform/text/format.h"
#include "platform/ui/app_profile.h"

namespace nx::controls {
namespace {

constexpr std::u16string_view kSection = u"intl";
constexpr std::size_t kMaxShortDate = 15;
constexpr std::size_t kMaxMarker = 7;

struct Cache {
  nx::sync::OrderedMutex mutex{nx::sync::LockLevel::kUiState};
  std::optional<IntlSettings> settings;
};

// Allocated once and never deleted, so a thread still formatting during process exit does not meet
// a destroyed mutex.
Cache& TheCache() {
  static auto* cache = new Cache();
  return *cache;
}

std::size_t CountLetter(std::u16string_view text, char16_t lower, char16_t upper) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [&](char16_t ch) { return ch == lower || ch == upper; }));
}

std::u16string ProfileText(std::u16string_view entry, std::u16string_view fallback, std::size_t maxLength) {
  std::u16string text = nx::ui::GetAppProfileString(kSection, entry, fallback);
  if (text.size() > maxLength) text.resize(maxLength);
  return text;
}

WCHAR ProfileChar(std::u16string_view entry, WCHAR fallback) {
  const std::u16string text = nx::ui::GetAppProfileString(kSection, entry, std::u16string(1, fallback));
  return text.empty() ? fallback : text.front();
}

}  // namespace

IntlSettings DeriveIntlSettings(IntlSettings raw) {
  IntlSettings s = std::move(raw);
  // Only a lone letter gives width 1; "dd" and a pattern without any 'd' both give 2.
  s.dayWidth = CountLetter(s.shortDate, u'd', u'D') == 1 ? 1 : 2;
  s.monthWidth = CountLetter(s.shortDate, u'm', u'M') == 1 ? 1 : 2;
  s.twoDigitYear = CountLetter(s.shortDate, u'y', u'Y') == 2;
  const int yearWidth = s.twoDigitYear ? 2 : 4;
  int first = s.monthWidth, second = s.dayWidth, third = yearWidth;
  if (s.dateOrder == IntlSettings::kDayMonthYear) {
    first = s.dayWidth;
    second = s.monthWidth;
  } else if (s.dateOrder == IntlSettings::kYearMonthDay) {
    first = yearWidth;
    third = s.dayWidth;
  }
  // This builds a format with a format: "%%" leaves a percent sign and "%d" becomes a width, so
  // widths 2, 2, 4 with '.' give "%.2d.%.2d.%.4d".
  s.dateFormat = nx::text::Format(u"%%.%dd%c%%.%dd%c%%.%dd", first, s.dateSeparator, second, s.dateSeparator, third);
  s.dateLength = s.twoDigitYear ? 8 : 10;
  const std::size_t marker = std::max(s.morningMarker.size(), s.eveningMarker.size());
  s.timeLength = s.twentyFourHour ? 5 : 5 + static_cast<int>(marker) + 1;
  return s;
}

IntlSettings ReadIntlSettings() {
  IntlSettings raw;
  raw.dateOrder = nx::ui::GetAppProfileInt(kSection, u"iDate", IntlSettings::kMonthDayYear);
  raw.twentyFourHour = nx::ui::GetAppProfileInt(kSection, u"iTime", 0) != 0;
  raw.hourLeadingZero = nx::ui::GetAppProfileInt(kSection, u"iTLZero", 0) != 0;
  raw.dateSeparator = ProfileChar(u"sDate", u'/');
  raw.timeSeparator = ProfileChar(u"sTime", u':');
  raw.shortDate = ProfileText(u"sShortDate", u"M/d/yy", kMaxShortDate);
  raw.morningMarker = ProfileText(u"s1159", u"AM", kMaxMarker);
  raw.eveningMarker = ProfileText(u"s2359", u"PM", kMaxMarker);
  return DeriveIntlSettings(std::move(raw));
}

void ReloadIntlSettings() { SetIntlSettings(ReadIntlSettings()); }

// Nothing is derived here: pass settings that went through DeriveIntlSettings, or dateFormat and
// the lengths will not match the raw fields.
void SetIntlSettings(const IntlSettings& settings) {
  Cache& cache = TheCache();
  std::lock_guard lock(cache.mutex);
  cache.settings = settings;
}

namespace detail {

IntlLock::IntlLock() {
  Cache& cache = TheCache();
  cache.mutex.lock();
  if (!cache.settings) {
    // The profile is read without the lock held: the registry has locks of its own.
    cache.mutex.unlock();
    IntlSettings read = ReadIntlSettings();
    cache.mutex.lock();
    // Another thread may have filled the cache while the lock was released; its settings stay, so
    // a newer SetIntlSettings is not overwritten by this read.
    if (!cache.settings) cache.settings = std::move(read);
  }
}

IntlLock::~IntlLock() { TheCache().mutex.unlock(); }

const IntlSettings& IntlLock::Settings() const { return *TheCache().settings; }

}  // namespace detail
}  // namespace nx::controls
