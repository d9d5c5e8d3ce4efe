// The window tree as the page receives it: one message per batch of changes, windows named
// by their numbers, and the page's input carried out as the user's actions.
#include "platform/ui_web/page_renderer.h"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <boost/json/value.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/resources/string_table.h"
#include "platform/ui/bitmap_table.h"
#include "platform/ui/cell_tip_list_ctrl.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/controls.h"
#include "platform/ui/dc.h"
#include "platform/ui/display_metrics.h"
#include "platform/ui/frame/control_bars.h"
#include "platform/ui/image_list.h"
#include "platform/ui/list_view_messages.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_pump.h"
#include "platform/ui/notify_icon.h"
#include "platform/ui/tab_ctrl.h"
#include "platform/ui/tests/test_windows.h"
#include "platform/ui/tool_tips.h"
#include "platform/ui/tree_view_messages.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_icon.h"
#include "platform/ui_web/control_state.h"
#include "platform/ui_web/pictures.h"
#include "platform/ui_web/tests/virtual_list_window.h"
#include "platform/ui_web/ui_thread_input.h"
#include "platform/ui_web/window_ids.h"

namespace nx::ui::web {
namespace {

namespace json = boost::json;
using nx::ui::testing::RecordingWindow;

// Joins a PageRenderer to a callback that keeps its messages as text in sent_. A test changes
// windows, calls Take to flush and parse what was sent, and looks up a window's state by the
// number that ids_ gives it.
class PageRendererTest : public ::testing::Test {
 protected:
  // The changes of each message sent since the last call.
  std::vector<json::array> Take() {
    // Changes wait until they are flushed, so without this call the renderer would not yet have
    // sent the latest ones.
    FlushWindowChanges();
    std::vector<json::array> out;
    // The exchange empties sent_ while the loop walks the old messages, so the next call returns
    // only what came after this one.
    for (const auto& message : std::exchange(sent_, {})) {
      json::value parsed = json::parse(message);
      EXPECT_EQ(parsed.at("type"), "windows");
      out.push_back(parsed.at("changes").as_array());
    }
    return out;
  }

  // Returns the window's entry in one batch, or null when the batch does not mention it. The
  // pointer leads into the array passed in, which must outlive it; that is why the tests keep the
  // result of Take in a variable.
  static const json::object* Find(const json::array& changes, std::uint32_t id) {
    for (const auto& change : changes)
      if (change.at("id").to_number<std::uint32_t>() == id) return &change.as_object();
    return nullptr;
  }

  // The newest state of the window among the messages.
  static const json::object* Latest(const std::vector<json::array>& messages, std::uint32_t id) {
    // A window can appear in several messages, so the search runs from the last one back and stops
    // at the first hit.
    for (auto message = messages.rbegin(); message != messages.rend(); ++message)
      if (const json::object* found = Find(*message, id)) return found;
    return nullptr;
  }

  // The order of these members matters: renderer_ keeps a reference to ids_ and its callback
  // writes to sent_, so both must be built before it and destroyed after it.
  WindowIds ids_;
  std::vector<std::string> sent_;
  PageRenderer renderer_{ids_, [this](std::string message) { sent_.push_back(std::move(message)); }};
};

// Follows one button through three batches: created, changed and destroyed. Each batch must arrive
// as a single message however many windows or properties changed in it.
TEST_F(PageRendererTest, SendsEachBatchOfChangedWindowsAsOneMessage) {
  RecordingWindow dialog;
  HWND check = dialog.Add(WC_BUTTON, BS_AUTOCHECKBOX, 2, u"Enabled");
  HWND list = dialog.Add(WC_LISTBOX, LBS_NOTIFY, 3);
  SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"Channel\u00e9"));
  auto messages = Take();
  ASSERT_EQ(messages.size(), 1u);
  const std::uint32_t dialogId = ids_.IdOf(dialog);
  const json::object* button = Find(messages[0], ids_.IdOf(check));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->at("class"), "Button");
  EXPECT_EQ(button->at("text"), "Enabled");
  // The page knows windows by number, so the parent is given as the dialog's number, while
  // controlId is the id passed to Add.
  EXPECT_EQ(button->at("parent").to_number<std::uint32_t>(), dialogId);
  EXPECT_EQ(button->at("controlId"), 2);
  EXPECT_EQ(button->at("check"), 0);
  EXPECT_EQ(button->at("visible"), true);
  const json::object* box = Find(messages[0], ids_.IdOf(list));
  ASSERT_NE(box, nullptr);
  // The item leaves as UTF-8 JSON although the list box holds UTF-16, so the accented letter
  // checks the conversion.
  EXPECT_EQ(box->at("items"), json::parse(R"(["Channel\u00e9"])"));

  ::MoveWindow(check, 20, 40, 100, 24, TRUE);
  CheckDlgButton(dialog, 2, BST_CHECKED);
  messages = Take();
  ASSERT_EQ(messages.size(), 1u);
  // The move and the check mark touch the same window, so they are merged into one entry that
  // carries both new values.
  ASSERT_EQ(messages[0].size(), 1u);
  EXPECT_EQ(messages[0][0].at("rect"), json::parse("[20,40,100,24]"));
  EXPECT_EQ(messages[0][0].at("check"), 1);

  // The number is read while the window lives; the check after the destruction needs it to show
  // that it no longer leads to a window.
  const std::uint32_t checkId = ids_.IdOf(check);
  ::DestroyWindow(check);
  messages = Take();
  ASSERT_EQ(messages.size(), 1u);
  // A destroyed window is reported by its number and the flag alone, with none of its former
  // state.
  EXPECT_EQ(messages[0], json::parse(R"([{"id":)" + std::to_string(checkId) + R"(,"destroyed":true}])"));
  EXPECT_EQ(ids_.WindowOf(checkId), nullptr);
}

