#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/ui/beep.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/numeric_edit.h"
#include "platform/ui/tests/test_windows.h"
#include "platform/ui/user_input.h"
#include "platform/ui/window_class.h"

namespace {

using namespace nx::ui;
using nx::ui::testing::RecordingWindow;

constexpr UINT kEditId = 40;

std::u16string RawText(CNumericEdit& edit) {
  // The class's own text, past the numeric edit's answer.
  WCHAR buffer[64];
  const int copied = static_cast<int>(CallClassProcedure(edit, WM_GETTEXT, 64, reinterpret_cast<LPARAM>(buffer)));
  return std::u16string(buffer, static_cast<std::size_t>(copied));
}

std::u16string AnsweredText(HWND window, int bufferSize = 64) {
  std::u16string buffer(static_cast<std::size_t>(bufferSize), u'\0');
  const int copied = GetWindowTextW(window, buffer.data(), bufferSize);
  buffer.resize(static_cast<std::size_t>(copied));
  return buffer;
}

struct NumericEditTest : ::testing::Test {
  CNumericEdit& Make(int mode) {
    edit.emplace(mode);
    EXPECT_TRUE(edit->SubclassWindow(parent.Add(WC_EDIT, WS_TABSTOP, kEditId)));
    return *edit;
  }
  RecordingWindow parent;
  std::optional<CNumericEdit> edit;
};

TEST_F(NumericEditTest, TypedCharactersOutsideTheBaseBeepAndAreDropped) {
  struct Case {
    int mode;
    std::u16string typed;
    std::u16string shown;
    std::size_t beeps;
  };
  const Case cases[] = {
      {CNumericEdit::kSigned, u"-12a", u"-12", 1},
      {CNumericEdit::kUnsigned, u"1-2", u"12", 1},
      {CNumericEdit::kOctal, u"789", u"7", 2},
      {CNumericEdit::kHexadecimal, u"1fGa\b", u"1f", 1},  // backspace passes
  };
  for (const Case& c : cases) {
    CNumericEdit& e = Make(c.mode);
    BeepRecorder beeps;
    ASSERT_TRUE(user::Type(e, c.typed));
    EXPECT_EQ(RawText(e), c.shown) << c.mode;
    EXPECT_EQ(beeps.Count(), c.beeps) << c.mode;
    EXPECT_FALSE(e.IsPristine());
  }
}

TEST_F(NumericEditTest, APasteGoesAheadOnlyWhenEveryCharacterFitsTheBase) {
  CNumericEdit& e = Make(CNumericEdit::kHexadecimal);
  BeepRecorder beeps;
  ASSERT_TRUE(WriteClipboardText(parent, u"1G"));
  ASSERT_TRUE(user::Paste(e));
  EXPECT_EQ(RawText(e), u"");
  EXPECT_EQ(beeps.Count(), 1u);

  ASSERT_TRUE(WriteClipboardText(parent, u"1F"));
  ASSERT_TRUE(user::Paste(e));
  EXPECT_EQ(RawText(e), u"1F");
  EXPECT_EQ(e.GetValue(), 31);

  ASSERT_TRUE(WriteClipboardText(parent, u""));
  ASSERT_TRUE(user::Paste(e));
  EXPECT_EQ(RawText(e), u"1F");
  EXPECT_EQ(beeps.Count(), 2u);
}

TEST_F(NumericEditTest, OthersReadAndWriteItInDecimalWhateverItShows) {
  CNumericEdit& e = Make(CNumericEdit::kHexadecimal);
  EXPECT_EQ(AnsweredText(e), u"");  // nothing set yet: the raw text
  SetWindowTextW(e, u"255");
  EXPECT_EQ(RawText(e), u"FF");
  EXPECT_EQ(AnsweredText(e), u"255");
  EXPECT_EQ(AnsweredText(e, 3), u"25");  // cut to the caller's buffer
  EXPECT_EQ(e.GetValue(), 255);

  BOOL translated = FALSE;
  parent.SetDlgItemInt(kEditId, 4096, FALSE);
  EXPECT_EQ(RawText(e), u"1000");
  EXPECT_EQ(parent.GetDlgItemInt(kEditId, &translated, FALSE), 4096u);
  EXPECT_TRUE(translated);
  EXPECT_EQ(e.SendMessage(WM_GETDLGCODE), DLGC_WANTALLKEYS);
}

TEST_F(NumericEditTest, ValuesAreShownAndReadInTheModesBase) {
  struct Case {
    int mode;
    unsigned long value;
    std::u16string shown;
    long readBack;
  };
  const Case cases[] = {
      {CNumericEdit::kSigned, 0xFFFFFFFFul, u"-1", -1},
      {CNumericEdit::kUnsigned, 42, u"42", 42},
      {CNumericEdit::kOctal, 255, u"377", 255},
      {CNumericEdit::kHexadecimal, 0xBEEF, u"BEEF", 0xBEEF},
  };
  for (const Case& c : cases) {
    CNumericEdit& e = Make(c.mode);
    e.SetValue(c.value);
    EXPECT_EQ(RawText(e), c.shown) << c.mode;
    EXPECT_EQ(e.GetValue(), c.readBack) << c.mode;
  }
  CNumericEdit& e = Make(CNumericEdit::kHexadecimal);
  CallClassProcedure(e, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"zz"));
  EXPECT_EQ(e.GetValue(), 0);  // no number
}

TEST_F(NumericEditTest, SettingTheSameValueLeavesTheTextAndAChangedModeShowsTheValueAgain) {
  CNumericEdit& e = Make(CNumericEdit::kUnsigned);
  e.SetValue(64);
  const std::size_t changes = parent.IdsWith(EN_CHANGE).size();
  e.SetValue(64);
  EXPECT_EQ(parent.IdsWith(EN_CHANGE).size(), changes);
  e.SetMode(CNumericEdit::kOctal);
  EXPECT_EQ(RawText(e), u"100");
  e.SetMode(CNumericEdit::kHexadecimal);
  EXPECT_EQ(RawText(e), u"40");
}

TEST(CharSetEditTest, RefusesWhatItsTestRefuses) {
  RecordingWindow parent;
  CCharSetEdit name([](WCHAR ch) { return ch != u'.' && ch != u'"'; });
  ASSERT_TRUE(name.SubclassWindow(parent.Add(WC_EDIT, WS_TABSTOP, kEditId)));
  BeepRecorder beeps;
  ASSERT_TRUE(user::Type(name, u"a.b\"c"));
  CString text;
  name.GetWindowText(text);
  EXPECT_EQ(text, u"abc");
  EXPECT_EQ(beeps.Count(), 2u);
}

}  // namespace
