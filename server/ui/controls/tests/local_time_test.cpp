// The local date and time texts under several international settings.
#include "server/ui/controls/local_time.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/registry/registry_store.h"
#include "platform/resources/version.h"
#include "platform/sync/message_queue.h"
#include "platform/ui/app_profile.h"
#include "platform/ui/window_messages.h"
#include "server/ui/controls/intl_settings.h"
#include "tests/support/resource_application.h"
#include "tests/support/temp_folder.h"

namespace nx::controls {
namespace {

// The registry names under which the profile is kept.
constexpr nx::resources::ModuleVersionRecord kHostVersion{.companyName = u"Valdora", .productName = u"Plexaro"};
// Constructed during static initialisation, so the names are in place before a test reads the
// profile.
const nx::resources::ModuleVersionRegistrar kHostVersionRegistrar{kHostVersion};

// Builds settings the way ReadIntlSettings does, ending in DeriveIntlSettings, so that widths,
// format and lengths agree with the pattern. The markers are fixed at two characters each.
IntlSettings Settings(int order, bool twentyFourHour, bool leadingZero, std::u16string shortDate, WCHAR dateSep = u'/',
                      WCHAR timeSep = u':') {
  IntlSettings raw;
  raw.dateOrder = order;
  raw.twentyFourHour = twentyFourHour;
  raw.hourLeadingZero = leadingZero;
  raw.dateSeparator = dateSep;
  raw.timeSeparator = timeSep;
  raw.shortDate = std::move(shortDate);
  raw.morningMarker = u"AM";
  raw.eveningMarker = u"PM";
  return DeriveIntlSettings(std::move(raw));
}

// The 0 is the day of the week, which CLocalTime's code does not use. Going through Set also fills
// both counts.
CLocalTime At(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second, WORD ms) {
  CLocalTime time;
  time.Set(SYSTEMTIME{year, month, 0, day, hour, minute, second, ms});
  return time;
}

// The buffer starts full of '?' and the result ends at the first terminator, so a unit the
// formatter skipped before its terminator would show up in the comparison.
std::u16string Date(const CLocalTime& time, int size = 32) {
  std::u16string buffer(static_cast<std::size_t>(size), u'?');
  time.FormatDate(buffer.data(), size);
  return buffer.c_str();
}

std::u16string Time(const CLocalTime& time, bool seconds, bool ms, int size = 32) {
  std::u16string buffer(static_cast<std::size_t>(size), u'?');
  time.FormatTime(buffer.data(), size, seconds, ms);
  return buffer.c_str();
}

// The settings cache is shared by the whole process. The destructor puts month/day/year with a
// 12-hour clock back, so the last settings of one test do not leak into the next.
class LocalTimeTest : public ::testing::Test {
 protected:
  ~LocalTimeTest() override { SetIntlSettings(Settings(0, false, false, u"M/d/yy")); }
};

// Checks the derivation alone: the settings are compared directly and do not pass through the
// cache.
TEST_F(LocalTimeTest, TheShortDatePatternGivesTheWidthsAndTheFormat) {
  struct Case {
    int order;
    std::u16string pattern;
    WCHAR separator;
    std::u16string format;
    int length;
  };
  const Case cases[] = {
      {0, u"M/d/yy", u'/', u"%.1d/%.1d/%.2d", 8},
      {1, u"dd.MM.yyyy", u'.', u"%.2d.%.2d.%.4d", 10},
      {2, u"yyyy-MM-dd", u'-', u"%.4d-%.2d-%.2d", 10},
      {0, u"", u'/', u"%.2d/%.2d/%.4d", 10},  // no letters: two-digit day and month, four-digit year
      {0, u"M/d/yyy", u'/', u"%.1d/%.1d/%.4d", 10},
  };
  for (const Case& c : cases) {
    // In the second row two 'd' and two 'M' give widths of 2, four 'y' give 4, and order 1 puts
    // the day first. In the last row three 'y' are not exactly two, so the year gets four digits.
    const IntlSettings s = Settings(c.order, false, false, c.pattern, c.separator);
    EXPECT_EQ(s.dateFormat, c.format) << static_cast<int>(c.pattern.size());
    EXPECT_EQ(s.dateLength, c.length);
  }
  EXPECT_EQ(Settings(0, false, false, u"M/d/yy").timeLength, 8);
  EXPECT_EQ(Settings(0, true, false, u"M/d/yy").timeLength, 5);
}

// Covers the three known orders, a stored two-digit year and an unknown order. Year 89 is below 90
// and prints as 2089; order 7 takes the default branch, which pads the day to 07 although the
// pattern has a single 'd'.
TEST_F(LocalTimeTest, DatesFollowTheOrderAndTheYearRule) {
  struct Case {
    IntlSettings settings;
    CLocalTime time;
    std::u16string text;
  };
  const Case cases[] = {
      {Settings(0, false, false, u"M/d/yy"), At(2026, 3, 7, 0, 0, 0, 0), u"3/7/26"},
      {Settings(1, false, false, u"dd.MM.yyyy", u'.'), At(2026, 3, 7, 0, 0, 0, 0), u"07.03.2026"},
      {Settings(2, false, false, u"yyyy-MM-dd", u'-'), At(2026, 12, 31, 0, 0, 0, 0), u"2026-12-31"},
      {Settings(2, false, false, u"yyyy-MM-dd", u'-'), At(89, 1, 2, 0, 0, 0, 0), u"2089-01-02"},
      {Settings(7, false, false, u"M/d/yy"), At(2026, 3, 7, 0, 0, 0, 0), u"3/07/26"},  // an unknown order
  };
  for (const Case& c : cases) {
    // FormatDate takes its settings from the cache only, so each row has to be stored there first.
    SetIntlSettings(c.settings);
    EXPECT_EQ(Date(c.time), c.text);
  }
  SetIntlSettings(Settings(0, false, false, u"M/d/yy"));
  // The date length is 8 and the terminator needs one more unit, so 8 units give seven hashes and
  // a terminator, while 9 are enough.
  EXPECT_EQ(Date(At(2026, 3, 7, 0, 0, 0, 0), 8), u"#######");  // needs more than 8 units
  EXPECT_EQ(Date(At(2026, 3, 7, 0, 0, 0, 0), 9), u"3/7/26");
}

// The rows pair the rounding with its limits: 600 ms carry 23:59:59 to midnight unless
// milliseconds are shown, and 499 ms change nothing. Half a second before noon the carry also
// turns the marker to PM. Without a leading zero the hour is padded with a blank, as in " 1:05
// PM".
TEST_F(LocalTimeTest, TimesRoundFillAndTakeTheMarker) {
  struct Case {
    IntlSettings settings;
    CLocalTime time;
    bool seconds;
    bool ms;
    std::u16string text;
  };
  const IntlSettings h24 = Settings(0, true, true, u"M/d/yy");
  const IntlSettings h12 = Settings(0, false, false, u"M/d/yy");
  const Case cases[] = {
      {h24, At(2026, 1, 1, 23, 59, 59, 600), true, false, u"00:00:00"},
      {h24, At(2026, 1, 1, 23, 59, 59, 600), true, true, u"23:59:59:600"},  // every separator is the time separator
      {h24, At(2026, 1, 1, 23, 59, 59, 600), false, true, u"00:00"},        // milliseconds only with seconds
      {h24, At(2026, 1, 1, 9, 5, 7, 499), true, false, u"09:05:07"},
      {h12, At(2026, 1, 1, 0, 5, 7, 0), true, false, u"12:05:07 AM"},
      {h12, At(2026, 1, 1, 13, 5, 7, 0), false, false, u" 1:05 PM"},
      {h12, At(2026, 1, 1, 11, 59, 59, 500), true, false, u"12:00:00 PM"},
      {Settings(0, true, false, u"M/d/yy", u'/', u'.'), At(2026, 1, 1, 7, 8, 9, 10), true, true, u" 7.08.09.010"},
  };
  for (const Case& c : cases) {
    SetIntlSettings(c.settings);
    EXPECT_EQ(Time(c.time, c.seconds, c.ms), c.text);
  }
  SetIntlSettings(h24);
  EXPECT_EQ(Time(At(2026, 1, 1, 1, 2, 3, 4), true, false, 8), u"#######");  // 8 needs 9 units
  EXPECT_EQ(Time(At(2026, 1, 1, 1, 2, 3, 4), true, false, 9), u"01:02:03");
  SetIntlSettings(h12);
  // The 12-hour length of 8 plus 7 for seconds and milliseconds makes 15, so 15 units lack room
  // for the terminator.
  EXPECT_EQ(Time(At(2026, 1, 1, 1, 2, 3, 4), true, true, 15), u"##############");
}

TEST_F(LocalTimeTest, YearsHoursAndTheCountsOfTheDay) {
  struct Case {
    WORD stored;
    int four;
    int two;
  };
  // 89 and 90 lie on either side of the century switch; 100 is the first stored year taken as it
  // is, and its two-digit form is 0.
  for (const Case& c :
       {Case{89, 2089, 89}, Case{90, 1990, 90}, Case{99, 1999, 99}, Case{100, 100, 0}, Case{2026, 2026, 26}}) {
    const CLocalTime time = At(c.stored, 1, 1, 0, 0, 0, 0);
    EXPECT_EQ(time.GetYear(true), c.four) << c.stored;
    EXPECT_EQ(time.GetYear(false), c.two) << c.stored;
  }
  EXPECT_EQ(At(2026, 1, 1, 13, 0, 0, 0).GetHour(false), 1);
  // Only hours above 12 are reduced, so midnight remains 0.
  EXPECT_EQ(At(2026, 1, 1, 0, 0, 0, 0).GetHour(false), 0);
  EXPECT_EQ(At(2026, 1, 1, 13, 0, 0, 0).GetHour(true), 13);

  const CLocalTime leap = At(2024, 3, 1, 1, 2, 3, 4);
  // 31 days of January plus 29 of February, counted from 0.
  EXPECT_EQ(leap.m_dayOfYear, 60u);
  // (1 * 60 + 2) * 60 + 3 = 3723 seconds, times 1000, plus 4 ms.
  EXPECT_EQ(leap.m_millisecondsOfDay, 3723004u);
  EXPECT_EQ(At(2100, 3, 1, 0, 0, 0, 0).m_dayOfYear, 59u);  // not a leap year
  // 2000 is divisible by 400 and so is a leap year, unlike 2100.
  EXPECT_EQ(At(2000, 3, 1, 0, 0, 0, 0).m_dayOfYear, 60u);
}

// Follows a change from the profile through the hidden window into the cache. The store file, the
// application and the runtime services are set up first, because the reload reads the profile.
TEST_F(LocalTimeTest, TheSettingsComeFromTheProfileAndFollowItsChanges) {
  TempFolder folder;
  nx::registry::UseStoreFile(folder.Wide("registry.reg"));
  nx::test::ResourceApplication application;  // no main window to redraw
  nx::model::host::ScopedRuntimeServices services{nx::model::host::RuntimeServices{&application, nullptr, nullptr}};
  const CLocalTime time = At(2026, 3, 7, 14, 5, 0, 0);
  // An earlier test may have filled the cache, in which case formatting alone would not read the
  // profile; the explicit reload does.
  ReloadIntlSettings();
  EXPECT_EQ(Date(time), u"3/7/26") << "the defaults";
  EXPECT_EQ(Time(time, false, false), u" 2:05 PM");

  const HWND window = CreateTimeChangeWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(CreateTimeChangeWindow(), window) << "once per process";
  nx::ui::WriteAppProfileInt(u"intl", u"iDate", 1);
  nx::ui::WriteAppProfileInt(u"intl", u"iTime", 1);
  nx::ui::WriteAppProfileInt(u"intl", u"iTLZero", 1);
  nx::ui::WriteAppProfileString(u"intl", u"sDate", u".");
  // Cut to 15 characters this is "dd.MM.yyyy and ", with three 'd', two 'M' and four 'y', so the
  // widths are still 2, 2 and 4.
  nx::ui::WriteAppProfileString(u"intl", u"sShortDate", u"dd.MM.yyyy and a very long tail");
  EXPECT_EQ(Date(time), u"3/7/26") << "cached until the settings change";
  ::SendMessageW(window, WM_SETTINGCHANGE, 0, 0);
  // SendMessage returns only once the window has handled the message, so the reload is finished
  // here without pumping messages.
  EXPECT_EQ(Date(time), u"07.03.2026");
  EXPECT_EQ(Time(time, false, false), u"14:05");
}

}  // namespace
}  // namespace nx::controls
