#include "platform/ui/file_dialog.h"

#include <gtest/gtest.h>

#include "platform/ui/message_box.h"

namespace {

using namespace nx::ui;

TEST(FileDialogTest, TheAnswererSeesTheRequestAndTheChoiceGetsTheDefaultExtension) {
  ScriptedFileDialogs script{u"C:\\Exports\\tags", std::nullopt, u"D:\\plant.v2\\vars.csv"};
  CFileDialog dialog(TRUE, u"txt", nullptr, OFN_FILEMUSTEXIST,
                     u"Concept Variable Export File (*.txt)|*.txt|All Files (*.*)|*.*|");
  dialog.m_ofn.lpstrTitle = u"Import Tags from File";
  dialog.m_ofn.lpstrInitialDir = u"C:\\";
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.GetPathName(), u"C:\\Exports\\tags.txt");
  EXPECT_EQ(dialog.GetFileName(), u"tags.txt");
  EXPECT_EQ(dialog.GetFileTitle(), u"tags");
  EXPECT_EQ(dialog.GetFileExt(), u"txt");
  EXPECT_EQ(dialog.GetFolderPath(), u"C:\\Exports");

  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.GetPathName(), u"D:\\plant.v2\\vars.csv");  // has its own extension

  const auto requests = script.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_TRUE(requests[0].open);
  EXPECT_EQ(requests[0].title, u"Import Tags from File");
  EXPECT_EQ(requests[0].initialFolder, u"C:\\");
  EXPECT_EQ(requests[0].defaultExtension, u"txt");
  ASSERT_EQ(requests[0].filters.size(), 2u);
  EXPECT_EQ(requests[0].filters[0].description, u"Concept Variable Export File (*.txt)");
  EXPECT_EQ(requests[0].filters[1].pattern, u"*.*");
}

TEST(FileDialogTest, WithNoOneToAnswerItTheDialogIsCancelled) {
  CFileDialog dialog(FALSE, nullptr, u"project.opf");
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.GetPathName(), u"");
}

}  // namespace
