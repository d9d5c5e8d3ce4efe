// Waiting for a program while the waiting thread's work runs a modal loop that only the
// program would end (a dialog a browser script opened before it failed): the wait ends as
// soon as the program does, or at its limit, with every open dialog cancelled and the
// thread's own loop left to go on.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/sync/message_queue.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal.h"
#include "tests/end_to_end/nexhost_fixture.h"

namespace nx::app::test {
namespace {

using namespace std::chrono_literals;

constexpr UINT kOuterDialog = 31901;
constexpr UINT kInnerDialog = 31902;
constexpr UINT kOpenInner = 1500;

constexpr ui::ControlTemplate kButtons[] = {
    {WC_BUTTON, IDOK, u"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, {10, 10, 80, 32}},
    {WC_BUTTON, IDCANCEL, u"Cancel", BS_PUSHBUTTON | WS_TABSTOP, {90, 10, 160, 32}},
};
constexpr ui::DialogTemplate kTemplates[] = {
    {kOuterDialog, u"Outer", {200, 100}, kButtons},
    {kInnerDialog, u"Inner", {120, 60}, kButtons},
};
const ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

// A dialog that only a user ends; with `nested`, it opens a second one from inside its loop.
class UserDialog : public CDialog {
 public:
  UserDialog(UINT id, std::vector<std::u16string>& cancelled, bool nested)
      : CDialog(id), m_cancelled(cancelled), m_nested(nested) {
    HandleCommand(kOpenInner, [this] {
      UserDialog inner(kInnerDialog, m_cancelled, false);
      inner.DoModal();
    });
  }
  BOOL OnInitDialog() override {
    if (m_nested) PostMessage(WM_COMMAND, kOpenInner);
    return CDialog::OnInitDialog();
  }
  void OnCancel() override {
    CString caption;
    GetWindowText(caption);
    m_cancelled.push_back(static_cast<const WCHAR*>(caption));
    CDialog::OnCancel();
  }

 private:
  std::vector<std::u16string>& m_cancelled;
  bool m_nested;
};

TEST(ServerProcessTest, AWaitEndsWhileItsWorkIsInAModalLoopWhenTheProgramEndsOrTheTimePasses) {
  struct Case {
    const char* name;
    const char* script;
    std::chrono::milliseconds limit;
    bool nested;
    int exit;
    std::vector<std::u16string> cancelled;
  };
  const Case kCases[] = {
      {"the program fails with one dialog open", "sleep 0.3; echo failed; exit 3", 60s, false, 3, {u"Outer"}},
      {"the program fails with a dialog open inside another",
       "sleep 0.3; echo failed; exit 4",
       60s,
       true,
       4,
       {u"Inner", u"Outer"}},
      {"the program outlives the limit", "echo failed; exec sleep 600", 1500ms, false, -1, {u"Outer"}},
  };
  const ui::ModalDriver previous = ui::SetModalDriver(ui::RunModalLoop);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<std::u16string> cancelled;
    bool opened = false;
    ServerProcess program("/bin/sh", {"-c", c.script});
    const auto start = std::chrono::steady_clock::now();
    const int exit = program.WaitForExit(c.limit, [&] {
      if (std::exchange(opened, true)) return;
      UserDialog dialog(kOuterDialog, cancelled, c.nested);
      EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    });
    EXPECT_EQ(exit, c.exit);
    EXPECT_LT(std::chrono::steady_clock::now() - start, c.limit + 20s);
    program.WaitForLine("failed", 5s);
    EXPECT_NE(program.Output().find("failed"), std::string::npos) << program.Output();
    EXPECT_TRUE(opened);
    EXPECT_EQ(cancelled, c.cancelled);
    // The quit that ended the loops is gone: the thread's own loop goes on.
    MSG quit;
    EXPECT_FALSE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
  }
  ui::SetModalDriver(previous);
}

}  // namespace
}  // namespace nx::app::test
