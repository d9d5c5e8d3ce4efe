// Shortcuts to the server program as desktop entries in the user's applications folder.
#include "server/ui/shell/shortcut_manager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/resource_application.h"
#include "tests/support/temp_folder.h"

namespace nx::shell {
namespace {

// Sets an environment variable (unsets it for nothing) and restores it after.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : m_name(name) {
    // The old value is copied into a string because setenv may invalidate the pointer that getenv
    // returned.
    if (const char* old = std::getenv(name)) m_old = old;
    value ? setenv(name, value->c_str(), 1) : unsetenv(name);
  }
  ~ScopedEnv() { m_old ? setenv(m_name, m_old->c_str(), 1) : unsetenv(m_name); }

 private:
  // Only the pointer is kept, so the name has to outlive this object; the tests pass literals.
  const char* m_name;
  std::optional<std::string> m_old;
};

// The order of the members matters. The folder has to exist before dataHome takes a path from it,
// and the application before services takes its address. Destruction runs in reverse, so the
// environment is restored while the folder object still exists.
class ShortcutManagerTest : public ::testing::Test {
 protected:
  TempFolder folder;
  ScopedEnv dataHome{"XDG_DATA_HOME", folder.Os("data").string()};
  nx::test::ResourceApplication application;
  nx::model::host::ScopedRuntimeServices services{nx::model::host::RuntimeServices{&application, nullptr, nullptr}};
};

TEST_F(ShortcutManagerTest, AShortcutIsWrittenInTheApplicationsFolder) {
  CShortcutManager manager;
  EXPECT_EQ(manager.GetFolder(), folder.Wide("data/applications/"));
  EXPECT_TRUE(manager.GetExistingShortcut().empty());
  // The test has not created data/applications, so this call has to make it. The null description
  // must leave no Comment line.
  ASSERT_TRUE(manager.CreateShortcut(u"Plexaro", u"/opt/plexaro/nexhost", u"/p/plant.opf", u"/p", nullptr));
  EXPECT_EQ(folder.ReadAll("data/applications/Plexaro.desktop"),
            "[Desktop Entry]\nType=Application\nName=Plexaro\nExec=\"/opt/plexaro/nexhost\" \"/p/plant.opf\"\n"
            "Path=/p\n");
}

TEST_F(ShortcutManagerTest, AnExistingShortcutToTheProgramIsRewritten) {
  std::filesystem::create_directories(folder.Os("data/applications"));
  folder.WriteAll("data/applications/other.desktop", "[Desktop Entry]\nExec=/usr/bin/editor\n");
  // The entry has another name and an older folder, so only the program's file name can make it
  // match.
  folder.WriteAll("data/applications/old.desktop", "[Desktop Entry]\nName=Old\nExec=/old/place/nexhost\n");
  CShortcutManager manager;
  EXPECT_EQ(manager.GetExistingShortcut(), folder.Wide("data/applications/old.desktop"));
  ASSERT_TRUE(manager.CreateShortcut(u"Plexaro", u"/opt/plexaro/nexhost", u"", u"", u"The server"));
  EXPECT_EQ(folder.ReadAll("data/applications/old.desktop"),
            "[Desktop Entry]\nType=Application\nName=Plexaro\nExec=\"/opt/plexaro/nexhost\"\nComment=The server\n");
  // Rewriting keeps the file name old.desktop, so no second entry named after the link may appear.
  EXPECT_FALSE(std::filesystem::exists(folder.Os("data/applications/Plexaro.desktop")));
  EXPECT_EQ(folder.ReadAll("data/applications/other.desktop"), "[Desktop Entry]\nExec=/usr/bin/editor\n");
}

TEST_F(ShortcutManagerTest, ALinkNameThatIsNoFileNameIsRefused) {
  CShortcutManager manager;
  for (const WCHAR* name : {u"", u"..", u"../escape", u"a/b"}) {
    // The first character is printed as a number to tell the cases apart: 0 for the empty name, 46
    // for a dot, 97 for a/b.
    EXPECT_FALSE(manager.CreateShortcut(name, u"/opt/plexaro/nexhost", u"", u"", u"")) << static_cast<int>(name[0]);
  }
  // This is where "../escape" would land if it were joined to the applications folder unchecked.
  EXPECT_FALSE(std::filesystem::exists(folder.Os("data/escape.desktop")));
}

TEST_F(ShortcutManagerTest, WithoutAFolderTheManagerCannotBeMade) {
  {
    // Both overrides end with this inner block, so the part below starts again from the fixture's
    // environment.
    ScopedEnv relative{"XDG_DATA_HOME", "relative/data"};  // ignored: not absolute
    ScopedEnv home{"HOME", folder.Os("home").string()};
    EXPECT_EQ(CShortcutManager().GetFolder(), folder.Wide("home/.local/share/applications/"));
  }
  ScopedEnv noData{"XDG_DATA_HOME", std::nullopt};
  ScopedEnv noHome{"HOME", std::nullopt};
  // With both variables unset, ApplicationsFolder returns an empty string, which the constructor
  // turns into the exception.
  EXPECT_THROW(CShortcutManager(), ShortcutFolderError);
}

}  // namespace
}  // namespace nx::shell
