// Commands reach the targets of the window they are sent to in the framework's order: a
// frame's active view, its document, the frame, the application; a dialog, its owner, the
// application. An update handler that asks for it passes the query on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/cmd_ui.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/frame/app.h"
#include "platform/ui/frame/document.h"
#include "platform/ui/frame/frame_wnd.h"
#include "platform/ui/frame/view.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_box.h"

namespace {

constexpr UINT kViewCommand = 0x8001;
constexpr UINT kDocumentCommand = 0x8002;
constexpr UINT kFrameCommand = 0x8003;
constexpr UINT kAppCommand = 0x8004;
constexpr UINT kNobodysCommand = 0x8005;
constexpr UINT kRoutingDialog = 7201;

constexpr nx::ui::ControlTemplate kControls[] = {{WC_STATIC, 0xFFFF, u"", 0, {0, 0, 1, 1}}};
constexpr nx::ui::DialogTemplate kTemplates[] = {{kRoutingDialog, u"Routing", {100, 50}, kControls}};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

// Every target logs the commands it runs under its name.
struct Log {
  std::vector<std::u16string> entries;
  void Handle(CCmdTarget& target, std::u16string name, UINT id) {
    target.HandleCommand(id, [this, name] { entries.push_back(name); });
  }
};

class Framework : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(frame.Create(u"Server", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 480)));
    ASSERT_TRUE(view.Create(nullptr, u"", WS_VISIBLE, CRect(0, 0, 640, 400), &frame, 0xE900));
    document.AddView(&view);
    frame.SetActiveView(&view);
    app.m_pMainWnd = &frame;
    log.Handle(view, u"view", kViewCommand);
    log.Handle(document, u"document", kDocumentCommand);
    log.Handle(document, u"document", kViewCommand);  // the view sees it first
    log.Handle(frame, u"frame", kFrameCommand);
    log.Handle(frame, u"frame", kDocumentCommand);
    log.Handle(app, u"app", kAppCommand);
    log.Handle(app, u"app", kFrameCommand);
  }

  CWinApp app;
  CFrameWnd frame;
  CView view;
  CDocument document;
  Log log;
};

TEST_F(Framework, AFramesCommandGoesToTheViewTheDocumentTheFrameAndTheApplication) {
  for (UINT id : {kViewCommand, kDocumentCommand, kFrameCommand, kAppCommand, kNobodysCommand}) {
    frame.SendMessage(WM_COMMAND, id);
  }
  EXPECT_EQ(log.entries, (std::vector<std::u16string>{u"view", u"document", u"frame", u"app"}));
  EXPECT_EQ(frame.GetActiveDocument(), &document);
}

TEST_F(Framework, AnUpdateHandlerMayPassTheQueryOn) {
  std::vector<std::u16string> asked;
  view.HandleUpdateCommandUI(kFrameCommand, [&](CCmdUI* ui) {
    asked.push_back(u"view");
    ui->ContinueRouting();
  });
  frame.HandleUpdateCommandUI(kFrameCommand, [&](CCmdUI* ui) {
    asked.push_back(u"frame");
    ui->Enable(FALSE);
  });
  frame.SendMessage(WM_COMMAND, kFrameCommand);  // disabled by the frame's handler
  EXPECT_EQ(asked, (std::vector<std::u16string>{u"view", u"frame"}));
  EXPECT_TRUE(log.entries.empty());
}

TEST_F(Framework, ADialogsCommandGoesToItsOwnerThenTheApplicationButNotItsNotifications) {
  CDialog dialog(kRoutingDialog, &frame);
  ASSERT_TRUE(dialog.Create(kRoutingDialog, &frame));
  log.Handle(frame, u"frame", IDOK + 100);
  dialog.SendMessage(WM_COMMAND, kFrameCommand);
  dialog.SendMessage(WM_COMMAND, kAppCommand);
  dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK + 100, BN_CLICKED), reinterpret_cast<LPARAM>(dialog.m_hWnd));
  // The frame, as the owner, passes the command on through its view too.
  dialog.SendMessage(WM_COMMAND, kViewCommand);
  EXPECT_EQ(log.entries, (std::vector<std::u16string>{u"frame", u"app", u"view"}));
  dialog.DestroyWindow();
}

}  // namespace
