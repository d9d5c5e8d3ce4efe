// Date-time pickers: times shown in a format and read back from what a user types, the
// parent told of each change a user makes, and no input while disabled.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/controls.h"
#include "platform/ui/date_time_format.h"
#include "platform/ui/tests/test_windows.h"
#include "platform/ui/user_input.h"

namespace {

using namespace nx::ui;
using nx::ui::testing::RecordingWindow;

// The third field is the weekday, left at 0 although 28 February 2024 was a Wednesday, so a test
// that reads back another weekday shows it was worked out from the date.
constexpr SYSTEMTIME kBase{2024, 2, 0, 28, 13, 5, 9, 0};  // 28 Feb 2024 13:05:09

// Cuts each UTF-16 unit down to one char, which keeps ASCII text intact; it serves failure
// messages alone.
std::string Narrow(std::u16string_view text) { return {text.begin(), text.end()}; }

TEST(DateTimeFormatTest, TimesAreShownInTheirFormat) {
  struct Case {
    const char16_t* format;
    SYSTEMTIME time;
    const char16_t* shown;
  };
  // Hours 0 and 12 are the edges of the 12-hour clock: 0:30 shows as 12:30 AM and 12:00 as 12:00
  // PM, while 13 wraps to 01. A doubled letter pads to two digits, a single one does not, and a
  // single t gives just the A or P.
  const Case kCases[] = {
      {u"hh:mm tt", kBase, u"01:05 PM"},
      {u"hh:mm tt", {2024, 2, 0, 28, 0, 30, 0, 0}, u"12:30 AM"},
      {u"hh:mm tt", {2024, 2, 0, 28, 12, 0, 0, 0}, u"12:00 PM"},
      {u"h:mm:ss t", {2024, 2, 0, 28, 9, 7, 3, 0}, u"9:07:03 A"},
      {u"HH:mm", kBase, u"13:05"},
      {u"M/d/yyyy", kBase, u"2/28/2024"},
      {u"dd.MM.yy", kBase, u"28.02.24"},
  };
  for (const Case& c : kCases) EXPECT_EQ(FormatDateTime(c.format, c.time), c.shown) << Narrow(c.format);
}

TEST(DateTimeFormatTest, TypedTextIsReadByTheFormat) {
  struct Case {
    const char16_t* format;
    const char16_t* typed;
    std::optional<std::vector<int>> read;  // year, month, day, hour, minute, second
  };
  // Fields the format does not name come from kBase, so every accepted time keeps second 9 and the
  // date formats keep 13:05. An accepted text may have extra spaces, lower-case am or pm and a
  // missing leading zero, but no missing or surplus part.
  const Case kCases[] = {
      {u"hh:mm tt", u"01:05 PM", std::vector{2024, 2, 28, 13, 5, 9}},
      {u"hh:mm tt", u"12:30 am", std::vector{2024, 2, 28, 0, 30, 9}},
      {u"hh:mm tt", u" 7:45   PM ", std::vector{2024, 2, 28, 19, 45, 9}},
      {u"hh:mm tt", u"12:00 PM", std::vector{2024, 2, 28, 12, 0, 9}},
      {u"hh:mm tt", u"13:00 PM", std::nullopt},  // no such hour on a 12-hour clock
      {u"hh:mm tt", u"00:10 AM", std::nullopt},
      {u"hh:mm tt", u"01:60 PM", std::nullopt},
      {u"hh:mm tt", u"01:05 P", std::nullopt},
      {u"hh:mm tt", u"01:05", std::nullopt},
      {u"hh:mm tt", u"01:05 PMX", std::nullopt},
      {u"hh:mm", u"3:20", std::vector{2024, 2, 28, 15, 20, 9}},  // the half of the day kept
      {u"HH:mm", u"3:20", std::vector{2024, 2, 28, 3, 20, 9}},
      {u"M/d/yyyy", u"2/29/2024", std::vector{2024, 2, 29, 13, 5, 9}},
      {u"M/d/yyyy", u"2/30/2024", std::nullopt},
      {u"M/d/yyyy", u"2/29/24", std::nullopt},
      {u"dd.MM.yy", u"01.03.25", std::vector{2025, 3, 1, 13, 5, 9}},
  };
  for (const Case& c : kCases) {
    const std::optional<SYSTEMTIME> read = ParseDateTime(c.format, c.typed, kBase);
    // An assertion, because a time read where none was expected would go on to dereference the
    // empty c.read below.
    ASSERT_EQ(read.has_value(), c.read.has_value()) << Narrow(c.typed);
    if (!read) continue;
    EXPECT_EQ((std::vector<int>{read->wYear, read->wMonth, read->wDay, read->wHour, read->wMinute, read->wSecond}),
              *c.read)
        << Narrow(c.typed);
  }
  // kBase carries weekday 0, so 5 can come only from the new date and not from the base time.
  EXPECT_EQ(ParseDateTime(u"M/d/yyyy", u"3/1/2024", kBase)->wDayOfWeek, 5) << "a Friday";
}

// The parent of a picker: keeps the times it is told of.
class PickerParent : public RecordingWindow {
 public:
  std::vector<SYSTEMTIME> changes;

