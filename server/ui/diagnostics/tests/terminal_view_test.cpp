// The terminal view inside its window: cells and scrolling, what a paint draws, its context
// menu with copy and save, and the display settings sheet.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/ui/clipboard.h"
#include "platform/ui/dc.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_pump.h"
#include "platform/ui/modal.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/user_input.h"
#include "server/ui/diagnostics/buffer_view.h"
#include "server/ui/diagnostics/diagnostics_ids.h"
#include "server/ui/diagnostics/status_view.h"
#include "server/ui/diagnostics/tests/diagnostics_test_support.h"

namespace nx::diagnostics::test {
namespace {

using nx::ui::DrawKind;
using nx::ui::DrawRecord;

// Drives the terminal view through an open diagnostics window: frames enter at the channel's
// OnTxFrame and OnRxFrame, and the tests look at what the view then paints, exports, scrolls or
// stores. Menus, file dialogs, message boxes and the settings sheet are answered by scripted
// objects, which have to be alive before the action that opens them. Painting is asked for
// explicitly, and it also brings the scroll extent up to date, so tests that depend on the scroll
// position paint first.
constexpr BYTE kRequest[] = {0x01, 0x03, 0x00, 0x00, 0x00, 0x0A};
constexpr BYTE kReply[] = {0x01, 0x03, 0x14};

class TerminalViewTest : public DiagnosticsTest {
 protected:
  // Opens the window for every test of this fixture and of the one derived from it. A fatal
  // failure here keeps the test body from running, so the bodies use frame and view without
  // checking them.
  void SetUp() override {
    frame = Open();
    ASSERT_NE(frame, nullptr);
    view = frame->GetBufferView();
  }

  // The order matters to the expected positions: the request takes the first line and the reply
  // the one below it.
  void SendRequestAndReply() {
    channel.OnTxFrame(kRequest, sizeof kRequest);
    channel.OnRxFrame(kReply, sizeof kReply);
  }

  // The texts of a paint, as (text, left, top).
  std::vector<std::pair<std::u16string, CPoint>> PaintedTexts() {
    std::vector<DrawRecord> drawn = nx::ui::PaintWindow(view->m_hWnd);
    // A paint that found the scroll extent changed leaves the window invalid for the next.
    if (drawn.empty()) drawn = nx::ui::PaintWindow(view->m_hWnd);
    std::vector<std::pair<std::u16string, CPoint>> texts;
    for (const DrawRecord& record : drawn) {
      if (record.kind == DrawKind::Text) texts.emplace_back(record.text, CPoint(record.rect.left, record.rect.top));
    }
    // Colour and font are left out, so the comparisons cover only the text, its position and the
    // order of drawing.
    return texts;
  }

  // Reads the menu shown last, so a test may open several in turn. Separators appear as id 0 in
  // the result, and no menu at all gives an empty list.
  std::vector<UINT> OfferedCommands(const nx::ui::ScriptedPopupMenus& menus, std::vector<UINT>* checked = nullptr) {
    std::vector<UINT> ids;
    const std::vector<std::vector<nx::ui::ShownMenuItem>> shown = menus.Shown();
    if (shown.empty()) return ids;
    for (const nx::ui::ShownMenuItem& item : shown.back()) {
      ids.push_back(item.id);
      if (checked != nullptr && (item.state & MF_CHECKED)) checked->push_back(item.id);
    }
    return ids;
  }

  void ContextMenu() {
    view->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(view->m_hWnd), MAKELPARAM(120, 120));
    // Handles what the menu's choice may have left in the message queue, so that callers can check
    // its effect straight away.
    nx::ui::PumpMessages();
  }