TEST_F(PageRendererTest, AButtonThatShowsAPictureSaysSoAndKeepsItsCaption) {
  RecordingWindow dialog;
  HWND button = dialog.Add(WC_BUTTON, BS_PUSHBUTTON, 2, u"Check the address now");
  auto messages = Take();
  // Before an image is set the key is absent, not false.
  EXPECT_FALSE(Latest(messages, ids_.IdOf(button))->contains("picture"));
  CBitmap picture;
  ASSERT_TRUE(picture.LoadBitmap(420));  // any numbered bitmap loads
  SendMessageW(button, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(static_cast<HBITMAP>(picture)));
  messages = Take();
  const json::object* shown = Latest(messages, ids_.IdOf(button));
  ASSERT_NE(shown, nullptr);
  // The plain value true says that there is a picture but gives no address for it. A bitmap whose
  // rows are declared, such as kButtonBitmap further down, is sent as an object with an address
  // instead.
  EXPECT_EQ(shown->at("picture"), true);
  EXPECT_EQ(shown->at("text"), "Check the address now");
}

TEST_F(PageRendererTest, SendsTheWholeTreeToAPageThatOpens) {
  RecordingWindow dialog;
  HWND edit = dialog.Add(WC_EDIT, WS_TABSTOP, 1, u"502");
  // Drops the messages about the creation, so that what the next call returns can come only from
  // SendWindows.
  Take();
  // Only the dialog is passed, yet its edit must come too: the renderer walks down to the
  // children, and the parent stands before its child in the message.
  renderer_.SendWindows({dialog});
  const auto messages = Take();
  ASSERT_EQ(messages.size(), 1u);
  ASSERT_EQ(messages[0].size(), 2u);
  EXPECT_EQ(messages[0][0].at("id").to_number<std::uint32_t>(), ids_.IdOf(dialog));
  EXPECT_EQ(messages[0][1].at("text"), "502");
  EXPECT_EQ(messages[0][1].at("id").to_number<std::uint32_t>(), ids_.IdOf(edit));
}

// The window acted on is the one passed as the first argument; the number 1 inside each input is
// the same for the button, the edit and the list and plays no part. The result is false when the
// window cannot carry out that kind of input.
TEST_F(PageRendererTest, CarriesOutThePagesInputAsTheUsersActions) {
  RecordingWindow dialog;
  HWND check = dialog.Add(WC_BUTTON, BS_AUTOCHECKBOX | WS_TABSTOP, 2, u"Enabled");
  HWND edit = dialog.Add(WC_EDIT, WS_TABSTOP, 1, u"502");
  HWND list = dialog.Add(WC_LISTBOX, LBS_NOTIFY, 3);
  SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"A"));
  SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"B"));

  EXPECT_TRUE(ApplyPageInput(check, {PageInput::Kind::kClick, 1, 0, u""}));
  EXPECT_EQ(IsDlgButtonChecked(dialog, 2), static_cast<UINT>(BST_CHECKED));
  EXPECT_TRUE(ApplyPageInput(edit, {PageInput::Kind::kText, 1, 0, u"1502"}));
  EXPECT_EQ(GetDlgItemInt(dialog, 1, nullptr, FALSE), 1502u);
  EXPECT_TRUE(ApplyPageInput(list, {PageInput::Kind::kChoose, 1, 1, u""}));
  EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 1);
  // An edit has no items to choose from, so the input is refused.
  EXPECT_FALSE(ApplyPageInput(edit, {PageInput::Kind::kChoose, 1, 0, u""}));
  HWND combo = dialog.Add(WC_COMBOBOX, CBS_DROPDOWN | WS_TABSTOP, 4);
  EXPECT_TRUE(ApplyPageInput(combo, {PageInput::Kind::kDropDown, 1, 0, u""}));
  // The second request comes without a close in between and must still notify the parent, which is
  // why the dialog has recorded control 4 twice.
  EXPECT_TRUE(ApplyPageInput(combo, {PageInput::Kind::kDropDown, 1, 0, u""}));
  EXPECT_EQ(dialog.IdsWith(CBN_DROPDOWN), (std::vector<UINT>{4, 4})) << "each press of the page opens it anew";
  EXPECT_FALSE(ApplyPageInput(list, {PageInput::Kind::kDropDown, 1, 0, u""}));

  ::DestroyWindow(check);
  // The handle is stale here, and the input must be refused instead of reaching a window.
  EXPECT_FALSE(ApplyPageInput(check, {PageInput::Kind::kClick, 1, 0, u""}));
}

TEST_F(PageRendererTest, AListViewSendsOnlyTheRowsThePageShows) {
  testing::VirtualListWindow dialog;
  // The height of five rows decides how many rows are sent, whatever the count of 100000. The
  // list's values are twice the row number, so row 99990 shows 199980.
  HWND list = dialog.AddList(9, {0, 0, 300, 5 * kListRowHeight}, 100000);
  Take();

  // The page scrolls to near the end: the five rows from there come, no more.
  EXPECT_TRUE(ApplyPageInput(list, {PageInput::Kind::kScroll, 1, 99990, u""}));
  auto messages = Take();
  ASSERT_FALSE(messages.empty());
  const json::object* state = Latest(messages, ids_.IdOf(list));
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->at("count"), 100000);
  // With the top at 99990 and room for five rows, the rows sent are 99990 to 99994.
  EXPECT_EQ(state->at("top"), 99990);
  EXPECT_EQ(state->at("columns"), json::parse(R"([{"text":"Name","width":120},{"text":"Value","width":120}])"));
  EXPECT_EQ(state->at("rows"), json::parse(R"([["Row 99990","199980"],["Row 99991","199982"],["Row 99992","199984"],
                                               ["Row 99993","199986"],["Row 99994","199988"]])"));
  // A top row past the end shows the last row; a click on a row selects it.
  EXPECT_TRUE(ApplyPageInput(list, {PageInput::Kind::kScroll, 1, 1000000, u""}));
  EXPECT_TRUE(ApplyPageInput(list, {PageInput::Kind::kChoose, 1, 99999, u""}));
  messages = Take();
  state = Latest(messages, ids_.IdOf(list));
  ASSERT_NE(state, nullptr);
  // The request for row 1000000 is held to the last index, 99999, so only one row remains to be
  // sent even though five would fit.
  EXPECT_EQ(state->at("top"), 99999);
  EXPECT_EQ(state->at("rows").as_array().size(), 1u);
  EXPECT_EQ(state->at("selected"), json::parse("[99999]"));
}

