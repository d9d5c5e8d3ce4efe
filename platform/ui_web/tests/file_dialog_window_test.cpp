// File dialogs answered in the page: a window over its disabled owner that lists the folders
// and files below the program folder and nothing outside it, goes into the folders chosen,
// refuses names that lead elsewhere, asks before a file is overwritten and gives the path.
#include "platform/ui_web/file_dialog_window.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/paths/paths.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_windows.h"
#include "platform/ui/ui_thread.h"
#include "platform/ui/user_input.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_functions.h"
#include "platform/ui_web/page_modality.h"

namespace nx::ui::web {
namespace {

namespace fs = std::filesystem;
using nx::ui::testing::RecordingWindow;

// The count GetWindowTextW returns sets the string's length, so the unused rest of the buffer
// stays out of comparisons.
std::u16string TextOf(HWND window) {
  WCHAR text[512] = {};
  return std::u16string(text, static_cast<std::size_t>(GetWindowTextW(window, text, 512)));
}

std::vector<std::u16string> Listed(HWND list) {
  std::vector<std::u16string> out;
  for (int i = 0; i < static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0)); ++i) {
    WCHAR text[512] = {};
    SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    out.emplace_back(text);
  }
  return out;
}

// Gives each test a program folder and a second folder outside it, both on disk, and an owner
// window. The dialog blocks its caller, so Show queues the user's actions beforehand and they run
// while the dialog serves the queue.
class FileDialogWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(RegisterUiThread());
    fs::create_directories(root_ / "projects" / "sub");
    fs::create_directories(outside_);
    for (const char* name : {"projects/line.opf", "projects/notes.txt"}) std::ofstream(root_ / name) << "x";
    // A link inside the program folder that leads out of it; the listing of "/" must not show it.
    fs::create_directory_symlink(outside_, root_ / "out");
  }
  void TearDown() override {
    UnregisterUiThread();
    fs::remove_all(root_);
    fs::remove_all(outside_);
  }

  // Shows the dialog over the owner; `user` runs while it is up, with the dialog's window.
  std::optional<std::u16string> Show(bool open, DWORD flags, const std::function<void(HWND dialog)>& user) {
    // Posted before the dialog exists, since ShowFileDialogWindow returns only once it is
    // answered. The task finds the dialog as the top-level window whose parent is the owner.
    PostToUiThread([this, user] {
      HWND dialog = nullptr;
      for (HWND window : TopLevelWindows())
        if (window != owner_.m_hWnd && GetParent(window) == owner_.m_hWnd) dialog = window;
      ASSERT_NE(dialog, nullptr);
      // Sampled while the dialog is up. The member starts as true, so a test that expects false
      // also fails when this task never ran.
      ownerEnabled_ = IsWindowEnabled(owner_) != FALSE;
      user(dialog);
    });
    // The dialog starts in "projects" with opf as default extension and the *.opf filter first, so
    // notes.txt is hidden until the other filter is chosen.
    const FileDialogRequest request{open,
                                    owner_.m_hWnd,
                                    u"",
                                    paths::FromOs((root_ / "projects").string()),
                                    u"",
                                    u"opf",
                                    {{u"Projects (*.opf)", u"*.opf"}, {u"All", u"*"}},
                                    flags};
    return ShowFileDialogWindow(request);
  }

  // The process ID in both names keeps test runs going on at the same time out of each other's
  // folders.
  const fs::path root_ = fs::temp_directory_path() / ("nx-file-dialog-" + std::to_string(::getpid()));
  const fs::path outside_ = fs::temp_directory_path() / ("nx-file-dialog-out-" + std::to_string(::getpid()));
  // Declared after root_, from which it is initialized; the folder itself is made later, in SetUp.
  paths::ScopedProgramFolder program_{paths::FromOs(root_.string())};
  PageModality modality_;
  RecordingWindow owner_;
  bool ownerEnabled_ = true;
};

