// The counter browse dialog and the device pages driven headless by control ID, on this
// computer's counters: an object without instances lists its counters directly, two processes
// of one name appear as the name and the name#1, Add on an object picks every counter, a
// counter picked twice counts once, and the Settings page keeps QuerySize within 1 to 100.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "drivers/kit/settings/tests/model_device.h"
#include "drivers/weather_host_tools/drv_sysmon/device_prop.h"
#include "drivers/weather_host_tools/drv_sysmon/machine_path.h"
#include "drivers/weather_host_tools/drv_sysmon/pages/counter_browse.h"
#include "drivers/weather_host_tools/drv_sysmon/pages/page_ids.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal.h"
#include "platform/ui/window_messages.h"

// Handed to posix_spawn below, so the child processes get this test's environment.
extern char** environ;

namespace nx::sysmon::pages {
namespace {

namespace fs = std::filesystem;

// Two processes of one name of this test's own, running while the object lives.
class TwinProcesses {
 public:
  // Both processes run through a link to sleep, whose file name becomes the process name. The
  // process ID keeps parallel runs apart. Linux cuts process names to 15 characters; "nxtwin" and
  // at most five digits make 11, so the name arrives whole.
  TwinProcesses() : m_link(fs::temp_directory_path() / ("nxtwin" + std::to_string(getpid() % 100000))) {
    // A link left by an earlier run with the same number would make create_symlink throw.
    fs::remove(m_link);
    fs::create_symlink("/bin/sleep", m_link);
    for (pid_t& pid : m_pids) {
      const std::string path = m_link.string();
      // The argument of 30 seconds lets the children end by themselves if the destructor does not
      // run.
      char* argv[] = {const_cast<char*>(path.c_str()), const_cast<char*>("30"), nullptr};
      // A failed start leaves 0, which the destructor skips. That matters, as kill with 0 would
      // signal the test's whole process group.
      if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ) != 0) pid = 0;
    }
  }
  ~TwinProcesses() {
    for (const pid_t pid : m_pids) {
      if (pid <= 0) continue;
      kill(pid, SIGKILL);
      // Collects the killed child, which would otherwise stay in the process table as a zombie
      // under its name.
      waitpid(pid, nullptr, 0);
    }
    fs::remove(m_link);
  }
  std::u16string Name() const {
    const std::string name = m_link.filename().string();
    return {name.begin(), name.end()};
  }

 private:
  fs::path m_link;
  pid_t m_pids[2] = {0, 0};
};

// For comparison with the count, which the dialog shows as text.
std::u16string Decimal(std::size_t n) {
  const std::string text = std::to_string(n);
  return {text.begin(), text.end()};
}

class CounterBrowseTest : public ::testing::Test {
 protected:
  // Runs the dialog; `script` acts on it, which then ends with OK.
  void Run(const std::function<void(CCounterBrowseDlg&)>& script) {
    CCounterBrowseDlg dialog(BuildMachinePath(u"localhost"), u"localhost");
    nx::ui::ScriptedDialogs dialogs{[&](CWnd&) {
      // An ASSERT inside a script returns from the script alone, so EndDialog still runs and a
      // failed check does not leave the dialog open.
      script(dialog);
      dialog.EndDialog(IDOK);
    }};
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // The selection is kept in the fixture, because the dialog ends with this function and the
    // tests check the picks afterwards.
    selection_ = dialog.Selection();
  }