 protected:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    const auto* notice = reinterpret_cast<const NMDATETIMECHANGE*>(lParam);
    // Other notifications go on to the base class, so only date changes land in the list.
    if (notice->nmhdr.code != DTN_DATETIMECHANGE) return RecordingWindow::OnNotify(wParam, lParam, result);
    changes.push_back(notice->st);
    return TRUE;
  }
};

class DateTimePickerTest : public ::testing::Test {
 protected:
  // The parent is declared before the handle and so is built first; Add needs it to create the
  // picker as its child. The cast below relies on the window class giving a CDateTimeCtrl object.
  DateTimePickerTest() : handle(parent.Add(DATETIMEPICK_CLASS, WS_TABSTOP, kId)) {
    control = static_cast<CDateTimeCtrl*>(CWnd::FromHandle(handle));
  }
  std::u16string Shown() const {
    CString text;
    control->GetWindowText(text);
    return static_cast<const WCHAR*>(text);
  }
  SYSTEMTIME Time() const {
    SYSTEMTIME time{};
    // A picker can also report that it holds no time, so the answer is checked before the fields
    // are used.
    EXPECT_EQ(control->GetTime(&time), static_cast<DWORD>(GDT_VALID));
    return time;
  }
  static constexpr UINT kId = 1013;
  PickerParent parent;
  HWND handle;
  CDateTimeCtrl* control;
};

TEST_F(DateTimePickerTest, TheTimeGoesInAndOutInTheFormat) {
  const SYSTEMTIME made = Time();
  SYSTEMTIME now{};
  GetLocalTime(&now);
  // Only the year is compared, as finer fields may move on between the picker's creation and the
  // GetLocalTime call.
  EXPECT_EQ(made.wYear, now.wYear) << "a new picker holds the local time";
  ASSERT_TRUE(control->SetTime(kBase));
  EXPECT_EQ(Shown(), u"2/28/2024");
  ASSERT_TRUE(control->SetFormat(u"hh:mm tt"));
  EXPECT_EQ(Shown(), u"01:05 PM");
  // SetTime was given weekday 0, yet 3 comes back: the control works out the weekday itself.
  EXPECT_EQ(Time().wDayOfWeek, 3) << "a Wednesday";
  // Even in the leap year 2024 February ends on the 29th, so the 30th is refused and the earlier
  // time stays.
  EXPECT_FALSE(control->SetTime({2024, 2, 0, 30, 1, 0, 0, 0}));
  EXPECT_EQ(Shown(), u"01:05 PM");
  control->SetWindowText(u"09:00 AM");
  EXPECT_EQ(Shown(), u"01:05 PM") << "the text follows the time alone";
  EXPECT_TRUE(parent.changes.empty()) << "the parent hears only of a user's changes";
}

TEST_F(DateTimePickerTest, AUserTypesATimeAndTheParentHearsOfIt) {
  control->SetTime(kBase);
  control->SetFormat(u"hh:mm tt");
  ASSERT_TRUE(user::ReplaceText(handle, u"11:40 pm"));
  EXPECT_EQ(Shown(), u"11:40 pm") << "what is typed, while it is typed";
  EXPECT_EQ(Time().wHour, 23);
  EXPECT_EQ(Time().wMinute, 40);
  // The text is typed one character at a time, but nothing before the final m reads as a time:
  // "11:40 p" still lacks half of its marker. Eight keystrokes therefore give one notice.
  ASSERT_EQ(parent.changes.size(), 1u) << "once the text reads as a new time";
  EXPECT_EQ(parent.changes.back().wHour, 23);
  ::SetFocus(parent.GetSafeHwnd());
  // Losing the focus rewrites the text from the held time, which turns the typed pm into PM.
  EXPECT_EQ(Shown(), u"11:40 PM");

  // A text that is no time leaves the time as it was, and is shown in the format once left.
  ASSERT_TRUE(user::ReplaceText(handle, u"25:00 PM"));
  ::SetFocus(parent.GetSafeHwnd());
  EXPECT_EQ(Shown(), u"11:40 PM");
  EXPECT_EQ(parent.changes.size(), 1u);

  // Typing on from the text shown, and taking back.
  ASSERT_TRUE(user::Type(handle, u"\b\bAM"));
  // Two backspaces take PM off "11:40 PM" and AM is typed in its place, so hour 23 becomes 11. The
  // steps between do not read as a time, which is why just one more change is counted.
  EXPECT_EQ(Time().wHour, 11);
  EXPECT_EQ(parent.changes.size(), 2u);

  ::EnableWindow(handle, FALSE);
  EXPECT_FALSE(user::ReplaceText(handle, u"01:00 AM")) << "a disabled picker takes no input";
  EXPECT_EQ(Time().wHour, 11);
}

}  // namespace
