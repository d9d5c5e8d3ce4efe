// The channel's diagnostics window as the channel opens, feeds and closes it: placement and
// split, the counter form's status, the capture controls, and the frames' way in.
#include <gtest/gtest.h>

#include <thread>

#include "platform/ui/controls.h"
#include "platform/ui/frame/splitter_wnd.h"
#include "platform/ui/message_pump.h"
#include "platform/ui/modal.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/user_input.h"
#include "server/ui/diagnostics/buffer_view.h"
#include "server/ui/diagnostics/diagnostics_ids.h"
#include "server/ui/diagnostics/status_view.h"
#include "server/ui/diagnostics/tests/diagnostics_test_support.h"
#include "server/ui/diagnostics/window_placement.h"

namespace nx::diagnostics::test {
namespace {

using nx::ui::user::Click;

const CRect kDesktop(0, 0, 1920, 1080);

std::u16string Text(const CWnd& window, int id) {
  CString text;
  window.GetDlgItemText(id, text);
  return static_cast<const WCHAR*>(text);
}

bool Enabled(const CWnd& window, int id) { return window.GetDlgItem(id)->IsWindowEnabled() != FALSE; }

class WindowPlacementTest : public DiagnosticsTest {
 protected:
  void Store(const char* lines) { folder.WriteAll("nexhost.ini", std::string("[Diagnostics]\n") + lines); }
};

TEST_F(WindowPlacementTest, IsReadWithItsDefaultsNormalisedAndBroughtBackOntoTheDesktop) {
  struct Case {
    const char* name;
    const char* stored;
    CRect rect;
    int split;
    int state;
    bool onTop;
  };
  const Case kCases[] = {
      {"first opening", "", CRect(50, 50, 500, 450), 266, kShowNormal, true},
      {"off the desktop", "Left=3000\nTop=3000\nRight=3400\nBottom=3300\n", CRect(50, 50, 450, 350), 200, kShowNormal,
       true},
      {"left beyond right", "Left=600\nRight=100\nTop=10\nBottom=310\n", CRect(100, 10, 600, 310), 200, kShowNormal,
       true},
      {"stored split, state and flag", "Split=120\nState=1\nAlways on top=0\n", CRect(50, 50, 500, 450), 120,
       kShowMaximised, false},
  };
  for (const Case& c : kCases) {
    Store(c.stored);
    const WindowPlacement placement = LoadWindowPlacement(kDesktop);
    EXPECT_EQ(placement.rect, c.rect) << c.name;
    EXPECT_EQ(placement.split, c.split) << c.name;
    EXPECT_EQ(placement.showState, c.state) << c.name;
    EXPECT_EQ(placement.alwaysOnTop, c.onTop) << c.name;
  }
}

TEST_F(WindowPlacementTest, AMinimisedOrMaximisedWindowKeepsTheRectangleOfItsLastNormalClose) {
  SaveWindowPlacement({CRect(10, 20, 310, 220), 100, kShowNormal, false});
  SaveWindowPlacement({CRect(0, 0, 1920, 1080), 90, kShowMaximised, true});
  const WindowPlacement placement = LoadWindowPlacement(kDesktop);
  EXPECT_EQ(placement.rect, CRect(10, 20, 310, 220));
  EXPECT_EQ(placement.showState, kShowMaximised);
  EXPECT_EQ(placement.split, 90);
  EXPECT_TRUE(placement.alwaysOnTop);
}

using DiagnosticsWindowTest = DiagnosticsTest;

TEST_F(DiagnosticsWindowTest, OpensTopmostAtTheDefaultPlaceWithItsTwoPanes) {
  CChannelDiagnosticsFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(channel.AreDiagnosticsActive());
  CRect rect;
  frame->GetWindowRect(&rect);
  EXPECT_EQ(rect, CRect(50, 50, 500, 450));
  EXPECT_TRUE(frame->GetExStyle() & WS_EX_TOPMOST);
  EXPECT_TRUE(frame->IsWindowVisible());
  EXPECT_FALSE(frame->IsZoomed());
  EXPECT_FALSE(frame->IsIconic());
  EXPECT_EQ(Text(*frame, 0), u"");
  CString title;
  frame->GetWindowText(title);
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(title)), nx::test::ServerMessage(kTextWindowTitle, u"Channel1"));
  EXPECT_EQ(frame->GetPlacement().split, 266);
  ASSERT_NE(frame->GetBufferView(), nullptr);
  ASSERT_NE(frame->GetStatusView(), nullptr);
  EXPECT_EQ(frame->GetSplitter().GetPane(0, 0), frame->GetBufferView());
  EXPECT_EQ(frame->GetSplitter().GetPane(1, 0), frame->GetStatusView());
  int top = 0;
  int least = 0;
  frame->GetSplitter().GetRowInfo(0, top, least);
  EXPECT_EQ(top, 266);
  EXPECT_EQ(least, kLeastTerminalHeight);
}