  CChannelDiagnosticsFrame* frame = nullptr;
  CBufferView* view = nullptr;
};

TEST_F(TerminalViewTest, CellsAndLinesFollowTheFontAndTheWindowsSize) {
  // "8" in the 9-point terminal font is 5 by 12 pixels: cells of 10, lines of 24.
  EXPECT_EQ(view->GetCellWidth(), 10);
  // A cell holds one byte as two digits, side by side but staggered in height: 2 * 5 wide and 2 *
  // 12 high.
  EXPECT_EQ(view->GetLineHeight(), 24);
  view->MoveWindow(0, 0, 296, 100);
  EXPECT_EQ(view->GetCellsPerLine(), 27) << "29 cells, rounded down to a multiple of 3";
  // 100 / 24 leaves four whole lines; the remaining 4 pixels do not count.
  EXPECT_EQ(view->GetVisibleUnits(), 4);
}

TEST_F(TerminalViewTest, APaintDrawsTheRequestAndTheReplyOnLinesOfTheirOwn) {
  SendRequestAndReply();
  const auto texts = PaintedTexts();
  // Digits are 5 by 12: the reply starts the next line, 60 pixels lower, on its lower track.
  const std::vector<std::pair<std::u16string, CPoint>> want = {
      {u"0", {0, 0}},  {u"1", {5, 12}},  {u"0", {10, 0}},  {u"3", {15, 12}}, {u"0", {20, 0}},  {u"0", {25, 12}},
      {u"0", {30, 0}}, {u"0", {35, 12}}, {u"0", {40, 0}},  {u"0", {45, 12}}, {u"0", {50, 0}},  {u"A", {55, 12}},
      {u"0", {0, 84}}, {u"1", {5, 96}},  {u"0", {10, 84}}, {u"3", {15, 96}}, {u"1", {20, 84}}, {u"4", {25, 96}},
  };
  EXPECT_EQ(texts, want);
}

TEST_F(TerminalViewTest, AWindowNarrowerThanThreeCellsDrawsNoText) {
  SendRequestAndReply();
  // 25 pixels hold two cells of 10, which round down to a multiple of 3 as 0. The buffer's own
  // Draw can fit two bytes in that width, so it is the view that draws nothing.
  view->MoveWindow(0, 0, 25, 200);
  EXPECT_TRUE(PaintedTexts().empty());
}

TEST_F(TerminalViewTest, FramesAreRepaintedAtTheNextTickOnly) {
  // Clears the invalid area left from opening the window; without it the first check below could
  // not tell old damage from the frames'.
  nx::ui::PaintWindow(view->m_hWnd);
  SendRequestAndReply();
  CRect invalid;
  EXPECT_FALSE(view->GetUpdateRect(&invalid)) << "a driver's frame paints nothing itself";
  view->RepaintIfNeeded();
  EXPECT_TRUE(view->GetUpdateRect(&invalid));
}

TEST_F(TerminalViewTest, TheContextMenuOffersCopyAndSaveOnlyWithBytes) {
  // One answer for each of the two menus opened below; 0 chooses no command.
  nx::ui::ScriptedPopupMenus menus{0, 0};
  ContextMenu();
  // Auto scroll is missing from the empty view's menu too, not only copy and save.
  EXPECT_EQ(OfferedCommands(menus), (std::vector<UINT>{kCommandAlwaysOnTop, 0, kCommandDisplaySettings}));
  SendRequestAndReply();
  ContextMenu();
  std::vector<UINT> checked;
  EXPECT_EQ(OfferedCommands(menus, &checked),
            (std::vector<UINT>{kCommandCopy, kCommandSaveAsText, 0, kCommandAutoScroll, kCommandAlwaysOnTop, 0,
                               kCommandDisplaySettings}));
  EXPECT_EQ(checked, (std::vector<UINT>{kCommandAutoScroll, kCommandAlwaysOnTop}));
}

TEST_F(TerminalViewTest, CopyPutsTheExportOnTheClipboard) {
  SendRequestAndReply();
  nx::ui::ScriptedPopupMenus menus{kCommandCopy};
  ContextMenu();
  const std::optional<std::u16string> text = nx::ui::ReadClipboardText(nullptr);
  // Fatal, because the optional is dereferenced next.
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(*text, view->BufferText());
  EXPECT_NE(text->find(u"  TX: 01 03 00 00 00 0A \r\n"), std::u16string::npos);
  EXPECT_NE(text->find(u"  RX: 01 03 14 \r\n"), std::u16string::npos);
}

TEST_F(TerminalViewTest, SaveWritesTheHeadingAndTheLinesAndRemembersTheFolder) {
  SendRequestAndReply();
  nx::ui::ScriptedFileDialogs dialogs{folder.Wide("frames.txt")};
  nx::ui::ScriptedPopupMenus menus{kCommandSaveAsText};
  ContextMenu();
  ASSERT_EQ(dialogs.Requests().size(), 1u);
  EXPECT_FALSE(dialogs.Requests()[0].open);
  const std::string saved = folder.ReadAll("frames.txt");
  // A search backwards from position 0 can match only at the start, so this checks that the
  // heading comes first.
  EXPECT_EQ(saved.rfind("*** Best viewed with word wrap disabled ***\r\n\r\n", 0), 0u) << saved;
  EXPECT_NE(saved.find("  TX: 01 03 00 00 00 0A \r\n"), std::string::npos);
  EXPECT_NE(saved.find("  RX: 01 03 14 \r\n"), std::string::npos);
  EXPECT_NE(Profile().find("SaveAs Text File Path="), std::string::npos);
  // The next save starts in that folder.
  nx::ui::ScriptedFileDialogs again{std::nullopt};
  // These newer scripts take over from the ones above, which are still in scope. The file dialog
  // is answered with no path, as only the folder it was asked to start in matters.
  nx::ui::ScriptedPopupMenus menu{kCommandSaveAsText};
  ContextMenu();
  ASSERT_EQ(again.Requests().size(), 1u);
  // The last character is dropped to compare the folder without its closing separator.
  EXPECT_EQ(again.Requests()[0].initialFolder, folder.Wide("").substr(0, folder.Wide("").size() - 1));
}

TEST_F(TerminalViewTest, AFileThatCannotBeMadeIsReportedWithItsPath) {
  SendRequestAndReply();
  // The folder "missing" was not created, so the file cannot be made there.
  const std::u16string path = folder.Wide("missing/frames.txt");
  nx::ui::ScriptedFileDialogs dialogs{path};
  nx::ui::ScriptedPopupMenus menus{kCommandSaveAsText};
  nx::ui::ScriptedMessageBoxes boxes{IDOK};
  ContextMenu();
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, nx::test::ServerMessage(kTextFileNotCreated, path.c_str()));
  EXPECT_TRUE(boxes.Boxes()[0].style & MB_ICONEXCLAMATION);
}