TEST_F(PageRendererTest, TabsTreesAndUpDownsAreDrawnAndTakeThePagesInput) {
  RecordingWindow dialog;
  HWND tabs = dialog.Add(WC_TABCONTROL, 0, 5);
  for (const char16_t* text : {u"Ethernet", u"Settings"}) {
    TCITEMW item{TCIF_TEXT, 0, 0, const_cast<LPWSTR>(text), 0, 0, 0};
    // Index 9 lies past the end, so each tab is appended and the tabs keep the order of the loop.
    // The cast is needed because the item's text pointer is not const, although inserting only
    // reads it.
    SendMessageW(tabs, TCM_INSERTITEMW, 9, reinterpret_cast<LPARAM>(&item));
  }
  HWND tree = dialog.Add(WC_TREEVIEW, TVS_HASBUTTONS, 6);
  const auto insert = [tree](HTREEITEM parent, const char16_t* text) {
    // TVI_LAST puts the item after its siblings, so the order of the calls is the order shown.
    TVINSERTSTRUCTW insert{parent, TVI_LAST, {}};
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = const_cast<LPWSTR>(text);
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
  };
  HTREEITEM channel = insert(TVI_ROOT, u"Channel1");
  insert(channel, u"Device1");
  insert(TVI_ROOT, u"Channel2");
  HWND edit = dialog.Add(WC_EDIT, 0, 7, u"5");
  // UDS_SETBUDDYINT makes the control write its position into its buddy's text. The buddy is named
  // by the message that follows, because the style alone does not pick one.
  HWND upDown = dialog.Add(UPDOWN_CLASS, UDS_SETBUDDYINT, 8);
  SendMessageW(upDown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit), 0);
  // The low end of the range goes in wParam and the high end in lParam.
  SendMessageW(upDown, UDM_SETRANGE32, 0, 10);
  SendMessageW(upDown, UDM_SETPOS32, 0, 5);
  auto messages = Take();
  const json::object* state = Latest(messages, ids_.IdOf(tabs));
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->at("items"), json::parse(R"(["Ethernet","Settings"])"));
  EXPECT_EQ(state->at("selection"), 0);
  state = Latest(messages, ids_.IdOf(tree));
  ASSERT_NE(state, nullptr);
  // Device1 is missing because its parent is collapsed; the page learns of it only through the
  // children flag of Channel1.
  EXPECT_EQ(state->at("items"), json::parse(R"([
      {"level":0,"text":"Channel1","expanded":false,"children":true,"selected":false},
      {"level":0,"text":"Channel2","expanded":false,"children":false,"selected":false}])"));
  state = Latest(messages, ids_.IdOf(upDown));
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->at("position"), 5);
  EXPECT_EQ(state->at("range"), json::parse("[0,10]"));

  EXPECT_TRUE(ApplyPageInput(tabs, {PageInput::Kind::kChoose, 1, 1, u""}));
  // The expansion must come before the choice below, because a tree index counts the visible rows.
  // Row 1 was Channel2 until now and is Device1 afterwards.
  EXPECT_TRUE(ApplyPageInput(tree, {PageInput::Kind::kExpand, 1, 0, u""}));
  EXPECT_TRUE(ApplyPageInput(tree, {PageInput::Kind::kChoose, 1, 1, u""}));
  EXPECT_TRUE(ApplyPageInput(upDown, {PageInput::Kind::kSpin, 1, 2, u""}));
  // Three rows are visible, numbered 0 to 2, so 3 names no item.
  EXPECT_FALSE(ApplyPageInput(tree, {PageInput::Kind::kChoose, 1, 3, u""}));
  // The edit is the up-down's buddy but cannot be spun itself.
  EXPECT_FALSE(ApplyPageInput(edit, {PageInput::Kind::kSpin, 1, 1, u""}));
  messages = Take();
  EXPECT_EQ(Latest(messages, ids_.IdOf(tabs))->at("selection"), 1);
  EXPECT_EQ(Latest(messages, ids_.IdOf(tree))->at("items"), json::parse(R"([
      {"level":0,"text":"Channel1","expanded":true,"children":true,"selected":false},
      {"level":1,"text":"Device1","expanded":false,"children":false,"selected":true},
      {"level":0,"text":"Channel2","expanded":false,"children":false,"selected":false}])"));
  // Two steps up from 5 give 7, and the next line shows that the buddy's text has followed.
  EXPECT_EQ(Latest(messages, ids_.IdOf(upDown))->at("position"), 7);
  EXPECT_EQ(GetDlgItemInt(dialog, 7, nullptr, FALSE), 7u);
}

