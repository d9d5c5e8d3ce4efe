// The CSV export and import of the main window: the proposed file name, the remembered
// folders, the files written and read, and a file that cannot be opened.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/paths/paths.h"
#include "platform/ui/app_profile.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "server/ui/main_window/device_view.h"
#include "server/ui/main_window/main_window_ids.h"
#include "server/ui/main_window/tests/main_frame_test_support.h"

namespace nx::ui::main_window::test {
namespace {

TEST(CsvFileNameTest, OnlyNamesOfLettersDigitsAndUnderscoresAreProposed) {
  const std::pair<const char16_t*, const char16_t*> cases[] = {
      {u"Line_1", u"Line_1"}, {u"Line 1", u""}, {u"Device-2", u""}, {u"", u""}, {u"G1", u"G1"}};
  for (const auto& [name, proposed] : cases) {
    EXPECT_EQ(std::u16string(ProposedCsvFileName(name)), proposed);
  }
}

class CsvTransferTest : public MainFrameTest {
 protected:
  // Call it after BuildProject, since Find looks the object up in the project. The frame has to be
  // open before the device view can be asked for.
  void Select(const WCHAR* path, short type) {
    Open();
    frame->OnProjectOpened();
    frame->GetDeviceView()->SelectObject(Find(path, type));
  }
  std::string ReadFile(const std::filesystem::path& path) {
    // A file that cannot be opened reads as an empty string, so a failed export shows up in the
    // searches of the text and not here.
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

TEST_F(CsvTransferTest, ExportWritesTheTagsAndRemembersTheFolderAndImportIsOneUndoRecord) {
  BuildProject();
  Select(u"Channel1.Device1", kTypeDevice);
  const std::filesystem::path file = scratch / "Device1.csv";
  {
    // The script answers the dialog with this path. The block ends its life before the import, so
    // the import's requests are counted from zero by a second script.
    ScriptedFileDialogs dialogs{paths::FromOs(file.string())};
    frame->SendMessage(WM_COMMAND, kCommandExportCsv);
    ASSERT_EQ(dialogs.Requests().size(), 1u);
    EXPECT_FALSE(dialogs.Requests()[0].open);
    EXPECT_EQ(dialogs.Requests()[0].fileName, u"Device1");
    EXPECT_EQ(dialogs.Requests()[0].defaultExtension, u"csv");
  }
  const std::string written = ReadFile(file);
  EXPECT_NE(written.find("Counter"), std::string::npos);
  EXPECT_NE(written.find("Ramp"), std::string::npos);
  EXPECT_EQ(GetAppProfileString(u"Paths", u"CSV Export", u""), paths::FromOs(scratch.string()));

  // Taken after the export, so the difference below belongs to the import alone.
  const int undo = editor.GetUndoCount();
  {
    ScriptedFileDialogs dialogs{paths::FromOs(file.string())};
    frame->SendMessage(WM_COMMAND, kCommandImportCsv);
    ASSERT_EQ(dialogs.Requests().size(), 1u);
    EXPECT_TRUE(dialogs.Requests()[0].open);
  }
  // The file holds at least two tags, Counter and Ramp, yet the import adds a single record, so
  // one undo takes all of it back.
  EXPECT_EQ(editor.GetUndoCount(), undo + 1);
  EXPECT_EQ(GetAppProfileString(u"Paths", u"CSV Import", u""), paths::FromOs(scratch.string()));
}

TEST_F(CsvTransferTest, ACancelledDialogOrAFileThatCannotBeOpenedChangesNothing) {
  BuildProject();
  Select(u"Channel1.Device1.G1", kTypeTagGroup);
  {
    // An empty optional plays the cancelled dialog: the request is still recorded, but no path
    // comes back.
    ScriptedFileDialogs cancelled{std::nullopt};
    frame->SendMessage(WM_COMMAND, kCommandExportCsv);
    EXPECT_EQ(cancelled.Requests().size(), 1u);
  }
  // The folder in between does not exist, so opening the file must fail whatever the rights on the
  // scratch folder are.
  const std::filesystem::path missing = scratch / "no folder" / "G1.csv";
  ScriptedFileDialogs dialogs{paths::FromOs(missing.string())};
  ScriptedMessageBoxes boxes;
  const int undo = editor.GetUndoCount();
  frame->SendMessage(WM_COMMAND, kCommandImportCsv);
  // The failure is told once, and no undo record is left for an import that changed nothing.
  EXPECT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(editor.GetUndoCount(), undo);
  EXPECT_FALSE(std::filesystem::exists(missing));
}

}  // namespace
}  // namespace nx::ui::main_window::test
