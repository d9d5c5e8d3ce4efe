/*
 * Builds time zone entries from ICU's zone data anew on each call, so the rules follow the
 * installed wall clock. A name is first brought to ICU's canonical ID; MakeZone then creates the
 * ICU zone, has Rules turn its offsets and yearly changes into biases and weekday rules, and
 * composes the display text. The public functions differ in where the ID comes from: the full
 * enumeration, a caller's text or the host.
 */
#include "platform/win/time_zone_table.h"

#include <unicode/basictz.h>
#include <unicode/locid.h>
#include <unicode/strenum.h>
#include <unicode/stringoptions.h>
#include <unicode/timezone.h>
#include <unicode/tzrule.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>

#include "platform/win/clock.h"

namespace {

constexpr double kMsPerMinute = 60'000;
// Milliseconds from 1601-01-01 (FILETIME's start) to 1970-01-01 (ICU's).
constexpr LONGLONG kEpochMs = 11'644'473'600'000LL;
constexpr const char16_t* kUtcKey = u"Etc/UTC";

icu::UnicodeString Icu(std::u16string_view text) {
  return icu::UnicodeString(text.data(), static_cast<int32_t>(text.size()));
}

std::u16string Text(const icu::UnicodeString& text) { return std::u16string(text.getBuffer(), text.length()); }

// WallClockNow counts 100-ns ticks from 1601; ICU wants milliseconds from 1970.
UDate Now() { return static_cast<double>(static_cast<LONGLONG>(nx::win::WallClockNow() / 10'000) - kEpochMs); }

bool DateOf(UDate ms, SYSTEMTIME& date) {
  // A time before 1601 gives a negative product, which the cast turns into a count of 2^63 or
  // more; FileTimeToSystemTime refuses that.
  const FILETIME at = nx::win::TicksToFileTime(static_cast<ULONGLONG>((static_cast<LONGLONG>(ms) + kEpochMs) * 10'000));
  return FileTimeToSystemTime(&at, &date) != FALSE;
}

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// The yearly rule that names the change at `localMs` (the local time shown before it): the
// n-th weekday of its month, 5 for a day in the month's last seven.
bool WeekdayRule(UDate localMs, SYSTEMTIME& rule) {
  SYSTEMTIME at{};
  if (!DateOf(localMs, at)) return false;
  rule = at;
  rule.wYear = 0;
  // The 25th of a 31-day month gives 32 > 31 and so 5, the last; the 24th gives 23 / 7 + 1 = 4.
  rule.wDay = at.wDay + 7 > DaysInMonth(at.wYear, at.wMonth) ? 5 : static_cast<WORD>((at.wDay - 1) / 7 + 1);
  return true;
}

// Flips the sign, as ICU counts east of UTC and Bias counts west: 3,600,000 ms becomes -60.
LONG Minutes(int32_t ms) { return static_cast<LONG>(-ms / kMsPerMinute); }

// The zone's rules near `now`: its two yearly changes when it keeps daylight time, else the
// one offset it has.
TIME_ZONE_INFORMATION Rules(const icu::BasicTimeZone& zone, UDate now, bool& daylightNow) {
  TIME_ZONE_INFORMATION rules{};
  icu::InitialTimeZoneRule* initial = nullptr;
  icu::AnnualTimeZoneRule* standard = nullptr;
  icu::AnnualTimeZoneRule* daylight = nullptr;
  UErrorCode status = U_ZERO_ERROR;
  zone.getSimpleRulesNear(now, initial, standard, daylight, status);
  // ICU hands the three rules over to the caller; owning them before the first return keeps every
  // path from leaking them.
  const std::unique_ptr<icu::InitialTimeZoneRule> ownInitial(initial);
  const std::unique_ptr<icu::AnnualTimeZoneRule> ownStandard(standard);
  const std::unique_ptr<icu::AnnualTimeZoneRule> ownDaylight(daylight);
  daylightNow = false;
  if (U_FAILURE(status) || initial == nullptr) return rules;
  // Stands for a zone without daylight time, and stays in place when the yearly changes below
  // cannot be worked out.
  rules.Bias = Minutes(initial->getRawOffset() + initial->getDSTSavings());
  SYSTEMTIME today{};
  if (standard == nullptr || daylight == nullptr || !DateOf(now, today)) return rules;
  const int32_t standardOffset = standard->getRawOffset() + standard->getDSTSavings();
  const int32_t daylightOffset = daylight->getRawOffset() + daylight->getDSTSavings();
  UDate standardStart = 0;
  UDate daylightStart = 0;
  SYSTEMTIME standardDate{};
  SYSTEMTIME daylightDate{};
  // Late in a year the rules may begin only with the next one.
  const auto year = [&](const icu::AnnualTimeZoneRule& rule) {
    return std::max<int32_t>(today.wYear, rule.getStartYear());
  };
  // ICU needs the offsets in force before a change, so each rule is given the other's. The start
  // comes back in UTC, and adding the earlier offset gives the local time shown before the change:
  // 01:00 UTC on 25 October 2026 plus Berlin's two summer hours is 03:00, the last Sunday.
  if (!standard->getStartInYear(year(*standard), daylight->getRawOffset(), daylight->getDSTSavings(), standardStart) ||
      !daylight->getStartInYear(year(*daylight), standard->getRawOffset(), standard->getDSTSavings(), daylightStart) ||
      !WeekdayRule(standardStart + daylightOffset, standardDate) ||
      !WeekdayRule(daylightStart + standardOffset, daylightDate)) {
    return rules;
  }
  // Set only once both changes are known, so the two dates are either both filled or both zero.
  // Berlin gets Bias -60, StandardBias 0 and DaylightBias -60.
  rules.Bias = Minutes(standard->getRawOffset());
  rules.StandardBias = Minutes(standard->getDSTSavings());
  rules.DaylightBias = Minutes(daylightOffset - standard->getRawOffset());
  rules.StandardDate = standardDate;
  rules.DaylightDate = daylightDate;
  daylightNow = zone.inDaylightTime(now, status) && U_SUCCESS(status);
  return rules;
}

// "(UTC+01:00) ", "(UTC-03:30) " or "(UTC) " for the standard offset.
std::u16string OffsetText(LONG bias) {
  if (bias == 0) return u"(UTC) ";
  const LONG minutes = bias < 0 ? -bias : bias;
  const auto digit = [](LONG value) { return static_cast<char16_t>(u'0' + value % 10); };
  const LONG hours = minutes / 60;
  const LONG rest = minutes % 60;
  // A negative bias lies east and prints a plus: -345 gives 5 hours and 45 minutes, "(UTC+05:45)
  // ".
  return std::u16string(u"(UTC") + (bias < 0 ? u'+' : u'-') + digit(hours / 10) + digit(hours) + u':' +
         digit(rest / 10) + digit(rest) + u") ";
}

// An entry together with whether daylight time is in force now, which TimeZoneEntry has no field
// for.
struct Zone {
  nx::win::TimeZoneEntry entry;
  bool daylightNow = false;
};

std::optional<Zone> MakeZone(const icu::UnicodeString& id) {
  const std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(id));
  const auto* basic = dynamic_cast<const icu::BasicTimeZone*>(zone.get());
  // ICU answers an ID it does not know with its "unknown" zone, not with null, so that zone must
  // be ruled out as well.
  if (basic == nullptr || *zone == icu::TimeZone::getUnknown()) return std::nullopt;
  Zone result;
  result.entry.key = Text(id);
  result.entry.standardName = result.entry.key;
  result.entry.rules = Rules(*basic, Now(), result.daylightNow);
  icu::UnicodeString name;
  zone->getDisplayName(false, icu::TimeZone::LONG_GENERIC, icu::Locale::getEnglish(), name);
  // Needs the rules filled in above, since the offset shown is their Bias.
  result.entry.display = OffsetText(result.entry.rules.Bias) + result.entry.key;
  if (!name.isEmpty()) result.entry.display += u" (" + Text(name) + u")";
  return result;
}

std::vector<icu::UnicodeString> CanonicalIds() {
  std::vector<icu::UnicodeString> ids;
  UErrorCode status = U_ZERO_ERROR;
  const std::unique_ptr<icu::StringEnumeration> all(
      icu::TimeZone::createTimeZoneIDEnumeration(UCAL_ZONE_TYPE_CANONICAL, nullptr, nullptr, status));
  if (U_FAILURE(status) || all == nullptr) return ids;
  while (const icu::UnicodeString* id = all->snext(status)) {
    if (U_FAILURE(status)) break;
    // Copied, because the string belongs to the enumeration and the next call to snext may
    // overwrite it.
    ids.push_back(*id);
  }
  return ids;
}

// The canonical ID of a zone that ICU knows by `id`; empty for any other text.
icu::UnicodeString Canonical(const icu::UnicodeString& id) {
  icu::UnicodeString canonical;
  UBool system = false;
  UErrorCode status = U_ZERO_ERROR;
  icu::TimeZone::getCanonicalID(id, canonical, system, status);
  // ICU also accepts custom IDs such as "GMT+3"; `system` is false for those, which keeps them out
  // of the table.
  return U_SUCCESS(status) && system ? canonical : icu::UnicodeString();
}

// The table's spelling of a key given in any case, or of a Windows zone name; empty when it
// names no zone of the table.
icu::UnicodeString TableKey(std::u16string_view key) {
  // Tries the cheapest meaning of the text last: the table's own IDs in any case come first, then
  // ICU's other names, then Windows names.
  const icu::UnicodeString wanted = Icu(key);
  const std::vector<icu::UnicodeString> ids = CanonicalIds();
  const auto found = std::find_if(ids.begin(), ids.end(), [&](const icu::UnicodeString& id) {
    return id.caseCompare(wanted, U_FOLD_CASE_DEFAULT) == 0;
  });
  if (found != ids.end()) return *found;
  // Another name of a zone of the table ("Asia/Kolkata" for "Asia/Calcutta"), or a Windows
  // zone name.
  icu::UnicodeString canonical = Canonical(wanted);
  if (!canonical.isEmpty()) return canonical;
  UErrorCode status = U_ZERO_ERROR;
  icu::UnicodeString windowsZone;
  icu::TimeZone::getIDForWindowsID(wanted, nullptr, windowsZone, status);
  // The mapped ID goes through Canonical too, so that the result is spelled as the table spells
  // it.
  return U_SUCCESS(status) && !windowsZone.isEmpty() ? Canonical(windowsZone) : icu::UnicodeString();
}

}  // namespace

DWORD GetTimeZoneInformation(LPTIME_ZONE_INFORMATION zone) {
  if (zone == nullptr) return TIME_ZONE_ID_INVALID;
  *zone = TIME_ZONE_INFORMATION{};
  std::optional<Zone> current = MakeZone(Icu(nx::win::CurrentTimeZoneKey()));
  if (!current) current = MakeZone(Icu(kUtcKey));
  if (!current) return TIME_ZONE_ID_INVALID;
  *zone = current->entry.rules;
  const std::u16string& name = current->entry.standardName;
  // At most 31 characters are copied. The rules just assigned have empty names, so what follows
  // the copy stays zero and ends the string; copying before that assignment would lose the names.
  const size_t length = std::min(name.size(), std::size(zone->StandardName) - 1);
  std::copy_n(name.begin(), length, zone->StandardName);
  std::copy_n(name.begin(), length, zone->DaylightName);
  // Must come before the daylight test, as daylightNow is false for a zone without daylight time
  // too.
  if (zone->DaylightDate.wMonth == 0) return TIME_ZONE_ID_UNKNOWN;
  return current->daylightNow ? TIME_ZONE_ID_DAYLIGHT : TIME_ZONE_ID_STANDARD;
}

namespace nx::win {

std::vector<TimeZoneEntry> TimeZones() {
  std::vector<TimeZoneEntry> zones;
  for (const icu::UnicodeString& id : CanonicalIds()) {
    // An ID that MakeZone cannot turn into a zone is left out.
    if (std::optional<Zone> zone = MakeZone(id)) zones.push_back(std::move(zone->entry));
  }
  return zones;
}

std::optional<TimeZoneEntry> FindTimeZone(std::u16string_view key) {
  const icu::UnicodeString id = TableKey(key);
  if (id.isEmpty()) return std::nullopt;
  std::optional<Zone> zone = MakeZone(id);
  if (!zone) return std::nullopt;
  return std::move(zone->entry);
}

std::u16string CurrentTimeZoneKey() {
  // Asks for the host's zone itself, not ICU's default zone, which a program can replace.
  const std::unique_ptr<icu::TimeZone> host(icu::TimeZone::detectHostTimeZone());
  if (host == nullptr) return kUtcKey;
  icu::UnicodeString id;
  host->getID(id);
  const icu::UnicodeString canonical = Canonical(id);
  // A host zone that ICU does not list as a system zone is reported as UTC.
  return canonical.isEmpty() ? kUtcKey : Text(canonical);
}

}  // namespace nx::win