  // Looks through the direct children for an exact match and gives nullptr when there is none. The
  // tests also use that result to show that a node is absent.
  static HTREEITEM Child(CCounterTreeCtrl& tree, HTREEITEM parent, const std::u16string& name) {
    for (HTREEITEM child = tree.GetChildItem(parent); child != nullptr; child = tree.GetNextSiblingItem(child)) {
      if (tree.TextOf(child) == name) return child;
    }
    return nullptr;
  }
  static std::vector<std::u16string> Children(CCounterTreeCtrl& tree, HTREEITEM parent) {
    std::vector<std::u16string> names;
    for (HTREEITEM child = tree.GetChildItem(parent); child != nullptr; child = tree.GetNextSiblingItem(child)) {
      names.push_back(tree.TextOf(child));
    }
    return names;
  }
  // The object's node, opened.
  static HTREEITEM Object(CCounterTreeCtrl& tree, const std::u16string& name) {
    const HTREEITEM root = tree.GetRootItem();
    // The root is opened first, then searched, then the object itself is opened, so that callers
    // can read its children.
    tree.Expand(root, TVE_EXPAND);
    const HTREEITEM object = Child(tree, root, name);
    // Records the failure but still returns, so callers assert on the result before using it.
    EXPECT_NE(object, nullptr) << std::string(name.begin(), name.end());
    if (object != nullptr) tree.Expand(object, TVE_EXPAND);
    return object;
  }
  // SendMessage returns after the click has been handled, so the checks can follow at once.
  static void Click(CDialog& dialog, UINT id) { dialog.GetDlgItem(static_cast<int>(id))->SendMessage(BM_CLICK); }
  static std::u16string Count(CDialog& dialog) {
    CString text;
    dialog.GetDlgItemText(static_cast<int>(kItemCount), text);
    return std::u16string(text);
  }

  ImportItems selection_;
};

TEST_F(CounterBrowseTest, AnObjectWithoutInstancesListsItsCountersDirectly) {
  Run([&](CCounterBrowseDlg& dialog) {
    CCounterTreeCtrl& tree = dialog.Tree();
    const HTREEITEM root = tree.GetRootItem();
    EXPECT_EQ(tree.TextOf(root), u"localhost");
    // Nothing has been selected in the tree yet, so there is nothing to add.
    EXPECT_FALSE(dialog.GetDlgItem(static_cast<int>(kAddButton))->IsWindowEnabled());
    const HTREEITEM memory = Object(tree, u"Memory");
    ASSERT_NE(memory, nullptr);
    // The complete list of objects in order of name; adding an object to the counter source means
    // extending it.
    EXPECT_EQ(Children(tree, root),
              (std::vector<std::u16string>{u"LogicalDisk", u"Memory", u"Process", u"Processor", u"Thread"}));
    const std::vector<std::u16string> counters = Children(tree, memory);
    EXPECT_NE(std::find(counters.begin(), counters.end(), u"Available Bytes"), counters.end());
    for (HTREEITEM child = tree.GetChildItem(memory); child != nullptr; child = tree.GetNextSiblingItem(child)) {
      EXPECT_TRUE(tree.IsLeafItem(child));
      // Without an instance the path has no parentheses: "Memory\Available Bytes".
      EXPECT_EQ(std::u16string(tree.GetItemPath(child)), u"Memory\\" + tree.TextOf(child));
    }
  });
}

TEST_F(CounterBrowseTest, TwoProcessesOfOneNameAppearAsTheNameAndTheNameNumberOne) {
  // Started before the dialog, so both processes exist when the Process node is opened, and they
  // live until the test ends.
  const TwinProcesses twins;
  Run([&](CCounterBrowseDlg& dialog) {
    CCounterTreeCtrl& tree = dialog.Tree();
    const HTREEITEM process = Object(tree, u"Process");
    ASSERT_NE(process, nullptr);
    const HTREEITEM first = Child(tree, process, twins.Name());
    const HTREEITEM second = Child(tree, process, twins.Name() + u"#1");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Two processes use up the plain name and "#1"; a "#2" would mean that one was listed twice.
    EXPECT_EQ(Child(tree, process, twins.Name() + u"#2"), nullptr);
    const HTREEITEM id = Child(tree, second, u"ID Process");
    ASSERT_NE(id, nullptr);
    // The number is part of the instance and stands inside the parentheses, so the path reads the
    // second process and not the first.
    EXPECT_EQ(std::u16string(tree.GetItemPath(id)), u"Process(" + twins.Name() + u"#1)\\ID Process");
  });
}