TEST_F(DiagnosticsWindowTest, ResizingKeepsTheFormsNaturalHeightUnlessTheWindowIsTooLow) {
  CChannelDiagnosticsFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  const CSize form = frame->GetStatusView()->GetTotalSize();
  const int formHeight = form.cy + 2 * (CDiagnosticsSplitterWnd::kBorderShare + CDiagnosticsSplitterWnd::kBorder);
  // Wide enough for the form: no scroll bar.
  frame->MoveWindow(50, 50, form.cx + 100, 600);
  int top = 0;
  int bottom = 0;
  int least = 0;
  frame->GetSplitter().GetRowInfo(0, top, least);
  frame->GetSplitter().GetRowInfo(1, bottom, least);
  EXPECT_EQ(bottom, formHeight);
  EXPECT_EQ(top, 600 - CSplitterWnd::kBarSize - formHeight);
  // Narrower than the form: room for its horizontal scroll bar.
  frame->MoveWindow(50, 50, 200, 600);
  frame->GetSplitter().GetRowInfo(1, bottom, least);
  EXPECT_EQ(bottom, formHeight + CDiagnosticsSplitterWnd::kScrollBarHeight);
  // Too low for the form: the rows keep their sizes.
  frame->GetSplitter().GetRowInfo(0, top, least);
  frame->MoveWindow(50, 50, form.cx + 100, formHeight - 10);
  int topAfter = 0;
  frame->GetSplitter().GetRowInfo(0, topAfter, least);
  EXPECT_LE(topAfter, top) << "the splitter's own sizing only";
}

TEST_F(DiagnosticsWindowTest, ClosingStoresThePlacementAndAMaximisedWindowReopensMaximised) {
  CChannelDiagnosticsFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  frame->MoveWindow(100, 120, 400, 300);
  channel.HideDiagnostics();
  EXPECT_FALSE(channel.AreDiagnosticsActive());
  WindowPlacement stored = LoadWindowPlacement(kDesktop);
  EXPECT_EQ(stored.rect, CRect(100, 120, 500, 420));
  EXPECT_EQ(stored.showState, kShowNormal);

  frame = Open();
  ASSERT_NE(frame, nullptr);
  frame->ShowWindow(SW_SHOWMAXIMIZED);
  SendMessageW(frame->m_hWnd, WM_CLOSE, 0, 0);
  EXPECT_FALSE(channel.AreDiagnosticsActive()) << "closing lets the channel forget its window";
  stored = LoadWindowPlacement(kDesktop);
  EXPECT_EQ(stored.showState, kShowMaximised);
  EXPECT_EQ(stored.rect, CRect(100, 120, 500, 420));

  frame = Open();
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->IsZoomed());
}

TEST_F(DiagnosticsWindowTest, SwitchingTheDiagnosticsOffClosesTheWindowAndStoresItsPlacement) {
  CChannelDiagnosticsFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  const HWND window = frame->m_hWnd;
  frame->MoveWindow(70, 80, 300, 200);
  channel.EnableDiagnostics(false);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_FALSE(channel.AreDiagnosticsActive());
  EXPECT_EQ(LoadWindowPlacement(kDesktop).rect, CRect(70, 80, 370, 280));
  const BYTE bytes[] = {1};
  channel.OnTxFrame(bytes, 1);
}

TEST_F(DiagnosticsWindowTest, AlwaysOnTopIsToggledAtOnceAndStoredAtTheNextClose) {
  CChannelDiagnosticsFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  frame->SendMessage(WM_COMMAND, kCommandAlwaysOnTop);
  EXPECT_FALSE(frame->GetExStyle() & WS_EX_TOPMOST);
  channel.HideDiagnostics();
  EXPECT_FALSE(LoadWindowPlacement(kDesktop).alwaysOnTop);
  frame = Open();
  ASSERT_NE(frame, nullptr);
  EXPECT_FALSE(frame->GetExStyle() & WS_EX_TOPMOST);
}