// A tree that marks its chosen item bold, as the server's trees mark the one their other pane
// shows: the bold item says so, the others say nothing, and the state follows the item as the
// mark moves.
TEST_F(PageRendererTest, ATreesBoldItemIsSentBoldAndLosesItWhenTheMarkMoves) {
  RecordingWindow dialog;
  HWND tree = dialog.Add(WC_TREEVIEW, 0, 6);
  const auto insert = [tree](const char16_t* text) {
    TVINSERTSTRUCTW insert{TVI_ROOT, TVI_LAST, {}};
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = const_cast<LPWSTR>(text);
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
  };
  // stateMask limits the change to the bold bit, so the item's other states stay as they were. A
  // state of 0 under that mask clears the bit.
  const auto mark = [tree](HTREEITEM item, bool bold) {
    TVITEMW change{};
    change.mask = TVIF_HANDLE | TVIF_STATE;
    change.hItem = item;
    change.state = bold ? TVIS_BOLD : 0;
    change.stateMask = TVIS_BOLD;
    SendMessageW(tree, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&change));
  };
  // Flushes the changes and gives one flag for each item in the newest state. It returns an empty
  // vector when the tree was not sent at all, so the comparisons below also fail if a mark brings
  // no message.
  const auto bolds = [this, tree] {
    const std::vector<json::array> messages = Take();
    const json::object* state = Latest(messages, ids_.IdOf(tree));
    std::vector<bool> out;
    if (state == nullptr) return out;
    for (const json::value& item : state->at("items").as_array()) {
      // The key is present only on bold items and absent on the others, so its presence alone
      // decides the flag, and the check below makes sure it is never sent as false.
      const json::value* bold = item.as_object().if_contains("bold");
      EXPECT_TRUE(bold == nullptr || *bold == true) << "only a bold item says so";
      out.push_back(bold != nullptr);
    }
    return out;
  };
  HTREEITEM first = insert(u"Line");
  HTREEITEM second = insert(u"Press");
  EXPECT_EQ(bolds(), (std::vector<bool>{false, false}));
  mark(first, true);
  EXPECT_EQ(bolds(), (std::vector<bool>{true, false}));
  // Both marks change before a single flush, so the page gets the final state, with the second
  // item bold and the first no longer so.
  mark(first, false);
  mark(second, true);
  EXPECT_EQ(bolds(), (std::vector<bool>{false, true}));
}

// A window that paints a red line, a filled rectangle and a text.
class PaintingWindow : public RecordingWindow {
 protected:
  // Painting is handled here in full and does not reach the base class; CPaintDC begins the paint
  // and ends it when it leaves scope. Other messages go on to RecordingWindow.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_PAINT) return RecordingWindow::WindowProc(message, wParam, lParam);
    CPaintDC dc(this);
    CPen red(PS_SOLID, 2, RGB(255, 0, 0));
    CPen* previous = dc.SelectObject(&red);
    dc.MoveTo(0, 0);
    dc.LineTo(40, 30);
    // The old pen goes back before red is destroyed, since a pen must not be deleted while it is
    // selected into a device context.
    dc.SelectObject(previous);
    dc.FillSolidRect(CRect(5, 5, 25, 15), RGB(0, 0x80, 0xff));
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(4, 40, CString(u"Trend"));
    return 0;
  }
};

TEST_F(PageRendererTest, ASelfPaintingWindowSendsItsDrawingAfterItPaints) {
  PaintingWindow window;
  // Invalidate only marks the window as needing paint. WM_PAINT arrives while PumpMessages runs,
  // so the drawing exists only after that call and Take must follow it.
  window.Invalidate();
  PumpMessages();
  const auto messages = Take();
  const json::object* state = Latest(messages, ids_.IdOf(window));
  ASSERT_NE(state, nullptr);
  ASSERT_TRUE(state->contains("drawing"));
  const json::array& drawing = state->at("drawing").as_array();
  // Only the three drawing calls become entries, in the order they were made. Selecting the pen
  // and setting the background mode add none, but show up as properties of the line and the text.
  ASSERT_EQ(drawing.size(), 3u);
  EXPECT_EQ(drawing[0].at("kind"), "line");
  // For a line the four numbers are its start and its end, here from MoveTo(0, 0) and LineTo(40,
  // 30).
  EXPECT_EQ(drawing[0].at("rect"), json::parse("[0,0,40,30]"));
  // The pen is described in the entry itself: style 0 is PS_SOLID, and the colour is written with
  // red first.
  EXPECT_EQ(drawing[0].at("pen"), json::parse(R"({"style":0,"width":2,"colour":"#ff0000"})"));
  EXPECT_EQ(drawing[1].at("kind"), "fillRect");
  // RGB(0, 0x80, 0xff) becomes two hexadecimal digits for each of red, green and blue, with
  // leading zeros kept.
  EXPECT_EQ(drawing[1].at("colour"), "#0080ff");
  EXPECT_EQ(drawing[2].at("kind"), "text");
  EXPECT_EQ(drawing[2].at("text"), "Trend");
  EXPECT_EQ(drawing[2].at("opaque"), false);
}

// Covers both directions: the menu bar goes out as nested items, and a command comes back only if
// the menu holds it and it is not grey.
TEST_F(PageRendererTest, ATopLevelWindowSendsItsMenuBarAndItsCommandsComeBack) {
  RecordingWindow frame;
  HMENU file = CreatePopupMenu();
  AppendMenuW(file, MF_STRING | MF_CHECKED, 0xE103, u"&Save\tCtrl+S");
  AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(file, MF_STRING | MF_GRAYED, 0xE104, u"&Print");
  // The tip is kept apart from the item's text and appears in the message as a separate field.
  ASSERT_TRUE(nx::ui::SetMenuItemTip(file, 0xE104, MF_BYCOMMAND, u"No printer here"));
  HMENU bar = CreateMenu();
  AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), u"&File");
  ::SetMenu(frame, bar);
  renderer_.SendWindows({frame});
  const auto messages = Take();
  const json::object* state = Latest(messages, ids_.IdOf(frame));
  ASSERT_NE(state, nullptr);
  // The ampersand and the tab with its shortcut are sent as they are. Commands are written in
  // decimal, so 0xE103 becomes 57603, and a separator carries nothing but its flag.
  EXPECT_EQ(state->at("menu"), json::parse(R"([{"text":"&File","items":[
      {"text":"&Save\tCtrl+S","command":57603,"grey":false,"checked":true},
      {"separator":true},
      {"text":"&Print","command":57604,"grey":true,"checked":false,"tip":"No printer here"}]}])"));
  // A tip taken away reaches the page as a change of the window.
  EXPECT_TRUE(nx::ui::SetMenuItemTip(bar, 0xE104, MF_BYCOMMAND, u""));
  // The item is looked up by command through the bar, which reaches into its popups; an unknown
  // command gives false. The empty text in the call before removes the tip instead of storing an
  // empty one.
  EXPECT_FALSE(nx::ui::SetMenuItemTip(bar, 0xE105, MF_BYCOMMAND, u"none such"));
  // SendWindows is not called again here, so the state can arrive only because the removed tip
  // marked the frame as changed.
  const auto later = Take();
  const json::object* changed = Latest(later, ids_.IdOf(frame));
  ASSERT_NE(changed, nullptr);
  EXPECT_FALSE(changed->at("menu").at(0).at("items").at(2).as_object().contains("tip"));

  EXPECT_TRUE(ApplyPageInput(frame, {PageInput::Kind::kCommand, 1, 0xE103, u""}));
  // The page could still send a command that it shows as grey, so the state is checked again when
  // the input is applied.
  EXPECT_FALSE(ApplyPageInput(frame, {PageInput::Kind::kCommand, 1, 0xE104, u""}));
  EXPECT_FALSE(ApplyPageInput(frame, {PageInput::Kind::kCommand, 1, 0xE105, u""}));
}