TEST_F(TerminalViewTest, ScrollingTurnsAutoScrollOffAndTheCommandTurnsItBackOn) {
  const std::vector<BYTE> bytes(3000, 0x55);
  channel.OnRxFrame(bytes.data(), static_cast<DWORD>(bytes.size()));
  // Called for the paint alone: the scroll position follows the 3000 bytes only once a paint has
  // taken in the new extent.
  PaintedTexts();
  EXPECT_GT(view->GetScrollPosition().y, 0) << "auto scroll follows the newest frames";
  ASSERT_TRUE(nx::ui::user::Scroll(view->m_hWnd, SB_VERT, SB_TOP));
  EXPECT_FALSE(view->IsAutoScroll());
  EXPECT_EQ(view->GetScrollPosition().y, 0);
  // Sent to the frame, which has to pass the command on to its view. No paint comes before the
  // checks, so the jump to the end must happen within the command itself.
  frame->SendMessage(WM_COMMAND, kCommandAutoScroll);
  EXPECT_TRUE(view->IsAutoScroll());
  EXPECT_GT(view->GetScrollPosition().y, 0) << "back to the end at once";
}

// Many short frames, each on a line of its own, scroll as far as the newest one.
TEST_F(TerminalViewTest, AutoScrollShowsTheNewestOfManyShortFrames) {
  // 40 pairs and the last frame make 81 lines but only 361 bytes. A scroll extent worked out from
  // the byte count alone would be far too short to reach the newest line.
  for (int pair = 0; pair < 40; ++pair) SendRequestAndReply();
  const BYTE last[] = {0x7E};
  channel.OnRxFrame(last, sizeof last);
  const auto texts = PaintedTexts();
  ASSERT_FALSE(texts.empty());
  EXPECT_GT(view->GetScrollPosition().y, 0);
  // 0x7E is drawn as 7 and then E, so E is the last text of the paint.
  EXPECT_EQ(texts.back().first, u"E") << "the newest frame's byte is drawn";
}

