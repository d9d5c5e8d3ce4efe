/*
 * Drives controls as a user would, by clicking, typing, pasting and spinning, and checks the text,
 * state and notifications that result. The controls sit on a RecordingWindow, whose IdsWith(code)
 * lists the ids that sent a given notification. Where a parent has to answer and not just listen,
 * a derived class overrides OnNotify or a handler is registered for the code. HexEdit goes the
 * other way and takes over the control's own messages, which shows that typing, pasting, setting
 * and reading text pass through them. Sending messages directly stands for the program's own
 * actions, which may notify differently from a user's.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/text/format.h"
#include "platform/text/numbers.h"
#include "platform/ui/beep.h"
#include "platform/ui/bitmap_table.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/gdi.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_windows.h"
#include "platform/ui/user_input.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_icon.h"

namespace {

using namespace nx::ui;
using nx::ui::testing::RecordingWindow;

// Asks the window for its text, so a subclass that answers WM_GETTEXT decides the result. The text
// in the window's record can differ, as with HexEdit: "FF" in the record, "255" from here.
CString TextOf(HWND window) {
  CString text;
  CWnd::FromHandle(window)->GetWindowText(text);
  return text;
}

TEST(ButtonTest, ClicksAdvanceTheCheckByStyleAndNotifyTheParent) {
  struct Case {
    const char* name;
    DWORD style;
    // One expected check per click, so the length is also the number of clicks made and of
    // BN_CLICKED notifications expected.
    std::vector<UINT> checksAfterClicks;
  };
  const Case cases[] = {
      {"auto check box", BS_AUTOCHECKBOX, {BST_CHECKED, BST_UNCHECKED}},
      {"auto three states", BS_AUTO3STATE, {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}},
      {"plain check box", BS_CHECKBOX, {BST_UNCHECKED, BST_UNCHECKED}},
      {"push button", BS_PUSHBUTTON, {BST_UNCHECKED}},
  };
  for (const Case& c : cases) {
    RecordingWindow parent;
    HWND button = parent.Add(WC_BUTTON, c.style, 7);
    for (UINT expected : c.checksAfterClicks) {
      ASSERT_TRUE(user::Click(button)) << c.name;
      EXPECT_EQ(SendMessageW(button, BM_GETCHECK, 0, 0), static_cast<LRESULT>(expected)) << c.name;
    }
    EXPECT_EQ(parent.IdsWith(BN_CLICKED).size(), c.checksAfterClicks.size()) << c.name;
  }
}

TEST(ButtonTest, ADisabledOrHiddenButtonCannotBeClicked) {
  RecordingWindow parent;
  HWND button = parent.Add(WC_BUTTON, BS_AUTOCHECKBOX, 7);
  EnableWindow(button, FALSE);
  EXPECT_FALSE(user::Click(button));
  SendMessageW(button, BM_CLICK, 0, 0);  // not even by message
  // Enabled again first, so that the next refusal can only come from the hidden parent.
  EnableWindow(button, TRUE);
  ShowWindow(parent, SW_HIDE);
  EXPECT_FALSE(user::Click(button));
  EXPECT_EQ(SendMessageW(button, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_TRUE(parent.notifications.empty());
}

TEST(ButtonTest, ARadioButtonUnchecksOnlyItsGroup) {
  RecordingWindow parent;
  // WS_GROUP starts a group that runs up to the next control with WS_GROUP: ids 1 to 3 belong
  // together, and 4 starts another.
  HWND first = parent.Add(WC_BUTTON, BS_AUTORADIOBUTTON | WS_GROUP, 1);
  HWND second = parent.Add(WC_BUTTON, BS_AUTORADIOBUTTON, 2);
  HWND check = parent.Add(WC_BUTTON, BS_AUTOCHECKBOX, 3);
  HWND otherGroup = parent.Add(WC_BUTTON, BS_AUTORADIOBUTTON | WS_GROUP, 4);
  // Three controls start out checked. The click on the second button may clear just one of them,
  // the radio button in its own group.
  SendMessageW(first, BM_SETCHECK, BST_CHECKED, 0);
  SendMessageW(check, BM_SETCHECK, BST_CHECKED, 0);
  SendMessageW(otherGroup, BM_SETCHECK, BST_CHECKED, 0);
  ASSERT_TRUE(user::Click(second));
  EXPECT_EQ(parent.IsDlgButtonChecked(1), BST_UNCHECKED);
  EXPECT_EQ(parent.IsDlgButtonChecked(2), BST_CHECKED);
  EXPECT_EQ(parent.IsDlgButtonChecked(3), BST_CHECKED);  // not a radio button
  EXPECT_EQ(parent.IsDlgButtonChecked(4), BST_CHECKED);  // another group
  EXPECT_EQ(parent.GetCheckedRadioButton(1, 2), 2);
}

TEST(ButtonTest, ShowsTheBitmapItIsGiven) {
  RecordingWindow parent;
  auto* button = static_cast<CButton*>(CWnd::FromHandle(parent.Add(WC_BUTTON, BS_PUSHBUTTON | BS_BITMAP, 1280)));
  HBITMAP normal = LoadBitmapW(nullptr, MAKEINTRESOURCEW(499));
  HBITMAP disabled = LoadBitmapW(nullptr, MAKEINTRESOURCEW(500));
  EXPECT_EQ(button->SetBitmap(normal), nullptr);
  // Setting a bitmap returns the one shown before, which is how the caller gets its handle back.
  EXPECT_EQ(button->SetBitmap(disabled), normal);
  EXPECT_EQ(button->GetBitmap(), disabled);
  EXPECT_EQ(BitmapSourceOf(button->GetBitmap())->id, 500u);
  // The bitmaps are deleted by the test that loaded them, and from then on the handle leads to no
  // source.
  DeleteObject(reinterpret_cast<HGDIOBJ>(normal));
  DeleteObject(reinterpret_cast<HGDIOBJ>(disabled));
  EXPECT_FALSE(BitmapSourceOf(disabled));
}

// A picture of 32 by 24 pixels, declared by size.
constexpr UINT kPictureId = 6201;
constexpr BitmapDeclaration kPictures[] = {{kPictureId, {32, 24}}};
// Constructed during static initialisation, so the picture's size is known before a test loads it.
const BitmapTableRegistrar kPictureTable{kPictures};

TEST(StaticTest, APictureStaticShowsOnlyImagesOfItsKindAndHandsBackTheOneBefore) {
  struct Case {
    const char* name;
    DWORD style;
    // The image type the control accepts; empty for a static that shows text and takes neither.
    std::optional<UINT> shownType;
  };
  const Case cases[] = {
      {"bitmap static", SS_BITMAP, IMAGE_BITMAP},
      {"icon static", SS_ICON, IMAGE_ICON},
      {"text static", SS_NOPREFIX, std::nullopt},
  };
  // The same two handles serve for both image types, as the test only compares the values handed
  // back.
  const auto first = reinterpret_cast<LPARAM>(LoadBitmapW(nullptr, MAKEINTRESOURCEW(499)));
  const auto second = reinterpret_cast<LPARAM>(LoadBitmapW(nullptr, MAKEINTRESOURCEW(500)));
  for (const Case& c : cases) {
    RecordingWindow parent;
    HWND control = parent.Add(WC_STATIC, c.style, 1);
    for (const UINT type : {IMAGE_BITMAP, IMAGE_ICON}) {
      // An empty optional equals no type, so for the text static this is false in both rounds and
      // 0 is expected throughout.
      const bool shown = c.shownType == type;
      EXPECT_EQ(SendMessageW(control, STM_SETIMAGE, type, first), 0) << c.name << type;
      // An accepted image comes back when the next one replaces it. An image of the wrong kind is
      // not kept, so there is nothing to return.
      EXPECT_EQ(SendMessageW(control, STM_SETIMAGE, type, second), shown ? first : 0) << c.name << type;
      EXPECT_EQ(SendMessageW(control, STM_GETIMAGE, type, 0), shown ? second : 0) << c.name << type;
    }
    const bool icon = c.shownType == IMAGE_ICON;
    EXPECT_EQ(SendMessageW(control, STM_GETICON, 0, 0), icon ? second : 0) << c.name;
    // The icon messages and the image messages with IMAGE_ICON share one picture: STM_SETICON
    // returns the second handle set above, and STM_GETIMAGE then finds the first.
    EXPECT_EQ(SendMessageW(control, STM_SETICON, static_cast<WPARAM>(first), 0), icon ? second : 0) << c.name;
    EXPECT_EQ(SendMessageW(control, STM_GETIMAGE, IMAGE_ICON, 0), icon ? first : 0) << c.name;
  }
  DeleteObject(reinterpret_cast<HGDIOBJ>(first));
  DeleteObject(reinterpret_cast<HGDIOBJ>(second));
}

TEST(StaticTest, APictureStaticTakesItsPicturesSizeAndLeavesThePictureToItsOwner) {
  RecordingWindow parent;
  auto* bitmapStatic = static_cast<CStatic*>(CWnd::FromHandle(parent.Add(WC_STATIC, SS_BITMAP, 1)));
  auto* iconStatic = static_cast<CStatic*>(CWnd::FromHandle(parent.Add(WC_STATIC, SS_ICON, 2)));
  HBITMAP bitmap = LoadBitmapW(nullptr, MAKEINTRESOURCEW(kPictureId));
  HICON icon = LoadIconW(nullptr, MAKEINTRESOURCEW(kPictureId));
  // Id 499 is not in kPictures, so this bitmap has no known size.
  HBITMAP undeclared = LoadBitmapW(nullptr, MAKEINTRESOURCEW(499));
  EXPECT_EQ(bitmapStatic->SetBitmap(bitmap), nullptr);
  EXPECT_EQ(iconStatic->SetIcon(icon), nullptr);
  EXPECT_EQ(bitmapStatic->GetBitmap(), bitmap);
  EXPECT_EQ(iconStatic->GetIcon(), icon);
  EXPECT_EQ(iconStatic->GetBitmap(), nullptr);
  for (CStatic* control : {bitmapStatic, iconStatic}) {
    CRect rect;
    control->GetWindowRect(&rect);
    EXPECT_EQ(rect.Size(), CSize(32, 24)) << control->GetDlgCtrlID();
  }
  // A picture of no known size leaves the control as it is.
  EXPECT_EQ(bitmapStatic->SetBitmap(undeclared), bitmap);
  // The undeclared bitmap is now the one shown, yet the size is still the 32 by 24 taken from the
  // picture before it.
  CRect rect;
  bitmapStatic->GetWindowRect(&rect);
  EXPECT_EQ(rect.Size(), CSize(32, 24));

  ::DestroyWindow(bitmapStatic->m_hWnd);
  ::DestroyWindow(iconStatic->m_hWnd);
  EXPECT_TRUE(BitmapSourceOf(undeclared)) << "the control does not destroy the picture it shows";
  EXPECT_TRUE(IconSourceOf(icon));
  // Deleting succeeds only while the handle is still good, so these calls also prove that
  // destroying the controls left the pictures alone.
  EXPECT_TRUE(DeleteObject(reinterpret_cast<HGDIOBJ>(bitmap)));
  EXPECT_TRUE(DeleteObject(reinterpret_cast<HGDIOBJ>(undeclared)));
  EXPECT_TRUE(DestroyIcon(icon));
}

TEST(EditTest, TypingRespectsTheLimitAndTheStyle) {
  RecordingWindow parent;
  BeepRecorder beeps;
  HWND limited = parent.Add(WC_EDIT, ES_AUTOHSCROLL, 1);
  HWND digits = parent.Add(WC_EDIT, ES_NUMBER, 2);
  HWND readOnly = parent.Add(WC_EDIT, ES_READONLY, 3, u"fixed");
  // The limit counts characters: of "abcd" the fourth is refused with a beep and EN_MAXTEXT.
  parent.GetDlgItemAs<CEdit>(1)->LimitText(3);

  ASSERT_TRUE(user::Type(limited, u"abcd"));
  EXPECT_EQ(TextOf(limited), u"abc");
  // Two backspaces take "abc" down to "a", which leaves room under the limit for the 'Z'.
  ASSERT_TRUE(user::Type(limited, u"\b\bZ"));
  EXPECT_EQ(TextOf(limited), u"aZ");
  ASSERT_TRUE(user::Type(digits, u"1x2"));
  EXPECT_EQ(TextOf(digits), u"12");
  ASSERT_TRUE(user::Type(readOnly, u"!"));
  EXPECT_EQ(TextOf(readOnly), u"fixed");
  EXPECT_EQ(beeps.Count(), 3u);  // the fourth character, the 'x' and the '!'
  // Only the full edit sends EN_MAXTEXT; the digit and read-only edits refuse with a beep alone.
  EXPECT_EQ(parent.IdsWith(EN_MAXTEXT), std::vector<UINT>{1});
  EXPECT_TRUE(parent.GetDlgItemAs<CEdit>(1)->GetModify());
}

TEST(EditTest, SettingTheTextNotifiesAndResetsTheSelection) {
  RecordingWindow parent;
  HWND handle = parent.Add(WC_EDIT, ES_AUTOHSCROLL, 1);
  auto* edit = parent.GetDlgItemAs<CEdit>(1);
  edit->SetWindowText(u"hello");
  // Text set by the program is reported in a single-line edit, but it does not count as a
  // modification by the user.
  EXPECT_EQ(parent.IdsWith(EN_CHANGE), std::vector<UINT>{1});
  EXPECT_FALSE(edit->GetModify());
  // An end of -1 stands for the end of the text, so in "hello" the selection runs from 1 to 5.
  edit->SetSel(1, -1);
  int start = 0;
  int end = 0;
  edit->GetSel(start, end);
  EXPECT_EQ(start, 1);
  EXPECT_EQ(end, 5);
  // Replaces the selected "ello", leaving "h" followed by "i!", and sends the second EN_CHANGE.
  edit->ReplaceSel(u"i!");
  EXPECT_EQ(TextOf(handle), u"hi!");
  EXPECT_EQ(parent.IdsWith(EN_CHANGE).size(), 2u);
}

TEST(EditTest, AMultilineEditGivenItsTextTellsNoChange) {
  RecordingWindow parent;
  HWND handle = parent.Add(WC_EDIT, ES_MULTILINE, 1);
  SetWindowTextW(handle, u"line 1\r\nline 2");
  EXPECT_TRUE(parent.IdsWith(EN_CHANGE).empty());
  // EN_UPDATE is still sent, so a parent that wants to hear of text set in a multiline edit can
  // listen for that.
  EXPECT_EQ(parent.IdsWith(EN_UPDATE), std::vector<UINT>{1});
  ASSERT_TRUE(user::Type(handle, u"!"));
  EXPECT_EQ(parent.IdsWith(EN_CHANGE), std::vector<UINT>{1});  // typing is a change
}

TEST(EditTest, PasteCopyAndCutGoThroughTheClipboard) {
  RecordingWindow parent;
  HWND edit = parent.Add(WC_EDIT, ES_AUTOHSCROLL, 1);
  ASSERT_TRUE(WriteClipboardText(nullptr, u"12\r\n34"));
  ASSERT_TRUE(user::Paste(edit));
  EXPECT_EQ(TextOf(edit), u"12");  // a single-line edit takes the first line

  // Selects just the "1" of "12", so the cut moves that to the clipboard and leaves "2".
  SendMessageW(edit, EM_SETSEL, 0, 1);
  ASSERT_TRUE(user::Type(edit, u"\x18"));  // Ctrl+X
  EXPECT_EQ(TextOf(edit), u"2");
  EXPECT_EQ(ReadClipboardText(nullptr), u"1");

  SendMessageW(edit, EM_LIMITTEXT, 3, 0);
  ASSERT_TRUE(WriteClipboardText(nullptr, u"abcdef"));
  // Puts the caret behind the "2" with nothing selected. The limit of 3 then leaves room for two
  // of the six characters.
  SendMessageW(edit, EM_SETSEL, 1, 1);
  ASSERT_TRUE(user::Paste(edit));
  EXPECT_EQ(TextOf(edit), u"2ab");  // cut to the room left
}

// The shape of a numeric edit: takes over an edit, lets through only hexadecimal digits,
// shows numbers in hexadecimal and answers for its text in decimal.
class HexEdit : public CEdit {
 protected:
  // Refuses bad input before the edit sees it, and converts text on its way in and out, so the
  // edit holds hexadecimal while callers deal in decimal: setting "255" shows "FF", and reading it
  // back gives "255". Whatever is not settled here must go on to CEdit, or the edit would stop
  // working.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_CHAR:
        // Codes below 0x20 are control characters such as backspace and Ctrl+A; they have to pass,
        // or editing by keyboard would break.
        if (wParam >= 0x20 && Digit(static_cast<char16_t>(wParam)) < 0) {
          MessageBeep(0xFFFFFFFF);
          return 0;
        }
        break;
      case WM_PASTE: {
        const auto text = ReadClipboardText(m_hWnd);
        // One wrong character refuses the whole paste: "1G" inserts nothing, not even the "1". A
        // clipboard without text is refused in the same way.
        if (!text || std::any_of(text->begin(), text->end(), [](char16_t c) { return Digit(c) < 0; })) {
          MessageBeep(0xFFFFFFFF);
          return 0;
        }
        break;
      }
      case WM_GETTEXT:
        // Takes the text through Shown, which reads the window's record. Asking with GetWindowText
        // would send WM_GETTEXT back to this case without end. wParam is the size of the caller's
        // buffer.
        return CopyText(nx::text::Format(u"%u", Shown()), reinterpret_cast<LPWSTR>(lParam), static_cast<int>(wParam));
      case WM_SETTEXT: {
        const auto value = static_cast<unsigned>(nx::text::ParseLong(reinterpret_cast<LPCWSTR>(lParam)).value);
        const std::u16string shown = nx::text::Format(u"%X", value);
        // Hands the converted text to the edit's own procedure, with the string kept in a local so
        // that it lives through the call.
        return DefWindowProc(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(shown.c_str()));
      }
      default:
        break;
    }
    return CEdit::WindowProc(message, wParam, lParam);
  }

 private:
  // The value 0 to 15 of a hexadecimal digit in either letter case, or -1 for another character,
  // which the filters above use as their test.
  static int Digit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
  }
  // Builds the number digit by digit: "FF1" goes 15, 255, 4081. Empty text gives 0, and beyond
  // eight digits only the low 32 bits remain. It relies on the text holding nothing but
  // hexadecimal digits, which the filters in WindowProc see to for typing and pasting.
  unsigned Shown() const {
    unsigned value = 0;
    for (char16_t c : FindWindowRecord(m_hWnd)->text) value = value * 16 + static_cast<unsigned>(Digit(c));
    return value;
  }
};

// Exchanges a plain int with the control and knows nothing of hexadecimal; the conversion is left
// to the HexEdit attached to id 1009.
class HexDialog : public RecordingWindow {
 public:
  int value = 0;
  void DoDataExchange(CDataExchange* dx) override { DDX_Text(dx, 1009, value); }
};

TEST(EditTest, ASubclassSeesEveryUseOfTheControl) {
  HexDialog dialog;
  HWND handle = dialog.Add(WC_EDIT, ES_AUTOHSCROLL, 1009);
  HexEdit hex;
  ASSERT_TRUE(hex.SubclassDlgItem(1009, &dialog));
  // The window already belongs to `hex`, so a second object is turned away.
  EXPECT_FALSE(HexEdit().SubclassWindow(handle));  // one object per window
  EXPECT_EQ(dialog.GetDlgItem(1009), &hex);

  hex.SetWindowText(u"255");
  EXPECT_EQ(FindWindowRecord(handle)->text, u"FF");  // what the control shows
  EXPECT_EQ(TextOf(handle), u"255");                 // what others read

  BeepRecorder beeps;
  // Puts the caret behind "FF". The 'g' is refused with the first beep and the '1' is added; the
  // paste of "1G" makes the second.
  SendMessageW(handle, EM_SETSEL, 2, 2);
  ASSERT_TRUE(user::Type(handle, u"g1"));
  EXPECT_EQ(FindWindowRecord(handle)->text, u"FF1");
  ASSERT_TRUE(WriteClipboardText(nullptr, u"1G"));
  ASSERT_TRUE(user::Paste(handle));
  EXPECT_EQ(FindWindowRecord(handle)->text, u"FF1");
  EXPECT_EQ(beeps.Count(), 2u);

  ASSERT_TRUE(dialog.UpdateData(TRUE));
  // The exchange reads the decimal "4081" from the control, which is 0xFF1.
  EXPECT_EQ(dialog.value, 0xFF1);
  // Goes out as the decimal "16", which HexEdit turns into the "10" that is shown.
  dialog.value = 16;
  ASSERT_TRUE(dialog.UpdateData(FALSE));
  EXPECT_EQ(FindWindowRecord(handle)->text, u"10");

  EXPECT_EQ(hex.UnsubclassWindow(), handle);
  EXPECT_EQ(TextOf(handle), u"10");  // the edit's own answer again
}

TEST(ComboBoxTest, ADropDownKeepsItsTextInItsEditChild) {
  RecordingWindow parent;
  HWND handle = parent.Add(WC_COMBOBOX, CBS_DROPDOWN, 1012);
  auto* combo = parent.GetDlgItemAs<CComboBox>(1012);
  // The edit child is an ordinary child window with a fixed id, so it can be typed into directly.
  HWND edit = GetDlgItem(handle, kComboEditId);
  ASSERT_NE(edit, nullptr);
  combo->AddString(u"502");
  combo->AddString(u"44818");

  EXPECT_EQ(combo->SetCurSel(1), 1);
  EXPECT_EQ(TextOf(edit), u"44818");
  EXPECT_EQ(TextOf(handle), u"44818");
  EXPECT_TRUE(parent.notifications.empty());  // chosen by the program: no notification

  ASSERT_TRUE(user::ReplaceText(edit, u"2404"));
  EXPECT_EQ(TextOf(handle), u"2404");
  // Four characters give four notifications; the old text is replaced by the first of them and
  // adds none of its own.
  EXPECT_EQ(parent.IdsWith(CBN_EDITCHANGE).size(), 4u);  // one per typed character

  // The list opens once the parent has heard of it, and choosing an item closes it.
  ASSERT_TRUE(user::DropDown(handle));
  ASSERT_TRUE(user::DropDown(handle));
  EXPECT_EQ(parent.IdsWith(CBN_DROPDOWN), std::vector<UINT>{1012}) << "told once while it is open";
  EXPECT_TRUE(combo->SendMessage(CB_GETDROPPEDSTATE));
  ASSERT_TRUE(user::ChooseItem(handle, 0));
  EXPECT_EQ(parent.IdsWith(CBN_SELCHANGE), std::vector<UINT>{1012});
  EXPECT_EQ(parent.IdsWith(CBN_CLOSEUP), std::vector<UINT>{1012});
  EXPECT_FALSE(combo->SendMessage(CB_GETDROPPEDSTATE));
  EXPECT_EQ(TextOf(handle), u"502");

  // The limit is set on the combo box but applies to its edit child, so "123" stops at "12".
  combo->LimitText(2);
  ASSERT_TRUE(user::ReplaceText(edit, u"123"));
  EXPECT_EQ(TextOf(handle), u"12");

  // Disabling the combo box reaches its edit child too, and the user can neither choose an item
  // nor open the list.
  combo->EnableWindow(FALSE);
  EXPECT_FALSE(IsWindowEnabled(edit));
  EXPECT_FALSE(user::ChooseItem(handle, 1));
  EXPECT_FALSE(user::DropDown(handle));

  HWND simple = parent.Add(WC_COMBOBOX, CBS_SIMPLE, 1013);
  EXPECT_FALSE(user::DropDown(simple)) << "a simple combo box's list never drops down";
  EXPECT_TRUE(parent.IdsWith(CBN_DROPDOWN) == std::vector<UINT>{1012});
}

TEST(ComboBoxTest, ADropDownListShowsItsSelection) {
  RecordingWindow parent;
  HWND handle = parent.Add(WC_COMBOBOX, CBS_DROPDOWNLIST | CBS_SORT, 2104);
  auto* combo = parent.GetDlgItemAs<CComboBox>(2104);
  EXPECT_EQ(GetDlgItem(handle, kComboEditId), nullptr);
  // CBS_SORT orders them without regard to case: Daniel S500 at 0, modbus at 1, Modicon at 2 and
  // Omni at 3. The indexes below depend on this.
  for (const WCHAR* model : {u"Omni", u"modbus", u"Daniel S500", u"Modicon"}) combo->AddString(model);
  CString text;
  combo->GetLBText(0, text);
  EXPECT_EQ(text, u"Daniel S500");
  combo->GetLBText(2, text);
  EXPECT_EQ(text, u"Modicon");  // letter case aside, after equal texts

  // The search begins after the given index, so -1 starts with the first item, and it matches the
  // beginning of a text in either case.
  EXPECT_EQ(combo->FindString(-1, u"MOD"), 1);
  EXPECT_EQ(combo->FindString(1, u"mod"), 2);
  EXPECT_EQ(combo->FindString(2, u"mod"), 1);  // wraps around
  EXPECT_EQ(combo->FindStringExact(-1, u"modicon"), 2);
  // "Modi" only begins an item, and the exact search wants the whole text.
  EXPECT_EQ(combo->FindStringExact(-1, u"Modi"), CB_ERR);

  EXPECT_EQ(TextOf(handle), u"");
  // Without an edit child, setting the text selects the item that has it. The item's own spelling
  // is then shown, and a text that is not in the list fails.
  combo->SetWindowText(u"omni");
  EXPECT_EQ(combo->GetCurSel(), 3);
  EXPECT_EQ(TextOf(handle), u"Omni");
  EXPECT_EQ(SendMessageW(handle, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"Other")), CB_ERR);

  // Removing Daniel S500 moves the selected Omni from 3 to 2. Deleting item 2 next removes the
  // selected item itself and leaves no selection.
  combo->DeleteString(0);
  EXPECT_EQ(combo->GetCurSel(), 2);  // the selection follows its item
  combo->DeleteString(2);
  EXPECT_EQ(combo->GetCurSel(), CB_ERR);
  combo->SetItemData(0, 77);
  EXPECT_EQ(combo->GetItemData(0), 77u);
  // Only modbus and Modicon are left, so 5 is past the end.
  EXPECT_EQ(combo->SetCurSel(5), CB_ERR);
}

TEST(ListBoxTest, NotifiesAUsersChoiceOnlyWhenAsked) {
  RecordingWindow parent;
  HWND quiet = parent.Add(WC_LISTBOX, 0, 1);
  HWND notifying = parent.Add(WC_LISTBOX, LBS_NOTIFY, 1095);
  for (HWND box : {quiet, notifying}) {
    auto* list = static_cast<CListBox*>(CWnd::FromHandle(box));
    list->AddString(u"first");
    list->AddString(u"second");
    ASSERT_TRUE(user::ChooseItem(box, 1));
    EXPECT_EQ(list->GetCurSel(), 1);
    // There are two items, so index 2 names none and the choice fails without a notification.
    EXPECT_FALSE(user::ChooseItem(box, 2));
  }
  EXPECT_EQ(parent.IdsWith(LBN_SELCHANGE), std::vector<UINT>{1095});
}

// A number edit and the spin control that is its buddy. The order of the members matters: `parent`
// has to exist before the controls are added, and UDS_AUTOBUDDY picks the window created just
// before the spin control, so `edit` must come first. The lookup of `control` by id needs the spin
// control in place.
class UpDownTest : public ::testing::Test {
 protected:
  RecordingWindow parent;
  HWND edit = parent.Add(WC_EDIT, ES_NUMBER, 5001);
  HWND spin = parent.Add(UPDOWN_CLASS, UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_NOTHOUSANDS, 5005);
  CSpinButtonCtrl* control = parent.GetDlgItemAs<CSpinButtonCtrl>(5005);
};

TEST_F(UpDownTest, StepsByItsAccelerationWithinItsRange) {
  control->SetRange32(8, 2000);
  // From second 0 on, each step moves the position by 8, so two steps from 8 reach 24.
  UDACCEL step{0, 8};
  control->SetAccel(1, &step);
  control->SetPos32(8);
  EXPECT_EQ(TextOf(edit), u"8");
  ASSERT_TRUE(user::Spin(spin, 2));
  EXPECT_EQ(control->GetPos32(), 24);
  EXPECT_EQ(TextOf(edit), u"24");
  ASSERT_TRUE(user::ReplaceText(edit, u"1996"));
  // 1996 plus 8 would be 2004, and the range ends at 2000.
  ASSERT_TRUE(user::Spin(spin, 1));  // read from the buddy, then clamped
  EXPECT_EQ(TextOf(edit), u"2000");
  // Three steps down from 2000 take off 24.
  ASSERT_TRUE(user::Spin(spin, -3));
  EXPECT_EQ(TextOf(edit), u"1976");
  // Returns the position before the call. The 5000 is cut to the top of the range, as the next
  // line shows.
  EXPECT_EQ(control->SetPos32(5000), 1976);
  EXPECT_EQ(control->GetPos32(), 2000);
}

TEST_F(UpDownTest, ReportsTextItCannotRead) {
  control->SetRange32(1, 30);
  control->SetPos32(3);
  // One past the range of 1 to 30: the last good position, 3, is returned with the error set. The
  // bound itself, 30, is accepted below.
  ASSERT_TRUE(user::ReplaceText(edit, u"31"));
  BOOL error = FALSE;
  EXPECT_EQ(control->GetPos32(&error), 3);
  EXPECT_TRUE(error);
  ASSERT_TRUE(user::ReplaceText(edit, u"30"));
  EXPECT_EQ(control->GetPos32(&error), 30);
  EXPECT_FALSE(error);
}

TEST_F(UpDownTest, TheParentMayRefuseOrChangeAStep) {
  control->SetRange32(0, 100);
  control->SetPos32(50);
  int asked = 0;
  parent.HandleNotify(UDN_DELTAPOS, 5005, [&](NMHDR* header, LRESULT* result) {
    auto* change = reinterpret_cast<NMUPDOWN*>(header);
    ++asked;
    // The change is made in both rounds, but the first is refused and 50 stays. In the second the
    // step of 1 becomes 10, which gives 60.
    change->iDelta *= 10;
    *result = asked == 1 ? 1 : 0;  // refuses the first step
  });
  ASSERT_TRUE(user::Spin(spin, 1));
  EXPECT_EQ(control->GetPos32(), 50);
  ASSERT_TRUE(user::Spin(spin, 1));
  EXPECT_EQ(control->GetPos32(), 60);
}

TEST(UpDownStyleTest, ShowsThousandsWrapsAndReversesByStyle) {
  struct Case {
    const char* name;
    DWORD style;
    int lower;
    int upper;
    int start;
    // 0 makes no step, for the cases that only look at how the starting position is written.
    int steps;
    const char16_t* shown;
  };
  // Steps up go from the lower bound towards the upper one. With 9 as lower and 0 as upper the
  // range is inverted, and a step up from 5 shows 4. At the top, 9 goes to 0 with UDS_WRAP and
  // stays at 9 without it.
  const Case cases[] = {
      {"thousands", 0, 0, 5000000, 3600000, 0, u"3,600,000"},
      {"no thousands", UDS_NOTHOUSANDS, 0, 5000000, 3600000, 0, u"3600000"},
      {"wraps past the top", UDS_WRAP, 0, 9, 9, 1, u"0"},
      {"stops at the top", 0, 0, 9, 9, 1, u"9"},
      {"inverted range", 0, 9, 0, 5, 1, u"4"},
  };
  for (const Case& c : cases) {
    RecordingWindow parent;
    HWND edit = parent.Add(WC_EDIT, 0, 1);
    HWND spin = parent.Add(UPDOWN_CLASS, UDS_SETBUDDYINT | UDS_AUTOBUDDY | c.style, 2);
    SendMessageW(spin, UDM_SETRANGE32, static_cast<WPARAM>(c.lower), c.upper);
    SendMessageW(spin, UDM_SETPOS32, 0, c.start);
    if (c.steps) {
      ASSERT_TRUE(user::Spin(spin, c.steps)) << c.name;
    }
    EXPECT_EQ(TextOf(edit), c.shown) << c.name;
  }
}

TEST_F(UpDownTest, SixteenBitPositionsKeepTheLowWord) {
  control->SetRange(-10, 10);
  int lower = 0;
  int upper = 0;
  control->GetRange32(lower, upper);
  EXPECT_EQ(lower, -10);
  EXPECT_EQ(upper, 10);
  control->SetPos(-3);
  EXPECT_EQ(TextOf(edit), u"-3");
  // The position is in the low word only, where -3 is 0xFFFD; the cast to SHORT brings the sign
  // back.
  EXPECT_EQ(static_cast<SHORT>(LOWORD(static_cast<DWORD>(control->GetPos()))), -3);
}

TEST(ToolTipTest, KeepsAToolPerWindowWithItsText) {
  RecordingWindow parent;
  HWND button = parent.Add(WC_BUTTON, BS_PUSHBUTTON, 1280, u"Device ID wizard\nmore");
  CToolTipCtrl tips;
  ASSERT_TRUE(tips.Create(&parent, TTS_ALWAYSTIP));
  CWnd* buttonObject = CWnd::FromHandle(button);
  ASSERT_TRUE(tips.AddTool(buttonObject, u"Device ID wizard"));
  EXPECT_EQ(tips.GetToolCount(), 1);
  CString text;
  tips.GetText(text, buttonObject);
  EXPECT_EQ(text, u"Device ID wizard");
  tips.UpdateTipText(u"Other", buttonObject);
  tips.GetText(text, buttonObject);
  EXPECT_EQ(text, u"Other");
  tips.DelTool(buttonObject);
  EXPECT_EQ(tips.GetToolCount(), 0);
}

// The parent of an IPv4 address control: records each field left and may change its value.
class AddressParent : public RecordingWindow {
 public:
  std::vector<std::pair<int, int>> fieldsLeft;  // field, value
  // -1 matches no field, so values are left alone unless a test names a field here.
  int replaceField = -1;
  int replacement = 0;

 protected:
  // Reads no more than the common header until the code shows that this is a field change; other
  // notifications go to the base class. The value is recorded before it is replaced, so fieldsLeft
  // keeps what the control offered. Writing to iValue is what passes the replacement back.
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    auto* notice = reinterpret_cast<NMIPADDRESS*>(lParam);
    if (notice->hdr.code != IPN_FIELDCHANGED) return RecordingWindow::OnNotify(wParam, lParam, result);
    fieldsLeft.emplace_back(notice->iField, notice->iValue);
    if (notice->iField == replaceField) notice->iValue = replacement;
    return TRUE;
  }
};

// An address control on an AddressParent. `parent` is declared before `handle` because the
// constructor adds the control to it while initialising `handle`.
class IpAddressTest : public ::testing::Test {
 protected:
  IpAddressTest() : handle(parent.Add(WC_IPADDRESS, WS_TABSTOP, kId)) {
    control = static_cast<CIPAddressCtrl*>(CWnd::FromHandle(handle));
  }
  std::u16string Shown() const {
    CString text;
    control->GetWindowText(text);
    return static_cast<const WCHAR*>(text);
  }
  static constexpr UINT kId = 1010;
  AddressParent parent;
  HWND handle;
  CIPAddressCtrl* control;
};

TEST_F(IpAddressTest, TypedAddressesFillTheFieldsWithinTheirRanges) {
  struct Case {
    const char16_t* typed;
    const char16_t* shown;
    // How many fields are not blank, which is what GetAddress returns.
    int filled;
  };
  // Traced for "300.1": 300 is cut to 255 and the third digit ends the field, so the dot meets a
  // blank field and does nothing, and 1 lands in the second. For "19216801" the third field
  // receives "01" and shows 1, which leaves the fourth blank.
  const Case kCases[] = {
      {u"192.168.0.1", u"192.168.0.1", 4},
      {u"19216801", u"192.168.1.", 3},  // three digits end a field
      {u"300.1", u"255.1..", 2},        // past the top: cut, and the field ends
      {u"10..2", u"10.2..", 2},         // a dot ends only a field that is not blank
      {u"12\b\b7", u"7...", 1},
      {u"1.2\b\b3", u"3...", 1},  // back over an empty field into the one before
  };
  for (const Case& c : kCases) {
    std::u16string typed;
    for (const char16_t* at = c.typed; *at != 0; ++at) {
      if (at[0] == u'\\' && at[1] == u'b') {
        typed += u'\b';
        ++at;
      } else {
        typed += *at;
      }
    }
    // One control serves the whole table, so what the case before typed has to go first.
    control->ClearAddress();
    ASSERT_TRUE(user::Type(handle, typed));
    DWORD address = 0;
    EXPECT_EQ(control->GetAddress(address), c.filled) << std::string(typed.begin(), typed.end());
    EXPECT_EQ(Shown(), c.shown) << std::string(typed.begin(), typed.end());
  }
  EXPECT_EQ(parent.IdsWith(EN_CHANGE).empty(), false) << "the parent hears each change";
}

TEST_F(IpAddressTest, TextReplacedByTypingGivesTheTypedAddress) {
  control->SetAddress(192, 168, 0, 1);
  // Counted here because setting the address may have notified already; only changes from the
  // typing should satisfy the comparison below.
  const std::size_t changes = parent.IdsWith(EN_CHANGE).size();
  // The page replaces a control's text as a user would: Ctrl+A, then the new text.
  ASSERT_TRUE(user::ReplaceText(handle, u"10.1.2.3"));
  EXPECT_EQ(Shown(), u"10.1.2.3");
  DWORD address = 0;
  EXPECT_EQ(control->GetAddress(address), 4);
  EXPECT_EQ(address, MAKEIPADDRESS(10, 1, 2, 3));
  EXPECT_GT(parent.IdsWith(EN_CHANGE).size(), changes);
  ASSERT_TRUE(user::ReplaceText(handle, u""));
  EXPECT_TRUE(control->IsBlank());
  // Ctrl+A followed by a dot changes nothing.
  control->SetAddress(1, 2, 3, 4);
  ASSERT_TRUE(user::Type(handle, u"\x01."));
  EXPECT_EQ(Shown(), u"1.2.3.4");
}

TEST_F(IpAddressTest, AddressesGoInAndOutAsNumbersAndTheParentMayChangeAField) {
  EXPECT_TRUE(control->IsBlank());
  control->SetAddress(10, 0, 0, 254);
  EXPECT_FALSE(control->IsBlank());
  BYTE b[4] = {};
  EXPECT_EQ(control->GetAddress(b[0], b[1], b[2], b[3]), 4);
  EXPECT_EQ((std::vector<int>{b[0], b[1], b[2], b[3]}), (std::vector<int>{10, 0, 0, 254}));
  EXPECT_EQ(Shown(), u"10.0.0.254");

  control->ClearAddress();
  // Limits the first field to 1 to 223, so the 0 typed below is out of range.
  control->SetFieldRange(0, 1, 223);
  parent.replaceField = 1;
  parent.replacement = 77;
  ASSERT_TRUE(user::Type(handle, u"0.5."));
  EXPECT_EQ(Shown(), u"1.77..") << "below the range raised to its bottom; the parent's value kept";
  // The parent is told the 0 as typed, before it is raised to 1, and the 5 that it then replaces
  // with 77.
  EXPECT_EQ(parent.fieldsLeft, (std::vector<std::pair<int, int>>{{0, 0}, {1, 5}}));

  // TRUE moves the address from the control to the variable, and FALSE further down moves it back.
  CDataExchange out(&parent, TRUE);
  DWORD address = 0;
  DDX_IPAddress(&out, static_cast<int>(kId), address);
  // The two blank fields count as 0 in the number.
  EXPECT_EQ(address, MAKEIPADDRESS(1, 77, 0, 0));
  CDataExchange in(&parent, FALSE);
  address = MAKEIPADDRESS(172, 16, 3, 9);
  DDX_IPAddress(&in, static_cast<int>(kId), address);
  EXPECT_EQ(Shown(), u"172.16.3.9");
}

// The owner of call-back tools: it answers each ask with a new text, in one of the three ways.
class TipOwner : public RecordingWindow {
 public:
  // kOwnText points the tip at the owner's string, and kFilledBuffer copies the text into the
  // buffer that came with the request. kKeptForGood answers like kOwnText and also sets
  // TTF_DI_SETITEM, which makes the tool keep the text.
  enum class Answer { kOwnText, kFilledBuffer, kKeptForGood };
  Answer answer = Answer::kOwnText;
  int asked = 0;

 protected:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    auto* ask = reinterpret_cast<NMTTDISPINFOW*>(lParam);
    if (ask->hdr.code != TTN_GETDISPINFOW) return RecordingWindow::OnNotify(wParam, lParam, result);
    // Kept in a member because lpszText may point into it, and the tip reads the text after this
    // handler has returned. The counter makes each answer different, so the text tells which
    // request it came from.
    m_text = u"Tip " + nx::text::Format(u"%d", ++asked);
    if (answer == Answer::kFilledBuffer) {
      std::copy(m_text.begin(), m_text.end(), ask->szText);
      ask->szText[m_text.size()] = 0;
    } else {
      ask->lpszText = m_text.data();
    }
    if (answer == Answer::kKeptForGood) ask->uFlags |= TTF_DI_SETITEM;
    return TRUE;
  }

 private:
  std::u16string m_text;
};

TEST(ToolTipTest, ACallBackToolsTextIsAskedForEachTimeItIsShown) {
  TipOwner owner;
  HWND button = owner.Add(WC_BUTTON, BS_PUSHBUTTON, 1281, u"Browse");
  CToolTipCtrl tips;
  ASSERT_TRUE(tips.Create(&owner, TTS_ALWAYSTIP));
  CWnd* buttonObject = CWnd::FromHandle(button);
  ASSERT_TRUE(tips.AddTool(buttonObject, LPSTR_TEXTCALLBACKW));
  EXPECT_EQ(owner.asked, 0) << "not asked before it is needed";

  // Names the tool that AddTool made for the button: the button's handle is the id, as
  // TTF_IDISHWND says, and the owner is the window it belongs to.
  TOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  tool.uFlags = TTF_IDISHWND;
  tool.hwnd = owner.m_hWnd;
  tool.uId = reinterpret_cast<UINT_PTR>(button);
  // Shows the tip and returns the tip window's own text, which is what the user would see.
  const auto shown = [&] {
    tips.SendMessage(TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
    CString text;
    tips.GetWindowText(text);
    return std::u16string(static_cast<const WCHAR*>(text));
  };
  EXPECT_EQ(shown(), u"Tip 1");
  EXPECT_EQ(shown(), u"Tip 2") << "asked again at each showing";
  owner.answer = TipOwner::Answer::kFilledBuffer;
  CString text;
  // Reading the text asks the owner as well, so this uses up the third answer without showing the
  // tip.
  tips.GetText(text, buttonObject);
  EXPECT_EQ(text, u"Tip 3");
  owner.answer = TipOwner::Answer::kKeptForGood;
  // The fourth answer carries TTF_DI_SETITEM, so from here on the tool has a text of its own and
  // the count stays at 4.
  EXPECT_EQ(shown(), u"Tip 4");
  EXPECT_EQ(shown(), u"Tip 4") << "kept, not asked again";
  EXPECT_EQ(owner.asked, 4);
  tips.SendMessage(TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
  tips.GetWindowText(text);
  EXPECT_EQ(text, u"") << "hidden";
}

}  // namespace