TEST_F(FileDialogWindowTest, AnOpenDialogStaysBelowTheProgramFolderAndGivesAnExistingFile) {
  // One answer for each of the four names refused below.
  ScriptedMessageBoxes boxes{IDOK, IDOK, IDOK, IDOK};
  const auto chosen = Show(true, OFN_FILEMUSTEXIST, [](HWND dialog) {
    HWND list = GetDlgItem(dialog, kFileListId);
    HWND name = GetDlgItem(dialog, kFileNameId);
    EXPECT_EQ(TextOf(GetDlgItem(dialog, kFileFolderId)), u"/projects");
    EXPECT_EQ(Listed(list), (std::vector<std::u16string>{u"[..]", u"[sub]", u"line.opf"}));
    // Entry 0 is "[..]", which goes up to the program folder; there the list has no "[..]" any
    // more.
    ASSERT_TRUE(user::ChooseItem(list, 0));
    EXPECT_EQ(TextOf(GetDlgItem(dialog, kFileFolderId)), u"/");
    // No folder above the program folder, and no link out of it.
    EXPECT_EQ(Listed(list), std::vector<std::u16string>{u"[projects]"});
    // Other filters list other files.
    ASSERT_TRUE(user::ChooseItem(list, 0));
    // Filter 1 is "All", which adds notes.txt to the list.
    ASSERT_TRUE(user::ChooseItem(GetDlgItem(dialog, kFileTypesId), 1));
    EXPECT_EQ(Listed(list), (std::vector<std::u16string>{u"[..]", u"[sub]", u"line.opf", u"notes.txt"}));
    // The order matters: the checks at the end expect the first three boxes to call the name
    // invalid and the fourth to report a missing file.
    for (const char16_t* elsewhere : {u"../../etc/passwd", u"/etc/passwd", u"..", u"missing"}) {
      ASSERT_TRUE(user::ReplaceText(name, elsewhere));
      ASSERT_TRUE(user::Click(GetDlgItem(dialog, IDOK)));
    }
    EXPECT_TRUE(IsWindow(dialog)) << "a refused name leaves the dialog up";
    // Entry 2 is line.opf, after "[..]" and "[sub]". Choosing a file only fills in the name; OK
    // then accepts it.
    ASSERT_TRUE(user::ChooseItem(list, 2));
    EXPECT_EQ(TextOf(name), u"line.opf");
    ASSERT_TRUE(user::Click(GetDlgItem(dialog, IDOK)));
  });
  EXPECT_FALSE(ownerEnabled_) << "the owner takes input under the dialog";
  // The owner takes input again once the dialog has returned.
  EXPECT_NE(IsWindowEnabled(owner_), FALSE);
  ASSERT_TRUE(chosen);
  // The expected path is made from the canonical root, since the temporary folder may itself be
  // reached through a link.
  EXPECT_EQ(*chosen, paths::FromOs((fs::canonical(root_) / "projects" / "line.opf").string()));
  // The path out, the absolute path and ".." are no names of the folder; "missing" is no file.
  const auto shown = boxes.Boxes();
  ASSERT_EQ(shown.size(), 4u);
  for (int i = 0; i < 3; ++i) EXPECT_NE(shown[i].text.find(u"not valid here"), std::u16string::npos) << i;
  EXPECT_NE(shown[3].text.find(u"File not found"), std::u16string::npos);
}

TEST_F(FileDialogWindowTest, ASaveDialogAsksBeforeReplacingAFileAndCancelGivesNothing) {
  // A single answer, No, for the one question about replacing line.opf.
  ScriptedMessageBoxes boxes{IDNO};
  const auto chosen = Show(false, OFN_OVERWRITEPROMPT, [](HWND dialog) {
    HWND name = GetDlgItem(dialog, kFileNameId);
    ASSERT_TRUE(user::ReplaceText(name, u"line"));  // line.opf, with the default extension
    ASSERT_TRUE(user::Click(GetDlgItem(dialog, IDOK)));
    EXPECT_TRUE(IsWindow(dialog)) << "No keeps the dialog up";
    // After the No the same dialog is used further: the name of a folder moves the dialog there
    // instead of ending it.
    ASSERT_TRUE(user::ReplaceText(name, u"sub"));  // a folder's name goes into it
    ASSERT_TRUE(user::Click(GetDlgItem(dialog, IDOK)));
    EXPECT_EQ(TextOf(GetDlgItem(dialog, kFileFolderId)), u"/projects/sub");
    ASSERT_TRUE(user::ReplaceText(name, u"fresh"));
    ASSERT_TRUE(user::Click(GetDlgItem(dialog, IDOK)));
  });
  ASSERT_TRUE(chosen);
  EXPECT_EQ(*chosen, paths::FromOs((fs::canonical(root_) / "projects" / "sub" / "fresh").string()));
  // Just the existing file raised a question; entering the folder and naming a new file raised
  // none.
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_NE(boxes.Boxes()[0].text.find(u"line.opf already exists"), std::u16string::npos);

  // Cancel yields an empty optional, which counts as false here.
  EXPECT_FALSE(Show(false, 0, [](HWND dialog) { ASSERT_TRUE(user::Click(GetDlgItem(dialog, IDCANCEL))); }));
}

}  // namespace
}  // namespace nx::ui::web