TEST_F(DiagnosticsWindowTest, TheFormsControlsAreEnabledByTheFirstCountedTraffic) {
  CChannelDiagnosticsFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  CStatusView& form = *frame->GetStatusView();
  Tick();
  EXPECT_EQ(Text(form, kStatusText), nx::test::ServerMessage(kTextStatusIdle));
  for (int id : {kPauseButton, kClearButton, kDisplayModeList}) EXPECT_FALSE(Enabled(form, id)) << id;

  const BYTE frameBytes[] = {1, 3, 0, 0, 0, 10};
  channel.OnTxFrame(frameBytes, sizeof frameBytes);
  channel.OnBlockRead(false);
  Tick();
  EXPECT_EQ(Text(form, kStatusText), nx::test::ServerMessage(kTextStatusActive));
  for (int id : {kPauseButton, kClearButton, kDisplayModeList}) EXPECT_TRUE(Enabled(form, id)) << id;
  EXPECT_EQ(Text(form, kSentBytesText), u"6");
  EXPECT_EQ(Text(form, kFailedReadsText), u"1");
  EXPECT_EQ(Text(form, kPauseButton), nx::test::ServerMessage(kTextPause));

  ASSERT_TRUE(Click(form, kPauseButton));
  Tick();
  EXPECT_TRUE(frame->GetBufferView()->IsPaused());
  EXPECT_EQ(Text(form, kStatusText), nx::test::ServerMessage(kTextStatusPaused));
  EXPECT_EQ(Text(form, kPauseButton), nx::test::ServerMessage(kTextResume));
  ASSERT_TRUE(Click(form, kPauseButton));
  Tick();
  EXPECT_EQ(Text(form, kStatusText), nx::test::ServerMessage(kTextStatusActive));
  EXPECT_EQ(Text(form, kPauseButton), nx::test::ServerMessage(kTextPause));
}

TEST_F(DiagnosticsWindowTest, FramesReachTheTerminalAndClearEmptiesItAndResetsTheCounters) {
  CChannelDiagnosticsFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  const BYTE request[] = {1, 3, 0, 0, 0, 10};
  const BYTE reply[] = {1, 3, 20};
  channel.OnTxFrame(request, sizeof request);
  channel.OnRxFrame(reply, sizeof reply);
  CBufferView& terminal = *frame->GetBufferView();
  EXPECT_EQ(terminal.GetTotalBytes(), 9u);
  Tick();
  CStatusView& form = *frame->GetStatusView();
  EXPECT_EQ(Text(form, kReceivedBytesText), u"3");

  ASSERT_TRUE(Click(form, kClearButton));
  EXPECT_EQ(terminal.GetTotalBytes(), 0u);
  EXPECT_EQ(channel.GetTx(), 0u);
  EXPECT_EQ(channel.GetRx(), 0u);
  Tick();
  EXPECT_EQ(Text(form, kSentBytesText), u"0");
  EXPECT_EQ(Text(form, kReceivedBytesText), u"0");
}

TEST_F(DiagnosticsWindowTest, PauseOnErrorPausesAtTheFirstFailureAndDropsFramesWhilePaused) {
  CChannelDiagnosticsFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  CBufferView& terminal = *frame->GetBufferView();
  const BYTE bytes[] = {1, 2, 3, 4};
  ASSERT_TRUE(Click(*frame->GetStatusView(), kPauseOnErrorButton));
  EXPECT_TRUE(terminal.IsPauseOnError());
  channel.OnTxFrame(bytes, 4);
  EXPECT_EQ(terminal.GetTotalBytes(), 4u);

  channel.OnBlockRead(false);
  channel.OnTxFrame(bytes, 4);
  EXPECT_TRUE(terminal.IsPaused()) << "a failed read was counted since the snapshot";
  EXPECT_EQ(terminal.GetTotalBytes(), 4u);
  channel.OnRxFrame(bytes, 4);
  EXPECT_EQ(terminal.GetTotalBytes(), 4u) << "nothing is stored while paused";

  // Resuming takes new snapshots: the old failure no longer pauses.
  terminal.TogglePause();
  channel.OnRxFrame(bytes, 4);
  EXPECT_FALSE(terminal.IsPaused());
  EXPECT_EQ(terminal.GetTotalBytes(), 8u);
  channel.OnTagWrite(false);
  channel.OnRxFrame(bytes, 4);
  EXPECT_TRUE(terminal.IsPaused()) << "a failed write pauses too";
}