TEST_F(PageRendererTest, ThePagesViewportBecomesTheScreenAndTheWindowsComeBackOnIt) {
  CWnd main;
  CWnd small;
  CWnd maximized;
  // The main window is 1122 by 812 and so exceeds the coming screen both ways, whereas the small
  // one is 200 by 100 and only reaches past the right edge.
  main.CreateEx(0, u"TestFrame", u"Main", WS_CAPTION | WS_SYSMENU | WS_VISIBLE, CRect(10, 10, 1132, 822), nullptr, 0);
  small.CreateEx(0, u"TestFrame", u"Small", WS_POPUP | WS_VISIBLE, CRect(900, 500, 1100, 600), nullptr, 0);
  maximized.CreateEx(0, u"TestFrame", u"Big", WS_CAPTION | WS_SYSMENU | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0);
  maximized.ShowWindow(SW_SHOWMAXIMIZED);
  const auto rect = [](const CWnd& window) {
    CRect place;
    window.GetWindowRect(&place);
    return place;
  };
  // A viewport belongs to no window, so the handle is null and the window number 0. Its width and
  // height travel in the first two points.
  EXPECT_TRUE(ApplyPageInput(nullptr, {PageInput::Kind::kViewport, 0, 0, u"", 0, 0, {1000, 700, 0, 0}}));
  EXPECT_EQ(ScreenArea(), CRect(0, 0, 1000, 700));
  // Too large: as large as the screen; past its edge: moved in, keeping its size.
  EXPECT_EQ(rect(main), CRect(0, 0, 1000, 700));
  // The right edge at 1100 is 100 past the screen's 1000, so the window moves left from 900 to
  // 800. Its bottom at 600 is within 700, so its top stays.
  EXPECT_EQ(rect(small), CRect(800, 500, 1000, 600));
  EXPECT_EQ(rect(maximized), CRect(0, 0, 1000, 700));
  // A window within the screen stays where it is.
  small.MoveWindow(100, 100, 200, 100);
  EXPECT_TRUE(ApplyPageInput(nullptr, {PageInput::Kind::kViewport, 0, 0, u"", 0, 0, {900, 600, 0, 0}}));
  EXPECT_EQ(rect(small), CRect(100, 100, 300, 200));
  // The main window filled the earlier screen, so it is too large for the smaller one and shrinks
  // with it.
  EXPECT_EQ(rect(main), CRect(0, 0, 900, 600));
  // The screen's size is not held by the windows of this test, so it is put back here; otherwise
  // later tests would run on a screen of 900 by 600.
  SetDisplayMetrics(nullptr);
}

TEST_F(PageRendererTest, ATooltipsToolsAreSentAsTheTextsOfTheirWindows) {
  RecordingWindow dialog;
  HWND button = dialog.Add(WC_BUTTON, 0, 3, u"Browse...");
  HWND tips = CreateWindowExW(0, TOOLTIPS_CLASS, u"", WS_POPUP, 0, 0, 0, 0, dialog, nullptr, nullptr, nullptr);
  TOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  // With this flag uId is read as a window handle, so the tool stands for the whole button and
  // hwnd is just the window that contains it.
  tool.uFlags = TTF_IDISHWND;
  tool.hwnd = dialog;
  tool.uId = reinterpret_cast<UINT_PTR>(button);
  tool.lpszText = const_cast<LPWSTR>(u"Choose the project file");
  SendMessageW(tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  const auto messages = Take();
  const json::object* state = Latest(messages, ids_.IdOf(tips));
  ASSERT_NE(state, nullptr);
  // The tool is named by the button's number and not by the dialog's, so the page can attach the
  // text to the right element.
  EXPECT_EQ(state->at("tools"), json::parse(R"([{"window":)" + std::to_string(ids_.IdOf(button)) +
                                            R"(,"text":"Choose the project file"}])"));
}

// The tip belongs to a cell, not to a window, so it travels in the tooltip's shown field with its
// text and place, while the tools array stays empty.
TEST_F(PageRendererTest, APointerOverAListCellShowsTheCellsTipAsTheTooltipsShownTip) {
  RecordingWindow dialog;
  HWND handle = dialog.Add(WC_LISTVIEW, LVS_REPORT, 7);
  MoveWindow(handle, 0, 0, 200, 100, TRUE);
  CCellTipListCtrl list;
  list.SubclassWindow(handle);
  list.InsertColumn(0, u"Module", LVCFMT_LEFT, 60);
  list.InsertColumn(1, u"Description", LVCFMT_LEFT, 100);
  list.InsertItem(0, u"IF-MIB");
  const std::u16string longText(3000, u'd');
  list.SetItemText(0, 1, longText.c_str());
  Take();

  // The second cell of the first row: below the header row, past the first column.
  EXPECT_TRUE(ApplyPageInput(handle, {PageInput::Kind::kHover, 0, 0, u"", 0, 0, {70, kListRowHeight + 5, 0, 0}}));
  // The list reacts to the pointer through its messages, so they have to be pumped before the tip
  // is looked for.
  PumpMessages();
  const auto messages = Take();
  HWND tips = nx::ui::ThreadToolTip();
  ASSERT_NE(tips, nullptr);
  const json::object* state = Latest(messages, ids_.IdOf(tips));
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->at("shown").at("window"), ids_.IdOf(handle));
  // The cell holds 3000 characters, but the tip shows no more than 2047 of them.
  EXPECT_EQ(state->at("shown").at("text").as_string(), std::string(2047, 'd'));
  // This is the cell in left, top, right, bottom order: the second column runs from 60 to 160, and
  // the first row lies from 20 to 40, below a header as tall as a row.
  EXPECT_EQ(state->at("shown").at("rect"), json::parse(R"([60,20,160,40])"));
  // The cell's tool is no title of the list.
  EXPECT_EQ(state->at("tools"), json::array());

  // Off the rows the tip goes; a hidden list hears no pointer.
  EXPECT_TRUE(ApplyPageInput(handle, {PageInput::Kind::kHover, 0, 0, u"", 0, 0, {70, 90, 0, 0}}));
  PumpMessages();
  const auto later = Take();
  state = Latest(later, ids_.IdOf(tips));
  ASSERT_NE(state, nullptr);
  // At y 90 the pointer is below the only row, which ends at 40. The field is then sent as null,
  // so the page is told to take the tip away.
  EXPECT_TRUE(state->at("shown").is_null());
  list.ShowWindow(SW_HIDE);
  // The position is the one that showed the tip before, so only the hidden state of the list can
  // cause the refusal.
  EXPECT_FALSE(ApplyPageInput(handle, {PageInput::Kind::kHover, 0, 0, u"", 0, 0, {70, kListRowHeight + 5, 0, 0}}));
}

