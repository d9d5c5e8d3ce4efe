// Modal dialogs and message boxes: who owns them, when the owner is disabled, dialogs opened
// from inside other dialogs under the real loop, and what happens to a dialog its driver
// leaves open.
#include "platform/ui/modal.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/frame/app.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_pump.h"
#include "platform/ui/tests/test_windows.h"

namespace {

using namespace nx::ui;
using nx::ui::testing::RecordingWindow;

constexpr UINT kOuterDialog = 7101;
constexpr UINT kInnerDialog = 7102;
constexpr UINT kOpenInner = 1500;

constexpr ControlTemplate kButtons[] = {
    {WC_BUTTON, IDOK, u"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, {10, 10, 80, 32}},
    {WC_BUTTON, IDCANCEL, u"Cancel", BS_PUSHBUTTON | WS_TABSTOP, {90, 10, 160, 32}},
};
constexpr DialogTemplate kTemplates[] = {
    {kOuterDialog, u"Outer", {200, 100}, kButtons},
    {kInnerDialog, u"Inner", {120, 60}, kButtons},
};
const DialogTemplateRegistrar kTemplateTable{kTemplates};

// Records what it saw of its owner while it opened and the order in which dialogs closed.
class LoggingDialog : public CDialog {
 public:
  LoggingDialog(UINT id, std::vector<std::u16string>& log, CWnd* parent = nullptr) : CDialog(id, parent), m_log(log) {}

  BOOL OnInitDialog() override {
    ownerDisabledAtInit = GetParent() && !GetParent()->IsWindowEnabled();
    return CDialog::OnInitDialog();
  }
  void OnOK() override {
    m_log.push_back(Caption() + u" ok");
    CDialog::OnOK();
  }
  void OnCancel() override {
    m_log.push_back(Caption() + u" cancel");
    CDialog::OnCancel();
  }
  std::u16string Caption() const {
    CString caption;
    GetWindowText(caption);
    return static_cast<const WCHAR*>(caption);
  }

  bool ownerDisabledAtInit = false;

 private:
  std::vector<std::u16string>& m_log;
};

TEST(ModalTest, TheOwnerIsDisabledBeforeTheDialogInitialisesAndADialogWithoutParentIsOwnedByTheMainWindow) {
  CWinApp app;
  RecordingWindow main;
  app.m_pMainWnd = &main;
  std::vector<std::u16string> log;
  LoggingDialog dialog(kOuterDialog, log);  // no parent
  ScriptedDialogs script{[&](CWnd& shown) {
    EXPECT_EQ(shown.GetParent(), &main);
    EXPECT_FALSE(main.IsWindowEnabled());
    static_cast<CDialog&>(shown).EndDialog(IDOK);
  }};
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(dialog.ownerDisabledAtInit);
  EXPECT_TRUE(main.IsWindowEnabled());
}

TEST(ModalTest, ADialogOpensCentredOnItsOwner) {
  RecordingWindow owner;  // at 100,50, 400 by 300
  std::vector<std::u16string> log;
  LoggingDialog dialog(kInnerDialog, log, &owner);
  CRect placed;
  ScriptedDialogs script{[&](CWnd& shown) { shown.GetWindowRect(&placed); }};
  dialog.DoModal();
  EXPECT_EQ(placed, CRect(240, 170, 360, 230));
}

TEST(ModalTest, AMessageBoxDisablesItsOwnerWhileItIsUp) {
  CWinApp app;
  RecordingWindow main;
  app.m_pMainWnd = &main;
  std::vector<bool> ownerEnabled;
  MessageBoxAnswerer previous = SetMessageBoxAnswerer([&](const MessageBoxRequest& box) {
    ownerEnabled.push_back(IsWindowEnabled(box.owner) != FALSE);
    return IDOK;
  });
  HWND control = main.Add(WC_BUTTON, BS_PUSHBUTTON, 3);
  MessageBoxW(control, u"Saved.", u"Server", MB_OK);  // owned by the control's window
  AfxMessageBox(u"Stopped.");                         // owned by the main window
  SetMessageBoxAnswerer(std::move(previous));
  EXPECT_EQ(ownerEnabled, (std::vector<bool>{false, false}));
  EXPECT_TRUE(main.IsWindowEnabled());
}

// The outer dialog opens the inner one from a command it posts itself; the inner one posts
// both OK presses at once, so the real loop must stop as soon as the inner dialog ends.
class OuterDialog : public LoggingDialog {
 public:
  OuterDialog(std::vector<std::u16string>& log) : LoggingDialog(kOuterDialog, log), inner(kInnerDialog, log) {
    HandleCommand(kOpenInner, [this] {
      innerResult = inner.DoModal();
      innerGoneBeforeOuterOk = true;
    });
  }
  BOOL OnInitDialog() override {
    PostMessage(WM_COMMAND, kOpenInner);
    return LoggingDialog::OnInitDialog();
  }
  void OnOK() override {
    innerGoneWhenOuterOk = innerGoneBeforeOuterOk && inner.m_hWnd == nullptr;
    LoggingDialog::OnOK();
  }

  class InnerDialog : public LoggingDialog {
   public:
    using LoggingDialog::LoggingDialog;
    BOOL OnInitDialog() override {
      PostMessage(WM_COMMAND, IDOK);
      GetParent()->PostMessage(WM_COMMAND, IDOK);
      return LoggingDialog::OnInitDialog();
    }
  } inner;
  INT_PTR innerResult = 0;
  bool innerGoneBeforeOuterOk = false;
  bool innerGoneWhenOuterOk = false;
};

TEST(ModalTest, ADialogOpenedInsideAnotherUnderTheRealLoopClosesFirst) {
  ModalDriver previous = SetModalDriver(RunModalLoop);
  std::vector<std::u16string> log;
  OuterDialog outer(log);
  const INT_PTR result = outer.DoModal();
  SetModalDriver(std::move(previous));
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(outer.innerResult, IDOK);
  EXPECT_TRUE(outer.inner.ownerDisabledAtInit);  // owned by the outer dialog
  EXPECT_TRUE(outer.innerGoneWhenOuterOk);
  EXPECT_EQ(log, (std::vector<std::u16string>{u"Inner ok", u"Outer ok"}));
}

// Posts a command to itself as it opens; the command sees whether a modal loop runs and
// posts a quit, as a stop of the program does.
class QuittingDialog : public LoggingDialog {
 public:
  explicit QuittingDialog(std::vector<std::u16string>& log) : LoggingDialog(kOuterDialog, log) {
    HandleCommand(kOpenInner, [this] {
      modalAtCommand = ModalLoopRunning();
      PostQuitMessage(0);
    });
  }
  BOOL OnInitDialog() override {
    PostMessage(WM_COMMAND, kOpenInner);
    return LoggingDialog::OnInitDialog();
  }
  bool modalAtCommand = false;
};

// The program's own loop is no modal loop, a dialog opened from it is; a quit inside the
// dialog ends both loops, the dialog cancelled as its close box does.
TEST(ModalTest, AQuitInsideADialogOfTheProgramsLoopEndsEveryLoopAndCancelsTheDialog) {
  ModalDriver previous = SetModalDriver(RunModalLoop);
  std::vector<std::u16string> log;
  QuittingDialog dialog(log);
  RecordingWindow main;
  bool modalInProgram = true;
  INT_PTR result = 0;
  main.HandleCommand(kOpenInner, [&] {
    modalInProgram = ModalLoopRunning();
    result = dialog.DoModal();
  });
  main.PostMessage(WM_COMMAND, kOpenInner);
  const bool ended = RunMessageLoop([] { return false; });
  SetModalDriver(std::move(previous));
  MSG quit;
  EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_FALSE(ended);
  EXPECT_FALSE(modalInProgram);
  EXPECT_TRUE(dialog.modalAtCommand);
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(log, (std::vector<std::u16string>{u"Outer cancel"}));
  EXPECT_FALSE(ModalLoopRunning());
}

TEST(ModalTest, ADialogItsDriverLeavesOpenRunsItsCancelHandling) {
  std::vector<std::u16string> log;
  LoggingDialog dialog(kOuterDialog, log);
  ScriptedDialogs script{[](CWnd&) {}};
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(log, std::vector<std::u16string>{u"Outer cancel"});
}

TEST(MessageLoopTest, StopsAsSoonAsItsConditionHoldsAndIdlesBetweenMessages) {
  RecordingWindow window;
  int handled = 0;
  window.HandleMessage(WM_USER + 1, [&](WPARAM, LPARAM) {
    ++handled;
    return LRESULT{0};
  });
  window.PostMessage(WM_USER + 1);
  window.PostMessage(WM_USER + 1);
  std::vector<LONG> idleCounts;
  RunMessageLoop([&] { return handled == 1; });
  EXPECT_EQ(handled, 1);  // the second message waits for the next loop
  RunMessageLoop([&] { return idleCounts.size() == 3; },
                 [&](LONG count) {
                   idleCounts.push_back(count);
                   return true;
                 });
  EXPECT_EQ(handled, 2);
  EXPECT_EQ(idleCounts, (std::vector<LONG>{0, 1, 2}));
}

TEST(ModalTest, AMessageBoxOfAnotherThreadLeavesTheMainWindowAlone) {
  CWinApp app;
  RecordingWindow main;
  app.m_pMainWnd = &main;
  ScriptedMessageBoxes boxes;
  // The main window's thread is busy (joining): a box that waited on it would never return.
  std::thread([] { AfxMessageBox(u"Device timed out."); }).join();
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].owner, nullptr);
  EXPECT_TRUE(main.IsWindowEnabled());
}

}  // namespace