TEST_F(DiagnosticsWindowTest, TheDisplayModeListSwitchesTheTerminalToCharacters) {
  CChannelDiagnosticsFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  CStatusView& form = *frame->GetStatusView();
  auto* list = form.GetDlgItemAs<CComboBox>(kDisplayModeList);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetCount(), 2);
  EXPECT_EQ(list->GetCurSel(), 0);
  EXPECT_FALSE(nx::ui::user::ChooseItem(form, kDisplayModeList, 1)) << "disabled before any traffic";
  const BYTE bytes[] = {0x41};
  channel.OnRxFrame(bytes, 1);
  Tick();
  ASSERT_TRUE(nx::ui::user::ChooseItem(form, kDisplayModeList, 1));
  EXPECT_EQ(frame->GetBufferView()->GetDisplayMode(), kDisplayCharacters);
}

TEST_F(DiagnosticsWindowTest, ADoubleClickOnASwatchOpensTheDisplaySettingsOnTheirSecondPage) {
  CChannelDiagnosticsFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  CStatusView& form = *frame->GetStatusView();
  std::vector<int> pages;
  nx::ui::ScriptedDialogs dialogs;
  const auto doubleClickAt = [&](POINT point) {
    dialogs.Then([&](CWnd& sheet) { pages.push_back(static_cast<CPropertySheet&>(sheet).GetActiveIndex()); });
    form.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(point.x, point.y));
  };
  CRect swatch;
  form.GetDlgItem(kRxSwatch)->GetWindowRect(&swatch);
  form.ScreenToClient(&swatch);
  doubleClickAt(CPoint(swatch.right + 40, swatch.top));
  EXPECT_TRUE(pages.empty()) << "beside the swatches: nothing";
  doubleClickAt(swatch.CenterPoint());
  EXPECT_EQ(pages, std::vector<int>{1});
}

TEST_F(DiagnosticsWindowTest, AWideFormMovesItsColumnOfControlsToItsRightEdge) {
  CChannelDiagnosticsFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  CStatusView& form = *frame->GetStatusView();
  form.MoveWindow(0, 0, 900, 200);
  CRect formRect;
  form.GetWindowRect(&formRect);
  LONG top = formRect.top + 8;
  for (const auto& [id, gap] :
       {std::pair{kPauseButton, 0}, {kClearButton, 8}, {kDisplayModeList, 8}, {kPauseOnErrorButton, 24}}) {
    CRect rect;
    form.GetDlgItem(id)->GetWindowRect(&rect);
    top += gap;
    EXPECT_EQ(rect.right, formRect.right - 8) << id;
    EXPECT_EQ(rect.top, top) << id;
    top = rect.bottom;
  }
}

TEST_F(DiagnosticsWindowTest, AWindowClosedFromAnotherThreadGoesAtItsThreadsNextMessages) {
  CChannelDiagnosticsFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  const HWND window = frame->m_hWnd;
  std::thread([&] { channel.HideDiagnostics(); }).join();
  EXPECT_FALSE(channel.AreDiagnosticsActive());
  const BYTE bytes[] = {1};
  channel.OnTxFrame(bytes, 1);  // reaches no window
  EXPECT_TRUE(IsWindow(window)) << "destroyed on its own thread";
  nx::ui::PumpMessages();
  EXPECT_FALSE(IsWindow(window));
}

TEST_F(DiagnosticsWindowTest, AWindowDestroyedByOthersLetsItsChannelGoFirst) {
  CChannelDiagnosticsFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  frame->DestroyWindow();
  EXPECT_FALSE(channel.AreDiagnosticsActive());
  const BYTE bytes[] = {1};
  channel.OnTxFrame(bytes, 1);
}

TEST_F(DiagnosticsWindowTest, AWindowWithoutItsFormTemplateIsNotMadeAndNotRegistered) {
  // Without the resource file the counter form has no template.
  nx::ui::ScopedResourceModule none{nullptr};
  EXPECT_EQ(Open(), nullptr);
  EXPECT_FALSE(channel.AreDiagnosticsActive());
  const BYTE bytes[] = {1};
  channel.OnTxFrame(bytes, 1);
}

}  // namespace
}  // namespace nx::diagnostics::test