// The strings of two tool bar commands: a prompt, and after a line feed the button's tip.
constexpr UINT kStartCommand = 0x8201;
constexpr UINT kStopCommand = 0x8202;
// This command has no entry in the table below, so its button must get an empty tip.
constexpr UINT kUntoldCommand = 0x8203;
constexpr nx::resources::StringEntry kCommandStrings[] = {
    {kStartCommand, u"Start capturing\nStart Capture"},
    {kStopCommand, u"Stop capturing\nStop \"Capture\""},
};
// The registrar is a namespace-scope object, so the strings are registered before any test in the
// file runs.
const nx::resources::StringTableRegistrar kCommandStringTable{kCommandStrings};

TEST_F(PageRendererTest, AToolBarsButtonsAreSentWithTheTipsOfTheirCommands) {
  RecordingWindow frame;
  CToolBar bar;
  ASSERT_TRUE(bar.Create(&frame));
  const UINT buttons[] = {kStartCommand, ID_SEPARATOR, kStopCommand, kUntoldCommand};
  ASSERT_TRUE(bar.SetButtons(buttons, 4));
  const auto messages = Take();
  const json::object* state = Latest(messages, ids_.IdOf(bar));
  ASSERT_NE(state, nullptr);
  // Image numbers count the real buttons only: the gap takes none, so the button after it has
  // image 1 and not 2. The tip is the part of the string after the line feed.
  EXPECT_EQ(state->at("buttons"), json::parse(R"([
      {"command":33281,"image":0,"separator":false,"enabled":true,"checked":false,"tip":"Start Capture"},
      {"command":0,"image":0,"separator":true,"enabled":true,"checked":false,"tip":""},
      {"command":33282,"image":1,"separator":false,"enabled":true,"checked":false,"tip":"Stop \"Capture\""},
      {"command":33283,"image":2,"separator":false,"enabled":true,"checked":false,"tip":""}])"));
}

// A tool bar's strip of three images of 16 by 1 pixels, and a button's picture, as the program
// draws them.
constexpr std::string_view kDot[] = {"k..............."};
// Three images of 16 pixels side by side make the strip 48 pixels wide, which is the width
// declared for it below.
constexpr nx::ui::PictureRows kStrip[] = {kDot, kDot, kDot};
constexpr UINT kStripBitmap = 7101;
constexpr UINT kButtonBitmap = 7102;
constexpr nx::ui::BitmapDeclaration kDrawnBitmaps[] = {{kStripBitmap, {48, 1}, kStrip},
                                                       {kButtonBitmap, {16, 1}, kStrip}};
const nx::ui::BitmapTableRegistrar kDrawnBitmapTable{kDrawnBitmaps};

// A picture is sent as the address of the whole bitmap and the part of it to show, so the buttons
// of a tool bar share one address and differ only in left.
TEST_F(PageRendererTest, PicturesOfButtonsAndToolBarButtonsAreSentAsThePartsOfTheirPicturesToShow) {
  RecordingWindow frame;
  HWND button = frame.Add(WC_BUTTON, BS_PUSHBUTTON, 2, u"Next");
  CBitmap picture;
  ASSERT_TRUE(picture.LoadBitmap(kButtonBitmap));
  SendMessageW(button, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(static_cast<HBITMAP>(picture)));
  CToolBar bar;
  ASSERT_TRUE(bar.Create(&frame));
  // The four real buttons ask for images 0 to 3, but the strip has only 0 to 2, so the last button
  // must come without a picture.
  const UINT buttons[] = {kStartCommand, ID_SEPARATOR, kStopCommand, kUntoldCommand, kUntoldCommand + 1};
  ASSERT_TRUE(bar.SetButtons(buttons, 5));
  ASSERT_TRUE(bar.LoadBitmap(kStripBitmap));
  const auto messages = Take();

  const json::object* pressed = Latest(messages, ids_.IdOf(button));
  ASSERT_NE(pressed, nullptr);
  const std::string address(pressed->at("picture").at("address").as_string());
  // The address is taken from the message itself, so this line checks only the part shown; the
  // address is checked on its own next.
  EXPECT_EQ(pressed->at("picture"), json::parse(R"({"address":")" + address + R"(","left":0,"width":16,"height":1})"));
  EXPECT_EQ(address, PictureAddress({{nullptr, kButtonBitmap, {16, 1}}, RGB(192, 192, 192)}))
      << "the button face is left out of a button's picture";

  const json::object* state = Latest(messages, ids_.IdOf(bar));
  ASSERT_NE(state, nullptr);
  const json::array& shown = state->at("buttons").as_array();
  ASSERT_EQ(shown.size(), 5u);
  const std::string strip = PictureAddress({{nullptr, kStripBitmap, {48, 1}}, RGB(192, 192, 192)});
  // An empty address on both sides would make the comparisons below pass without meaning anything.
  ASSERT_FALSE(strip.empty());
  EXPECT_FALSE(shown[1].as_object().contains("picture")) << "a gap has no picture";
  // Each pair is a button's place and the left edge of its image. The gap at place 1 uses no
  // image, so place 2 shows image 1 at 16 and place 3 shows image 2 at 32.
  for (const auto& [index, left] : {std::pair{0, 0}, std::pair{2, 16}, std::pair{3, 32}}) {
    EXPECT_EQ(shown[index].at("picture"), json::parse(R"({"address":")" + strip + R"(","left":)" +
                                                      std::to_string(left) + R"(,"width":16,"height":1})"))
        << index;
  }
  EXPECT_FALSE(shown[4].as_object().contains("picture")) << "the strip holds no fourth image";
}

