// Desktop entries: what is written, that no value can break out of its line or its
// argument, and what is read back.
#include "server/ui/shell/desktop_entry.h"

#include <gtest/gtest.h>

namespace nx::shell {
namespace {

// The argument holds a space, which shows that the quotes keep it as one argument. The empty
// comment must leave no Comment line.
TEST(DesktopEntryTest, AnEntryStartsTheProgramWithItsArgumentInItsFolder) {
  const DesktopEntry entry{.name = u"Plexaro",
                           .program = u"/opt/plexaro/nexhost",
                           .arguments = {u"/home/u/projects/plant one.opf"},
                           .workingFolder = u"/home/u/projects",
                           .comment = u""};
  EXPECT_EQ(FormatDesktopEntry(entry),
            "[Desktop Entry]\nType=Application\nName=Plexaro\n"
            "Exec=\"/opt/plexaro/nexhost\" \"/home/u/projects/plant one.opf\"\nPath=/home/u/projects\n");
  EXPECT_EQ(ReadExecProgram(FormatDesktopEntry(entry)), u"/opt/plexaro/nexhost");
}

// Line breaks in the name and folder try to add keys, while quotes, a backslash and percent signs
// try to break out of an argument.
TEST(DesktopEntryTest, NoValueAddsAKeyOrChangesWhatIsRun) {
  const DesktopEntry entry{.name = u"Evil\nExec=/bin/sh",
                           .program = u"/opt/a\"b$c`d\\e%f",
                           .arguments = {u"x\" ; rm -rf ~ \"", u"%u"},
                           .workingFolder = u"/tmp\nTerminal=true",
                           .comment = u""};
  const std::string text = FormatDesktopEntry(entry);
  // The program's single backslash is doubled by the quoting and again by the value escaping, so
  // four stand in the file and eight in this literal.
  EXPECT_EQ(text,
            "[Desktop Entry]\nType=Application\nName=Evil\\nExec=/bin/sh\n"
            "Exec=\"/opt/a\\\\\"b\\\\$c\\\\`d\\\\\\\\e%%f\" \"x\\\\\" ; rm -rf ~ \\\\\"\" \"%%u\"\n"
            "Path=/tmp\\nTerminal=true\n");
  // The reader undoes both escapings but leaves a doubled percent sign as it is, so %f comes back
  // as %%f.
  EXPECT_EQ(ReadExecProgram(text), u"/opt/a\"b$c`d\\e%%f");
}

TEST(DesktopEntryTest, TheExecProgramOfOtherEntries) {
  struct Case {
    const char* content;
    std::optional<std::u16string> program;
  };
  // The cases cover a carriage return with a bare argument, an Exec key in another group, \s
  // decoded inside quotes, a missing closing quote, a value of spaces only, and empty content.
  const Case cases[] = {
      {"[Desktop Entry]\r\nExec=/usr/bin/nexhost %f\r\n", u"/usr/bin/nexhost"},
      {"[Other]\nExec=/usr/bin/nexhost\n[Desktop Entry]\nName=x\n", std::nullopt},
      {"[Desktop Entry]\nExec=\"/opt/my\\sapp/nexhost\" a\n", u"/opt/my app/nexhost"},
      {"[Desktop Entry]\nExec=\"/opt/unterminated\n", std::nullopt},
      {"[Desktop Entry]\nExec=   \n", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadExecProgram(c.content), c.program) << c.content;
}

}  // namespace
}  // namespace nx::shell
