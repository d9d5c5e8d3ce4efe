#include "platform/ui/message_box.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/ui/frame/app.h"

namespace {

using namespace nx::ui;

TEST(MessageBoxTest, ScriptAnswersInOrderAndRecordsEveryBox) {
  ScriptedMessageBoxes script{IDNO, IDCANCEL};
  EXPECT_EQ(MessageBoxW(nullptr, u"Delete channel?", u"Server", MB_YESNO | MB_ICONQUESTION), IDNO);
  std::thread([] { EXPECT_EQ(AfxMessageBox(u"Save changes?", MB_YESNOCANCEL, 12), IDCANCEL); }).join();
  script.Answer(IDRETRY);
  EXPECT_EQ(MessageBoxW(nullptr, u"Port busy", nullptr, MB_RETRYCANCEL), IDRETRY);
  EXPECT_EQ(MessageBoxW(nullptr, u"Out of script", u"", MB_YESNO | MB_DEFBUTTON2), IDNO);  // default button

  const auto boxes = script.Boxes();
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_EQ(boxes[0].text, u"Delete channel?");
  EXPECT_EQ(boxes[0].caption, u"Server");
  EXPECT_EQ(boxes[0].style, MB_YESNO | MB_ICONQUESTION);
  EXPECT_EQ(boxes[1].text, u"Save changes?");
  EXPECT_EQ(boxes[1].helpContext, 12u);
  EXPECT_EQ(boxes[2].caption, u"");
}

TEST(MessageBoxTest, TheApplicationsBoxesBearItsName) {
  CWinApp app;
  app.m_pszAppName = u"Plexaro";
  ScriptedMessageBoxes script{IDOK, IDOK};
  AfxMessageBox(u"The shortcut was created.", MB_OK | MB_ICONINFORMATION);
  MessageBoxW(nullptr, u"Port busy", nullptr, MB_OK);
  ASSERT_EQ(script.Boxes().size(), 2u);
  EXPECT_EQ(script.Boxes()[0].caption, u"Plexaro");
  EXPECT_EQ(script.Boxes()[1].caption, u"");  // a box of the system's own: its display's caption
}

TEST(MessageBoxTest, ScriptsNestAndRestoreTheAnswererBefore) {
  ScriptedMessageBoxes outer{IDYES};
  {
    ScriptedMessageBoxes inner{IDNO};
    EXPECT_EQ(MessageBoxW(nullptr, u"inner", u"", MB_YESNO), IDNO);
  }
  EXPECT_EQ(MessageBoxW(nullptr, u"outer", u"", MB_YESNO), IDYES);
  ASSERT_EQ(outer.Boxes().size(), 1u);
  EXPECT_EQ(outer.Boxes()[0].text, u"outer");
}

TEST(MessageBoxTest, WithoutAnAnswererTheDefaultButtonAnswers) {
  struct Case {
    UINT style;
    int answer;
  };
  const Case cases[] = {
      {MB_OK | MB_ICONERROR, IDOK},
      {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
      {MB_YESNO | MB_ICONEXCLAMATION, IDYES},
      {MB_YESNO | MB_DEFBUTTON2 | MB_SYSTEMMODAL, IDNO},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
      {MB_OKCANCEL | MB_DEFBUTTON3, IDOK},  // no third button: the first
      {MB_OK | MB_DEFBUTTON2, IDOK},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DefaultMessageBoxAnswer(c.style), c.answer) << std::hex << c.style;
    EXPECT_EQ(MessageBoxW(nullptr, u"headless", u"test", c.style), c.answer) << std::hex << c.style;
  }
}

}  // namespace