TEST_F(PageRendererTest, APictureStaticIsSentTheWholeOfItsPictureWithoutTheColourItLeavesOut) {
  RecordingWindow dialog;
  HWND bitmapStatic = dialog.Add(WC_STATIC, SS_BITMAP, 1);
  HWND iconStatic = dialog.Add(WC_STATIC, SS_ICON, 2);
  HWND undrawnStatic = dialog.Add(WC_STATIC, SS_BITMAP, 3);
  HWND textStatic = dialog.Add(WC_STATIC, 0, 4, u"Name:");
  // Clears the states sent at creation, so a picture found later must result from the messages
  // sent below.
  Take();
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.LoadBitmap(kButtonBitmap));
  // The icon is loaded from the same number as the bitmap, so the two statics show the same pixels
  // and differ only in the colour left out.
  HICON icon = LoadIconW(nullptr, MAKEINTRESOURCEW(kButtonBitmap));
  CBitmap undrawn;
  ASSERT_TRUE(undrawn.LoadBitmap(420));
  SendMessageW(bitmapStatic, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(static_cast<HBITMAP>(bitmap)));
  SendMessageW(iconStatic, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
  SendMessageW(undrawnStatic, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(static_cast<HBITMAP>(undrawn)));
  // This static has neither the bitmap nor the icon style, so it gets the same message as the
  // first one but must not show the picture.
  SendMessageW(textStatic, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(static_cast<HBITMAP>(bitmap)));
  const auto messages = Take();

  // Builds the expected picture for a given transparent colour. That colour is part of what the
  // address is made from, so the bitmap and the icon have different addresses.
  const auto whole = [](COLORREF transparent) {
    const std::string address = PictureAddress({{nullptr, kButtonBitmap, {16, 1}}, transparent});
    EXPECT_FALSE(address.empty());
    return json::parse(R"({"address":")" + address + R"(","left":0,"width":16,"height":1})");
  };
  struct Case {
    const char* name;
    HWND control;
    // Three outcomes are told apart: an object with an address, the plain value true for a picture
    // without one, and no value when the key must be absent.
    std::optional<json::value> picture;
  };
  const Case cases[] = {
      {"a bitmap leaves out the dialog's face", bitmapStatic, whole(RGB(192, 192, 192))},
      {"an icon leaves out its mask", iconStatic, whole(RGB(255, 0, 255))},
      {"a picture the module does not draw", undrawnStatic, json::value(true)},
      {"a text static shows no picture", textStatic, std::nullopt},
  };
  for (const Case& c : cases) {
    const json::object* state = Latest(messages, ids_.IdOf(c.control));
    if (!c.picture) {
      // A static that did not change may not be sent at all, so a missing state counts as showing
      // no picture.
      EXPECT_TRUE(state == nullptr || !state->contains("picture")) << c.name;
      continue;
    }
    ASSERT_NE(state, nullptr) << c.name << ": a new picture is sent";
    EXPECT_EQ(state->at("picture"), *c.picture) << c.name;
  }
  ::DestroyWindow(iconStatic);
  // The static only borrows the icon, so the test destroys it itself, and does so after the window
  // that shows it is gone.
  DestroyIcon(icon);
}

// A parent that keeps its tree's images itself: image 2, and image 1 while selected.
class ImageKeepingWindow : public RecordingWindow {
 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // The tree sends this notification when an item was inserted with I_IMAGECALLBACK. The mask
    // says which of the two images is wanted, and only those fields are filled in.
    if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == TVN_GETDISPINFOW) {
      TVITEMW& item = reinterpret_cast<NMTVDISPINFOW*>(lParam)->item;
      if (item.mask & TVIF_IMAGE) item.iImage = 2;
      if (item.mask & TVIF_SELECTEDIMAGE) item.iSelectedImage = 1;
      return 0;
    }
    return RecordingWindow::WindowProc(message, wParam, lParam);
  }
};