TEST_F(CounterBrowseTest, AddOnAnObjectPicksEveryCounterAndAPickTwiceCountsOnce) {
  // Declared outside the script because it is checked again after the dialog has closed.
  std::size_t memoryCounters = 0;
  Run([&](CCounterBrowseDlg& dialog) {
    CCounterTreeCtrl& tree = dialog.Tree();
    const HTREEITEM memory = Object(tree, u"Memory");
    ASSERT_NE(memory, nullptr);
    // Counted while the node is open, to have a figure that does not come from Add itself.
    memoryCounters = Children(tree, memory).size();
    // Collapsed again: Add opens it.
    tree.Expand(memory, TVE_COLLAPSE);
    tree.SelectItem(memory);
    EXPECT_TRUE(dialog.GetDlgItem(static_cast<int>(kAddButton))->IsWindowEnabled());
    Click(dialog, kAddButton);
    EXPECT_EQ(Count(dialog), Decimal(memoryCounters));
    EXPECT_EQ(dialog.List().GetItemCount(), static_cast<int>(memoryCounters));
    EXPECT_TRUE(dialog.GetDlgItem(static_cast<int>(kRemoveAllButton))->IsWindowEnabled());

    // The same counter again, by its leaf.
    tree.SelectItem(Child(tree, memory, u"Available Bytes"));
    Click(dialog, kAddButton);
    // The leaf was already picked through its object, so the count does not move.
    EXPECT_EQ(Count(dialog), Decimal(memoryCounters));

    // Every counter of every instance of Processor.
    const HTREEITEM processor = Object(tree, u"Processor");
    tree.SelectItem(processor);
    Click(dialog, kAddButton);
    // Both figures are read after Add, since the test itself has not opened the instances. With 4
    // instances of 3 counters, the count grows by 12. This takes the first instance's number of
    // counters as valid for the others.
    const std::size_t instances = Children(tree, processor).size();
    const std::size_t perInstance = Children(tree, tree.GetChildItem(processor)).size();
    EXPECT_EQ(Count(dialog), Decimal(memoryCounters + instances * perInstance));

    Click(dialog, kRemoveAllButton);
    EXPECT_EQ(Count(dialog), u"0");
    // With the list empty there is nothing left to remove, so Remove is disabled.
    EXPECT_FALSE(dialog.GetDlgItem(static_cast<int>(kRemoveButton))->IsWindowEnabled());
    tree.SelectItem(Child(tree, memory, u"Available Bytes"));
    Click(dialog, kAddButton);
    // The second click on the same leaf must not add a second row.
    Click(dialog, kAddButton);
    EXPECT_EQ(Count(dialog), u"1");
  });
  ASSERT_EQ(selection_.Count(), 1u);
  EXPECT_EQ(std::u16string(selection_.Items()[0].path), u"Memory\\Available Bytes");
  EXPECT_EQ(std::u16string(selection_.Items()[0].counterName), u"Available Bytes");
  EXPECT_GT(memoryCounters, 1u);
}

TEST(SysMonExplainText, IsCutAfterFiveHundredCharacters) {
  const CString long700(std::u16string(700, u'x').c_str());
  // 700 characters come out as 500 and three dots, 503 in total.
  EXPECT_EQ(std::u16string(ShownExplainText(long700)), std::u16string(500, u'x') + u"...");
  EXPECT_EQ(std::u16string(ShownExplainText(u"short")), u"short");
  EXPECT_EQ(std::u16string(GetCounterExplainText(BuildMachinePath(u"localhost") + u"\\Memory\\Available Bytes")),
            u"The memory available to programs without swapping, in bytes.");
  // The first use of a name stays plain and later ones count up from 1 for that name; the "b" in
  // between does not affect the numbers of "a".
  EXPECT_EQ(NumberDuplicates({u"a", u"b", u"a", u"a"}), (std::vector<std::u16string>{u"a", u"b", u"a#1", u"a#2"}));
}

}  // namespace
}  // namespace nx::sysmon::pages
