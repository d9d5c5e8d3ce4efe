// The window tree as the page receives it: one message per batch of changes, windows named
// by their numbers, and the page's input carried out as the user's actions.
#include "platform/ui_web/page_renderer.h"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <boost/json/value.hpp>
#include <string>
#include <vector>

#include "platform/ui/controls.h"
#include "platform/ui/message_pump.h"
#include "platform/ui/tests/test_windows.h"
#include "platform/ui_web/ui_thread_input.h"
#include "platform/ui_web/window_ids.h"

namespace nx::ui::web {
namespace {

namespace json = boost::json;
using nx::ui::testing::RecordingWindow;

class PageRendererTest : public ::testing::Test {
 protected:
  // The changes of each message sent since the last call.
  std::vector<json::array> Take() {
    FlushWindowChanges();
    std::vector<json::array> out;
    for (const auto& message : std::exchange(sent_, {})) {
      json::value parsed = json::parse(message);
      EXPECT_EQ(parsed.at("type"), "windows");
      out.push_back(parsed.at("changes").as_array());
    }
    return out;
  }

  static const json::object* Find(const json::array& changes, std::uint32_t id) {
    for (const auto& change : changes)
      if (change.at("id").to_number<std::uint32_t>() == id) return &change.as_object();
    return nullptr;
  }

  WindowIds ids_;
  std::vector<std::string> sent_;
  PageRenderer renderer_{ids_, [this](std::string message) { sent_.push_back(std::move(message)); }};
};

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
  EXPECT_EQ(button->at("parent").to_number<std::uint32_t>(), dialogId);
  EXPECT_EQ(button->at("controlId"), 2);
  EXPECT_EQ(button->at("check"), 0);
  EXPECT_EQ(button->at("visible"), true);
  const json::object* box = Find(messages[0], ids_.IdOf(list));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->at("items"), json::parse(R"(["Channel\u00e9"])"));

  ::MoveWindow(check, 20, 40, 100, 24, TRUE);
  CheckDlgButton(dialog, 2, BST_CHECKED);
  messages = Take();
  ASSERT_EQ(messages.size(), 1u);
  ASSERT_EQ(messages[0].size(), 1u);
  EXPECT_EQ(messages[0][0].at("rect"), json::parse("[20,40,100,24]"));
  EXPECT_EQ(messages[0][0].at("check"), 1);

  const std::uint32_t checkId = ids_.IdOf(check);
  ::DestroyWindow(check);
  messages = Take();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], json::parse(R"([{"id":)" + std::to_string(checkId) + R"(,"destroyed":true}])"));
  EXPECT_EQ(ids_.WindowOf(checkId), nullptr);
}

TEST_F(PageRendererTest, SendsTheWholeTreeToAPageThatOpens) {
  RecordingWindow dialog;
  HWND edit = dialog.Add(WC_EDIT, WS_TABSTOP, 1, u"502");
  Take();
  renderer_.SendWindows({dialog});
  const auto messages = Take();
  ASSERT_EQ(messages.size(), 1u);
  ASSERT_EQ(messages[0].size(), 2u);
  EXPECT_EQ(messages[0][0].at("id").to_number<std::uint32_t>(), ids_.IdOf(dialog));
  EXPECT_EQ(messages[0][1].at("text"), "502");
  EXPECT_EQ(messages[0][1].at("id").to_number<std::uint32_t>(), ids_.IdOf(edit));
}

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
  EXPECT_FALSE(ApplyPageInput(edit, {PageInput::Kind::kChoose, 1, 0, u""}));

  ::DestroyWindow(check);
  EXPECT_FALSE(ApplyPageInput(check, {PageInput::Kind::kClick, 1, 0, u""}));
}

}  // namespace
}  // namespace nx::ui::web