TEST_F(PageRendererTest, TreeItemsAndListRowsAreSentWithTheImagesOfTheirImageLists) {
  ImageKeepingWindow dialog;
  CImageList images;
  // The 48 pixel strip is cut into images 16 wide, which gives numbers 0 to 2. The colour given
  // here is left out, and so it is also part of the expected address.
  ASSERT_TRUE(images.Create(kStripBitmap, 16, 0, RGB(255, 0, 255)));
  const std::string strip = PictureAddress({{nullptr, kStripBitmap, {48, 1}}, RGB(255, 0, 255)});
  const auto picture = [&strip](int left) {
    return json::parse(R"({"address":")" + strip + R"(","left":)" + std::to_string(left) +
                       R"(,"width":16,"height":1})");
  };

  HWND tree = dialog.Add(WC_TREEVIEW, 0, 6);
  SendMessageW(tree, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images.GetSafeHandle()));
  const auto insert = [tree](const char16_t* text, int image) {
    TVINSERTSTRUCTW insert{TVI_ROOT, TVI_LAST, {}};
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    insert.item.pszText = const_cast<LPWSTR>(text);
    // The two images are set alike, so for items that keep their own image a selection would not
    // change the picture.
    insert.item.iImage = insert.item.iSelectedImage = image;
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
  };
  insert(u"Its own", 0);
  // The item stores no image of its own, so the tree has to ask the dialog, which answers 2 and so
  // the part at 32.
  HTREEITEM asked = insert(u"Asked", I_IMAGECALLBACK);
  insert(u"Beyond the list", 7);

  HWND list = dialog.Add(WC_LISTVIEW, LVS_REPORT, 7);
  ::MoveWindow(list, 10, 100, 200, 100, TRUE);
  // A list in report view takes its row images from the small image list.
  SendMessageW(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images.GetSafeHandle()));
  LVCOLUMNW column{};
  column.mask = LVCF_TEXT | LVCF_WIDTH;
  column.pszText = const_cast<LPWSTR>(u"Name");
  column.cx = 100;
  SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
  for (const auto& [text, image] : {std::pair{u"First", 1}, std::pair{u"Second", 5}}) {
    LVITEMW row{};
    row.mask = LVIF_TEXT | LVIF_IMAGE;
    // Index 9 is past the end, so each row is appended and First stays before Second.
    row.iItem = 9;
    row.pszText = const_cast<LPWSTR>(text);
    row.iImage = image;
    SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&row));
  }
  auto messages = Take();

  const json::object* state = Latest(messages, ids_.IdOf(tree));
  ASSERT_NE(state, nullptr);
  const json::array& items = state->at("items").as_array();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].at("picture"), picture(0));
  EXPECT_EQ(items[1].at("picture"), picture(32)) << "the image the parent keeps";
  EXPECT_FALSE(items[2].as_object().contains("picture")) << "no such image in the list";
  state = Latest(messages, ids_.IdOf(list));
  ASSERT_NE(state, nullptr);
  // The array runs parallel to the rows. Image 5 does not exist, so the second row gets null,
  // which keeps later entries in line with their rows.
  EXPECT_EQ(state->at("pictures"), json::array({picture(16), nullptr}));

  // The selection makes the tree ask for the selected image instead; the dialog answers 1, so the
  // part shown moves from 32 to 16.
  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(asked));
  messages = Take();
  state = Latest(messages, ids_.IdOf(tree));
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->at("items").at(1).at("picture"), picture(16)) << "the selected image the parent keeps";
}

TEST_F(PageRendererTest, AWindowsStatusIndicatorsAreSentWithTheirTipsAndTheirClicksComeBack) {
  RecordingWindow owner;
  NOTIFYICONDATAW data{};
  data.hWnd = owner;
  data.uID = 4;
  // No icon flag is set, so the indicator consists of its tip and the message for its clicks.
  data.uFlags = NIF_MESSAGE | NIF_TIP;
  data.uCallbackMessage = WM_USER + 1;
  // The text has exactly 17 characters and the copy adds no terminator; the zeros that data was
  // initialised with end the string.
  std::copy_n(u"server: 2 clients", 17, data.szTip);
  ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &data));
  auto messages = Take();
  const json::object* state = Latest(messages, ids_.IdOf(owner));
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->at("indicators"), json::parse(R"([{"icon":4,"tip":"server: 2 clients"}])"));

  // The third value is the indicator's own id, matching uID above, since one window may own
  // several.
  PageInput click{PageInput::Kind::kIndicator, ids_.IdOf(owner), 4, u""};
  click.rightButton = true;
  EXPECT_TRUE(ApplyPageInput(owner, click, nullptr));
  MSG message{};
  // The click is posted to the owner's queue and not sent directly, so it has to be fetched. The
  // filter lets through only the callback message chosen above, whose lParam tells which mouse
  // event happened.
  ASSERT_TRUE(PeekMessageW(&message, owner, WM_USER + 1, WM_USER + 1, PM_REMOVE));
  EXPECT_EQ(message.lParam, static_cast<LPARAM>(WM_RBUTTONUP));

  ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &data));
  messages = Take();
  state = Latest(messages, ids_.IdOf(owner));
  ASSERT_NE(state, nullptr);
  // Once the last indicator is deleted the key disappears; an empty array is not sent.
  EXPECT_FALSE(state->contains("indicators"));
}

TEST_F(PageRendererTest, ClipboardTextGoesToThePageAndThePagesPasteComesBack) {
  RecordingWindow dialog;
  HWND edit = dialog.Add(WC_EDIT, WS_TABSTOP, 1, u"");
  Take();
  ASSERT_TRUE(WriteClipboardText(dialog, u"Channel1.Device1"));
  // The change of title puts a window message into the same flush, which shows that the clipboard
  // text follows the windows.
  dialog.SetWindowText(u"Copied");
  // Take is not used here because it expects every message to be of the windows type, and a
  // clipboard message is not.
  FlushWindowChanges();
  ASSERT_EQ(sent_.size(), 2u);
  EXPECT_EQ(json::parse(sent_[1]), json::parse(R"({"type":"clipboard","text":"Channel1.Device1"})"));
  sent_.clear();
  dialog.SetWindowText(u"Unchanged clipboard");
  FlushWindowChanges();
  // Clipboard text is sent once for each change of it, so a later flush brings only the new title.
  EXPECT_EQ(sent_.size(), 1u);
  sent_.clear();

  // A paste from the page first becomes the clipboard's text and is then pasted into the edit, so
  // both are checked below.
  EXPECT_TRUE(ApplyPageInput(edit, {PageInput::Kind::kPaste, 1, 0, u"Tag\u00e9"}));
  EXPECT_EQ(ReadClipboardText(dialog), u"Tag\u00e9");
  WCHAR text[32] = {};
  GetWindowTextW(edit, text, 32);
  EXPECT_EQ(std::u16string(text), u"Tag\u00e9");
}

}  // namespace
}  // namespace nx::ui::web