class DisplaySettingsTest : public TerminalViewTest {
 protected:
  // Runs the sheet from the view on `page`, handing it to `script`.
  void ShowSettings(int page, const std::function<void(CPropertySheet&)>& script) {
    // The script has to be in place before ShowSettings, which runs the sheet modally and returns
    // only after it has closed. The cast is unchecked, so the dialog opened here must be a
    // property sheet.
    nx::ui::ScriptedDialogs dialogs{[&](CWnd& sheet) { script(static_cast<CPropertySheet&>(sheet)); }};
    view->ShowSettings(page);
  }
};

TEST_F(DisplaySettingsTest, EqualColoursAreRefusedWithTheirMessageAndTheSheetStaysOpen) {
  nx::ui::ScriptedMessageBoxes boxes{IDOK};
  // A failed ASSERT inside the script leaves only the lambda. Starting from false makes the check
  // after the sheet fail as well if the script stopped early.
  bool stayedOpen = false;
  ShowSettings(1, [&](CPropertySheet& sheet) {
    CPropertyPage* page = sheet.GetActivePage();
    ASSERT_EQ(sheet.GetActiveIndex(), 1);
    // White, the RX colour, for TX too.
    ASSERT_TRUE(nx::ui::user::ChooseItem(*page, kTxColourList, 0));
    sheet.PressButton(PSBTN_OK);
    stayedOpen = !sheet.EndResult().has_value();
    // The refused OK left the sheet running, so it is cancelled to let ShowSettings return.
    sheet.PressButton(PSBTN_CANCEL);
  });
  EXPECT_TRUE(stayedOpen);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, nx::test::ServerMessage(kTextEqualColours));
  EXPECT_EQ(view->GetTxColour(), RGB(0, 128, 0)) << "nothing reached the view";
}

TEST_F(DisplaySettingsTest, OkAppliesTheColoursTheFontAndTheBufferSize) {
  ShowSettings(0, [&](CPropertySheet& sheet) {
    CPropertyPage* sizes = sheet.GetActivePage();
    auto* list = sizes->GetDlgItemAs<CComboBox>(kBufferSizeList);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetCount(), 7);
    EXPECT_EQ(list->GetCurSel(), 2) << "4096 is shown";
    ASSERT_TRUE(nx::ui::user::ChooseItem(*sizes, kBufferSizeList, 0));
    // The size chosen on the first page has to survive the change of tab, since OK applies both
    // pages together. The active page is fetched again afterwards because it is now another one.
    ASSERT_TRUE(nx::ui::user::ChooseTab(sheet, 1));
    CPropertyPage* display = sheet.GetActivePage();
    ASSERT_TRUE(nx::ui::user::ChooseItem(*display, kRxColourList, 14));  // yellow
    ASSERT_TRUE(nx::ui::user::ChooseItem(*display, kSizeList, 6));       // 12 points
    sheet.PressButton(PSBTN_OK);
  });
  EXPECT_EQ(view->GetBufferSize(), 1024u);
  EXPECT_EQ(view->GetRxColour(), RGB(255, 255, 0));
  EXPECT_EQ(view->GetLineHeight(), 32) << "the 12-point font's 8 is 16 pixels high";
  // The view has its new colours as soon as the sheet closes, but the status form copies them only
  // on a tick.
  Tick();
  EXPECT_EQ(frame->GetStatusView()->RxSwatch().GetColour(), RGB(255, 255, 0)) << "the form follows at the tick";
  // The window is closed before the profile is read, so that the settings it stores on closing are
  // included.
  channel.HideDiagnostics();
  const std::string profile = Profile();
  EXPECT_NE(profile.find("Buffer Size=1024"), std::string::npos) << profile;
  EXPECT_NE(profile.find("Font Size=12"), std::string::npos) << profile;
}

}  // namespace
}  // namespace nx::diagnostics::test
