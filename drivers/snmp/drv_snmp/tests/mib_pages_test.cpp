// The MIB module dialogs and selection pages, driven headless by control ID over module files
// in temporary folders: the import dialog's choice, file import with the modules a file's
// folder supplies, replacement, refused imports and the cell tips of its list; the profile
// dialog; the template, profile and module list the pages store, and the parser they keep in
// the record.
#include "drivers/snmp/drv_snmp/pages/mib_pages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "drivers/kit/settings/tests/model_device.h"
#include "drivers/snmp/drv_snmp/mib_parser.h"
#include "drivers/snmp/drv_snmp/pages/mib_dialogs.h"
#include "drivers/snmp/drv_snmp/settings.h"
#include "platform/paths/paths.h"
#include "platform/text/utf.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/list_ctrl.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_pump.h"
#include "platform/ui/modal.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/tool_tips.h"
#include "platform/ui/user_input.h"
#include "tests/support/temp_folder.h"

namespace nx::snmp {
// The driver folder the pages take the repository from (netsnmp_library.h, whose own MIB
// node type this test cannot include beside the parser's).
void SetNetSnmpFolder(std::u16string folder);
}  // namespace nx::snmp

namespace nx::snmp::pages {
namespace {

namespace fs = std::filesystem;
namespace user = nx::ui::user;
using nx::ui::ScriptedDialogs;
using nx::ui::ScriptedFileDialogs;
using nx::ui::ScriptedMessageBoxes;

// The tests find the dialogs' controls by these numbers, so a control renumbered in its dialog
// template has to be renumbered here as well.
constexpr int kModuleList = 1025;
constexpr int kChooseFile = 1026;
constexpr int kPreviewDescription = 1029;
// The first of seven check boxes with consecutive IDs. Adding 0 to 6 gives the group at that index
// of the profile: +3 is IP, the fourth digit of a stored profile such as 1001000.
constexpr int kFirstGroupCheck = 1054;
constexpr int kGroupDescription = 1062;
constexpr int kAdd = 1023;
constexpr int kRemove = 1031;
constexpr int kCreateTags = 1032;
// The wizard's modules page and the property sheet's page both carry their list box under this ID,
// which lets Entries read either.
constexpr int kPageModules = 1035;
constexpr int kTemplate = 1051;
constexpr int kPorts = 1052;
constexpr int kCustomize = 1053;

// The server's and the other driver pages around the MIB pages in the wizard.
constexpr UINT kBefore = 5107;
// The walk through the wizard is checked by template ID, so these two must differ from each other
// and from the IDs of the MIB pages.
constexpr UINT kAfter = 5109;
constexpr nx::ui::ControlTemplate kStandInControls[] = {{WC_STATIC, 1, u"page", 0, {0, 0, 10, 10}}};
constexpr nx::ui::DialogTemplate kStandIns[] = {{kBefore, u"Before", {340, 240}, kStandInControls},
                                                {kAfter, u"After", {340, 240}, kStandInControls}};
// Constructed with the program's other globals, so both templates are known before a test builds a
// CPropertyPage from their IDs.
const nx::ui::DialogTemplateRegistrar kStandInTable{kStandIns};

// A module defining one object under mib-2, importing from the modules of `imports`.
std::string Module(const std::string& name, const std::string& imports = "", const std::string& description = "") {
  // The parts are put together in the order the module grammar wants: the header, then IMPORTS,
  // then the definitions, and END last.
  std::string text = name + " DEFINITIONS ::= BEGIN\n";
  if (!imports.empty()) text += "IMPORTS " + imports + ";\n";
  if (!description.empty()) {
    // The description travels in a MODULE-IDENTITY. Without one the module has no text of its own,
    // and the dialogs show "No Description Available" for it.
    text +=
        "ident MODULE-IDENTITY\n LAST-UPDATED \"200001010000Z\"\n ORGANIZATION \"o\"\n CONTACT-INFO \"c\"\n"
        " DESCRIPTION \"" +
        description + "\"\n ::= { iso 3 6 1 4 1 99 }\n";
  }
  // The label is the name in lower case without its hyphens, since an ASN.1 value name has to
  // start with a small letter: MY-MIB gives mymibRoot.
  std::string label;
  for (char c : name) {
    // The casts matter because std::isalnum and std::tolower are undefined for negative char
    // values.
    if (std::isalnum(static_cast<unsigned char>(c)))
      label += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  // The last arc is 100 plus the length of the name: RFC1213-MIB has 11 characters and gets 111.
  // Names of equal length share an OID, as IF-MIB and IP-MIB do with 106, and only the label tells
  // them apart.
  text += label + "Root OBJECT IDENTIFIER ::= { iso 3 6 1 2 1 " + std::to_string(100 + name.size()) + " }\nEND\n";
  return text;
}

// Copies the text up to its first null character, so the result compares by value and does not
// depend on the CString living on.
std::u16string Wide(const CString& text) { return static_cast<const WCHAR*>(text); }

// False for a disabled control and also for one the page does not have.
bool Enabled(CWnd& page, int id) { return page.GetDlgItem(id) != nullptr && page.GetDlgItem(id)->IsWindowEnabled(); }

std::u16string ItemText(CListBox& list, int index) {
  CString text;
  list.GetText(index, text);
  return Wide(text);
}

// Gives the entries in the order the list box shows them, which the tests compare as well as the
// names. A page without the list box gives an empty vector, the same as an empty list.
std::vector<std::u16string> Entries(CWnd& page) {
  auto* list = static_cast<CListBox*>(page.GetDlgItem(kPageModules));
  std::vector<std::u16string> entries;
  for (int index = 0; list && index < list->GetCount(); ++index) entries.push_back(ItemText(*list, index));
  return entries;
}

// Each test gets a new fixture, hence its own repository, source folder, device and settings
// record. Rounds of a loop inside one test share them, so what one round stores or copies is what
// the next one starts from.
class MibPagesTest : public ::testing::Test {
 protected:
  MibPagesTest() {
    fs::create_directories(Repository());
    fs::create_directories(dir_.Os("source"));
    // Eleven modules. Tests rely on the count and on the sorted positions, with BRIDGE-MIB at row
    // 0, MAU-MIB at row 3 and UPS-MIB at row 10, so a module added here shifts those numbers.
    for (const char* module : {"RFC1213-MIB", "IF-MIB", "IP-MIB", "TCP-MIB", "UDP-MIB", "UPS-MIB", "MAU-MIB",
                               "P-BRIDGE-MIB", "BRIDGE-MIB", "RMON-MIB", "MY-MIB"}) {
      Write(Repository() / (std::string(module) + ".txt"), Module(module));
    }
    // The pages are given the driver's folder and look for snmp/mibs beneath it, which is the path
    // Repository() builds.
    SetNetSnmpFolder(dir_.Wide("Driver"));
  }
  // The folder is set outside the fixture and would outlast it. The destructor's body runs before
  // the members are destroyed, so the setting is replaced while dir_ still exists.
  ~MibPagesTest() override { SetNetSnmpFolder(u""); }

  fs::path Repository() const { return dir_.Os("Driver") / "snmp" / "mibs"; }
  // Ends in a slash, the form RunImport hands to the dialog. The parser reports the same folder
  // without it.
  std::u16string RepositoryFolder() const { return nx::paths::FromOs(Repository().string() + "/"); }
  // Replaces a file that is already there. The stream is a temporary, closed at the end of the
  // statement, so the file is complete when Write returns. The folder must exist, because ofstream
  // does not create one and reports nothing here.
  static void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  // A file outside the repository, as a user would pick it in the file dialog.
  fs::path Source(const std::string& name) const { return dir_.Os("source") / name; }
  std::u16string SourcePath(const std::string& name) const { return nx::paths::FromOs(Source(name).string()); }

  SnmpDeviceSettings Stored() { return prop_.Get(); }
  // Reads the record, lets `change` edit the copy and writes it back whole, so fields that
  // `change` leaves alone keep their stored values.
  void Store(const std::function<void(SnmpDeviceSettings&)>& change) {
    SnmpDeviceSettings settings = prop_.Get();
    change(settings);
    prop_.Set(settings);
  }

  // The import dialog run over a parser of the repository; `script` acts on it.
  INT_PTR RunImport(CMibImportDlg& dialog, CMibParser& parser, const std::function<void(CMibImportDlg&)>& script) {
    // The dialog gets its folder and parser before DoModal. It holds a plain pointer to the
    // caller's parser, which therefore has to outlive the dialog's run.
    dialog.m_repositoryFolder = RepositoryFolder().c_str();
    dialog.m_parser = &parser;
    // Has to be in place before DoModal, which runs the script against the shown dialog. The
    // script's window argument is ignored because `dialog` is the same window with its full type.
    ScriptedDialogs dialogs{[&](CWnd&) { script(dialog); }};
    return dialog.DoModal();
  }

  // The sheet page over the record in a property sheet; `script` acts on the shown page.
  void RunSheet(const std::function<void(CPropertySheet&, CPropertyPage&)>& script) {
    CDriverPageEntry entry{};
    entry.device = &device_;
    entry.propertySheet = 1;
    auto* page = new CMibModuleImportsPage(&entry, prop_);  // the entry owns it
    // Declared after the entry and so destroyed before it: the sheet is gone by the time the entry
    // gives up the page it owns.
    CPropertySheet sheet(u"Properties");
    sheet.AddPage(page);
    ScriptedDialogs dialogs{[&](CWnd&) { script(sheet, *page); }};
    sheet.DoModal();
  }

  // The wizard pages between stand-ins for the pages before and after them.
  void RunWizard(const std::function<void(CPropertySheet&, CPropertyPage& settings, CPropertyPage& modules)>& script) {
    // Each page has an entry of its own, marked as a wizard page where RunSheet marks a sheet
    // page. Both pages work on the same record, which is how the template chosen on the first
    // reaches the second.
    CDriverPageEntry settingsEntry{};
    settingsEntry.device = &device_;
    settingsEntry.wizard = 1;
    CDriverPageEntry modulesEntry{};
    modulesEntry.device = &device_;
    modulesEntry.wizard = 1;
    // The entries own their pages.
    auto* settings = new CMibImportSettingsPage(&settingsEntry, prop_);
    auto* modules = new CMibModulesPage(&modulesEntry, prop_);
    CPropertyPage before(kBefore);
    CPropertyPage after(kAfter);
    CPropertySheet wizard(u"New");
    wizard.SetWizardMode();
    // The order of adding is the order in which Next and Back walk the pages.
    for (CPropertyPage* page : std::initializer_list<CPropertyPage*>{&before, settings, modules, &after})
      wizard.AddPage(page);
    ScriptedDialogs dialogs{[&](CWnd&) {
      wizard.SetActivePage(&before);
      script(wizard, *settings, *modules);
      // Ends the wizard on whichever page the script stopped. A failed ASSERT in a script returns
      // from that script alone, so this line is still reached and DoModal returns.
      wizard.EndDialog(ID_WIZFINISH);
    }};
    wizard.DoModal();
  }

  // The order of these members matters: prop_ is built from the address of device_ and a path
  // inside dir_, so it has to stay below both.
  TempFolder dir_;
  nx::kit::test::ModelDevice device_{u"Managed Device"};
  CSnmpDeviceProp prop_{&device_, nullptr, dir_.Wide("snmp.key")};
};

// A module whose object has an access no grammar knows.
std::string Broken(const std::string& name) {
  // The header and END are well formed, so the file counts as holding the module `name` and is
  // refused for its object. A file with no module in it takes another path, seen in
  // AFileWithoutAModuleImportsNothing.
  return name +
         " DEFINITIONS ::= BEGIN\nx OBJECT-TYPE\n SYNTAX INTEGER\n MAX-ACCESS never\n STATUS current\n"
         " ::= { iso 3 6 1 2 1 77 }\nEND\n";
}

// ---- import dialog ----

TEST_F(MibPagesTest, TheImportDialogListsTheRepositoryAsItIsNamedAndReturnsTheChosenModule) {
  CMibParser parser;
  CMibImportDlg dialog;
  ScriptedMessageBoxes boxes;
  EXPECT_EQ(RunImport(dialog, parser,
                      [&](CMibImportDlg& shown) {
                        auto* list = static_cast<CListCtrl*>(shown.GetDlgItem(kModuleList));
                        // The constructor's eleven modules, one row each, sorted by name.
                        ASSERT_EQ(list->GetItemCount(), 11);
                        EXPECT_EQ(Wide(list->GetItemText(0, 0)), u"BRIDGE-MIB");
                        EXPECT_EQ(Wide(list->GetItemText(10, 0)), u"UPS-MIB");
                        // Column 1 holds the description, and the fixture's modules are written
                        // without one.
                        EXPECT_EQ(Wide(list->GetItemText(0, 1)), u"No Description Available");
                        user::Click(shown, IDOK);  // nothing chosen: the dialog stays
                        EXPECT_FALSE(shown.EndResult());
                        // The double click selects the row and accepts it in one step. No OK
                        // follows, yet the dialog ends with IDOK.
                        EXPECT_TRUE(user::DoubleClickListItem(shown, kModuleList, 3));
                      }),
            IDOK);
  // The folder keeps its capitals (file names are case-sensitive here).
  EXPECT_EQ(parser.MibDirectory(), nx::paths::FromOs(Repository().string()));
  // The one box comes from the OK pressed while no row was chosen.
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, u"Please select a MIB Module");
  EXPECT_EQ(boxes.Boxes()[0].style & MB_ICONMASK, MB_ICONEXCLAMATION);
  EXPECT_EQ(Wide(dialog.m_selectedModule), u"MAU-MIB");
  // A module taken from the repository is added alone; the list grows longer when a file import
  // brings other modules with it.
  EXPECT_EQ(dialog.m_modulesToAdd, std::vector<std::u16string>{u"MAU-MIB"});
}

TEST_F(MibPagesTest, AFileImportTakesTheModulesItsFolderSuppliesFirstAndShowsThemInThePreview) {
  // B-MIB imports in its turn C-MIB, from the same folder.
  Write(Source("a.mib"), Module("A-MIB", "bRoot FROM B-MIB", "The A module."));
  Write(Source("b.mib"), Module("B-MIB", "cRoot FROM C-MIB", "The B module."));
  // Written without a description, so the preview has to fall back to its standard text for this
  // module.
  Write(Source("c.mib"), Module("C-MIB"));
  // In the same folder but imported by none of the others, so it has to stay behind.
  Write(Source("unrelated.mib"), Module("UNRELATED-MIB"));
  CMibParser parser;
  CMibImportDlg dialog;
  ScriptedFileDialogs files{SourcePath("a.mib")};
  ScriptedMessageBoxes boxes;
  std::u16string preview;
  EXPECT_EQ(RunImport(dialog, parser,
                      [&](CMibImportDlg& shown) {
                        // The preview opens while the click on the file button is still being
                        // handled, so its script has to be in place before that click.
                        ScriptedDialogs previews{[&](CWnd& box) {
                          CString text;
                          box.GetDlgItemText(kPreviewDescription, text);
                          preview = Wide(text);
                          user::Click(box, IDOK);
                        }};
                        // This click carries the whole import, from file choice through preview to
                        // copying, and also ends the import dialog: no OK is pressed there.
                        user::Click(shown, kChooseFile);
                      }),
            IDOK);
  // at(0) would throw on an empty list, but the streamed text is evaluated only when the
  // expectation fails, and then there is a box.
  EXPECT_TRUE(boxes.Boxes().empty()) << nx::text::Utf16ToUtf8(boxes.Boxes().at(0).text);
  EXPECT_EQ(preview,
            u"The A module.\r\n\r\nAutomatic include: B-MIB\r\nThe B module.\r\n\r\nAutomatic include: C-MIB\r\n"
            u"No Description Available");
  // Each module's check in a parser of the repository alone found what it imports there: the
  // imported modules were copied first.
  EXPECT_TRUE(fs::exists(Repository() / "a.mib"));
  // The copies keep the names of their source files, not those of the modules inside.
  EXPECT_TRUE(fs::exists(Repository() / "b.mib"));
  EXPECT_TRUE(fs::exists(Repository() / "c.mib"));
  EXPECT_FALSE(fs::exists(Repository() / "unrelated.mib"));
  EXPECT_EQ(Wide(dialog.m_selectedModule), u"A-MIB");
  // The chosen module stands first, followed by those it brought in, although the files were
  // copied the other way round.
  EXPECT_EQ(dialog.m_modulesToAdd, (std::vector<std::u16string>{u"A-MIB", u"B-MIB", u"C-MIB"}));
  EXPECT_FALSE(dialog.m_importFailed);
  ASSERT_EQ(files.Requests().size(), 1u);
  EXPECT_EQ(files.Requests()[0].title, u"Select a MIB definition file");
  EXPECT_EQ(files.Requests()[0].filters.size(), 3u);
}

TEST_F(MibPagesTest, AModuleAlreadyListedIsReplacedOnlyAfterTheQuestionAndWithoutAPreview) {
  Write(Source("MY-MIB.txt"), Module("MY-MIB", "", "The new one."));
  // The order of the answers matters. Yes overwrites the repository's file, so No has to be tried
  // first, while the old text is still there to be found.
  for (const int answer : {IDNO, IDYES}) {
    CMibParser parser;
    CMibImportDlg dialog;
    ScriptedFileDialogs files{SourcePath("MY-MIB.txt")};
    ScriptedMessageBoxes boxes{answer};
    int rows = 0;
    const INT_PTR result = RunImport(dialog, parser, [&](CMibImportDlg& shown) {
      // Guards against a preview: one that opened would fail the test, and the cancel closes it so
      // that the run goes on.
      ScriptedDialogs previews{[&](CWnd& box) {
        ADD_FAILURE() << "a preview";
        user::Click(box, IDCANCEL);
      }};
      user::Click(shown, kChooseFile);
      rows = static_cast<CListCtrl*>(shown.GetDlgItem(kModuleList))->GetItemCount();
      // After No the dialog is still open and has to be cancelled. After Yes the import has
      // already ended it, and its result must not be overwritten.
      if (!shown.EndResult()) user::Click(shown, IDCANCEL);
    });
    ASSERT_EQ(boxes.Boxes().size(), 1u) << answer;
    // rfind with position 0 tests for a prefix. The text goes on with dates that differ from run
    // to run, so only the fixed parts around them are compared.
    EXPECT_EQ(boxes.Boxes()[0].text.rfind(u"MIB Module MY-MIB is already present in the repository, dated ", 0), 0u);
    EXPECT_NE(boxes.Boxes()[0].text.find(u".\r\nNew module dated "), std::u16string::npos);
    EXPECT_EQ(boxes.Boxes()[0].style & (MB_ICONMASK | MB_TYPEMASK), MB_ICONINFORMATION | MB_YESNO);
    // The file itself is read back, because the dialog's result alone would not show whether the
    // repository's copy was replaced.
    std::ifstream copied(Repository() / "MY-MIB.txt");
    const std::string text{std::istreambuf_iterator<char>(copied), {}};
    if (answer == IDNO) {
      EXPECT_EQ(result, IDCANCEL);
      EXPECT_EQ(rows, 11);
      EXPECT_EQ(text.find("The new one."), std::string::npos);
    } else {
      EXPECT_EQ(result, IDOK);
      EXPECT_EQ(rows, 12);  // the old row and the new one until the dialog ends
      EXPECT_NE(text.find("The new one."), std::string::npos);
      EXPECT_EQ(Wide(dialog.m_selectedModule), u"MY-MIB");
    }
  }
}

TEST_F(MibPagesTest, ARefusedImportEndsWithCancelTheFailedFlagAndNoCopy) {
  struct Case {
    const char* what;
    std::string file;
    std::string text;
    std::u16string message;  // the start of the stop message
  };
  // A repository file of the chosen file's name that holds another module.
  Write(Repository() / "held.mib", Module("HELD-MIB"));
  const Case cases[] = {
      {"parse errors", "broken.mib", Broken("BROKEN-MIB"), u"The selected MIB module has errors:\r\n"},
      {"another module's file", "held.mib", Module("NEW-MIB"),
       u"MIB import failed: held.mib in the repository holds the module HELD-MIB"},
  };
  // Both refusals have to look alike to the caller: IDCANCEL, one stop message and the failed
  // flag. Each case gets a new dialog and parser, so a flag left by the first cannot satisfy the
  // second.
  for (const Case& step : cases) {
    Write(Source(step.file), step.text);
    CMibParser parser;
    CMibImportDlg dialog;
    ScriptedFileDialogs files{SourcePath(step.file)};
    ScriptedMessageBoxes boxes;
    EXPECT_EQ(RunImport(dialog, parser,
                        [&](CMibImportDlg& shown) {
                          // Accepts a preview if one comes up, so that IDCANCEL cannot be the
                          // result of a preview turned down.
                          ScriptedDialogs previews{[](CWnd& box) { user::Click(box, IDOK); }};
                          user::Click(shown, kChooseFile);
                        }),
              IDCANCEL)
        << step.what;
    ASSERT_EQ(boxes.Boxes().size(), 1u) << step.what;
    EXPECT_EQ(boxes.Boxes()[0].text.rfind(step.message, 0), 0u) << nx::text::Utf16ToUtf8(boxes.Boxes()[0].text);
    EXPECT_EQ(boxes.Boxes()[0].style & MB_ICONMASK, MB_ICONSTOP);
    EXPECT_TRUE(dialog.m_importFailed) << step.what;
  }
  EXPECT_FALSE(fs::exists(Repository() / "broken.mib"));
  // A file held.mib exists before and after, so its presence proves nothing; its content has to be
  // the old module's still.
  std::ifstream held(Repository() / "held.mib");
  EXPECT_NE(std::string(std::istreambuf_iterator<char>(held), {}).find("HELD-MIB"), std::string::npos);
}

TEST_F(MibPagesTest, AFileWithoutAModuleImportsNothing) {
  Write(Source("notes.txt"), "just some notes\n");
  CMibParser parser;
  CMibImportDlg dialog;
  // Two answers, used in order: the path for the first click, and nullopt for the second, which
  // stands for a cancelled file dialog.
  ScriptedFileDialogs files{SourcePath("notes.txt"), std::nullopt};
  ScriptedMessageBoxes boxes;
  EXPECT_EQ(RunImport(dialog, parser,
                      [&](CMibImportDlg& shown) {
                        user::Click(shown, kChooseFile);
                        user::Click(shown, kChooseFile);  // cancelled: nothing at all
                        EXPECT_FALSE(shown.EndResult());
                        user::Click(shown, IDCANCEL);
                      }),
            IDCANCEL);
  // Two clicks but one box: the cancelled file dialog added no message.
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, u"No MIB module found");
  // Unlike a refused module, a file without one leaves the flag unset and the dialog open for
  // another choice.
  EXPECT_FALSE(dialog.m_importFailed);
}

TEST_F(MibPagesTest, ACellTipShowsTheCellsTextUpToItsCap) {
  // Longer than the 2047 characters the tip is expected to show, so the cut can be seen.
  const std::string longText(3000, 'd');
  Write(Repository() / "LONG-MIB.txt", Module("LONG-MIB", "", longText));
  CMibParser parser;
  CMibImportDlg dialog;
  std::u16string tip;
  RunImport(dialog, parser, [&](CMibImportDlg& shown) {
    auto* list = static_cast<CListCtrl*>(shown.GetDlgItem(kModuleList));
    const int row = 1;  // BRIDGE-MIB, IF-MIB, IP-MIB, LONG-MIB: the first row shown is 0
    // The extra module sorts between IP-MIB and MAU-MIB, which puts it at row 3. The hover
    // positions below depend on that.
    ASSERT_EQ(Wide(list->GetItemText(3, 0)), u"LONG-MIB");
    (void)row;
    // Moves the pointer over a row and returns the tip's text. The header takes up one row height,
    // hence the + 1: row 3 is hit at four row heights plus 5. SendMessageW returns after the move
    // has been handled, so the tip can be read straight away.
    const auto hover = [&](int rowShown, int x) {
      ::SendMessageW(list->m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(x, (rowShown + 1) * kListRowHeight + 5));
      // Without a tooltip window the result is an empty text, which then fails the comparison
      // instead of the lookup.
      HWND tooltip = nx::ui::ThreadToolTip();
      if (tooltip == nullptr) return std::u16string();
      // The buffer is larger than the 3000 characters of the description, so a shorter result was
      // cut by the tip and not by this read.
      std::u16string text(4096, u'\0');
      text.resize(static_cast<std::size_t>(::GetWindowTextW(tooltip, text.data(), 4096)));
      return text;
    };
    // Five pixels past the width of the first column is inside the second one, the description.
    tip = hover(3, list->GetColumnWidth(0) + 5);
    EXPECT_EQ(hover(3, 5), u"LONG-MIB");
    EXPECT_EQ(SendMessageW(nx::ui::ThreadToolTip(), TTM_GETMAXTIPWIDTH, 0, 0), 300);
    user::Click(shown, IDCANCEL);
  });
  // Of the 3000 characters, the first 2047 are left.
  EXPECT_EQ(tip, std::u16string(2047, u'd'));
}

// ---- profile dialog ----

TEST_F(MibPagesTest, TheProfileDialogEditsTheFlagsAndDescribesTheGroupUnderThePointer) {
  int flags[7] = {1, 0, 0, 0, 0, 0, 1};
  // Cancel comes first: it must leave the array as it was, so the OK round starts from the same
  // flags and the same checks on the boxes hold in both.
  for (const int end : {IDCANCEL, IDOK}) {
    CMibGroupsDlg dialog;
    // The dialog works on the caller's array through this pointer. It reads the checks from it and
    // writes them back on OK, with no copy to collect afterwards.
    dialog.m_flags = flags;
    std::u16string described;
    std::u16string kept;
    ScriptedDialogs dialogs{[&](CWnd& shown) {
      EXPECT_TRUE(shown.IsDlgButtonChecked(kFirstGroupCheck) == BST_CHECKED);
      EXPECT_FALSE(shown.IsDlgButtonChecked(kFirstGroupCheck + 1) == BST_CHECKED);
      // The two clicks toggle in opposite directions: the second group goes on and the seventh
      // goes off, so both ways of changing a flag are covered.
      user::Click(shown, kFirstGroupCheck + 1);
      user::Click(shown, kFirstGroupCheck + 6);
      ::PostMessageW(shown.GetDlgItem(kFirstGroupCheck + 2)->m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
      // The mouse move was posted, not sent. Until the queue is pumped the dialog has not seen it
      // and the description would still be the old one.
      nx::ui::PumpMessages();
      CString text;
      shown.GetDlgItemText(kGroupDescription, text);
      described = Wide(text);
      ::PostMessageW(shown.GetDlgItem(kGroupDescription)->m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
      nx::ui::PumpMessages();
      // The pointer is now over the description itself, which belongs to no group. The text has to
      // stay, or it would vanish as the user moved towards it.
      shown.GetDlgItemText(kGroupDescription, text);
      kept = Wide(text);
      user::Click(shown, end);
    }};
    EXPECT_EQ(dialog.DoModal(), end);
    EXPECT_EQ(described.rfind(u"The Address Translation group contains one table", 0), 0u);
    EXPECT_EQ(kept, described);
    // From 1,0,0,0,0,0,1 the two clicks make 1,1,0,0,0,0,0 on OK; Cancel keeps the starting
    // values.
    const std::vector<int> expected =
        end == IDOK ? std::vector<int>{1, 1, 0, 0, 0, 0, 0} : std::vector<int>{1, 0, 0, 0, 0, 0, 1};
    EXPECT_EQ(std::vector<int>(flags, flags + 7), expected) << end;
  }
}

// ---- wizard pages ----

TEST_F(MibPagesTest, TheWizardGoesFromTheTemplateToTheModulesAndStoresWhatTheTemplateGives) {
  struct Case {
    // The index in the template list, which is also the value expected in snmpTemplate afterwards.
    int choose;
    std::vector<std::u16string> listed;
    // The seven digits of the profile, then the modules, each part closed by a semicolon. A group
    // listed as "System (from RFC1213-MIB)" is stored by the wizard as the bare RFC1213-MIB.
    std::u16string stored;
    bool regenerate;
  };
  const Case cases[] = {
      {3, {u"System (from RFC1213-MIB)"}, u"1000000;RFC1213-MIB;", true},
      {1, {u"RFC1213-MIB", u"UPS-MIB"}, u"1000000;RFC1213-MIB;UPS-MIB;", true},
      {0,
       {u"BRIDGE-MIB", u"MAU-MIB", u"P-BRIDGE-MIB", u"RFC1213-MIB", u"RMON-MIB"},
       u"1000000;BRIDGE-MIB;MAU-MIB;P-BRIDGE-MIB;RFC1213-MIB;RMON-MIB;",
       true},
  };
  for (const Case& step : cases) {
    // Each round starts from template 4 with MY-MIB listed, so the choice is a real change, and
    // MY-MIB has to be gone from the stored list afterwards.
    Store([](SnmpDeviceSettings& s) {
      s.snmpTemplate = 4;
      s.networkAnalystEnabled = 1;
      s.projectModuleList = u"1000000;MY-MIB;";
    });
    // Called for its effect alone: a request left by the round before must not be taken for this
    // round's.
    prop_.TakeTagsNeedRegeneration();
    std::vector<UINT> walked;
    std::vector<std::u16string> listed;
    RunWizard([&](CPropertySheet& wizard, CPropertyPage& settings, CPropertyPage& modules) {
      wizard.PressButton(PSBTN_NEXT);
      ASSERT_EQ(wizard.GetActivePage(), &settings);
      EXPECT_TRUE(user::ChooseItem(settings, kTemplate, step.choose));
      // Template 1 is the one of the three without a port count, and template 3 the one whose
      // profile can be customized.
      EXPECT_EQ(Enabled(settings, kPorts), step.choose != 1);
      EXPECT_EQ(settings.GetDlgItem(kCustomize)->IsWindowEnabled() != FALSE, step.choose == 3);
      wizard.PressButton(PSBTN_NEXT);
      walked.push_back(wizard.GetActivePage()->GetTemplateId());
      listed = Entries(modules);
      wizard.PressButton(PSBTN_NEXT);
      walked.push_back(wizard.GetActivePage()->GetTemplateId());
      wizard.PressButton(PSBTN_BACK);
      wizard.PressButton(PSBTN_BACK);
      walked.push_back(wizard.GetActivePage()->GetTemplateId());
      wizard.PressButton(PSBTN_BACK);
      walked.push_back(wizard.GetActivePage()->GetTemplateId());
    });
    EXPECT_EQ(walked, (std::vector<UINT>{kModulesWizard, kAfter, kModuleImportSettingsWizard, kBefore}));
    EXPECT_EQ(listed, step.listed) << step.choose;
    EXPECT_EQ(Wide(Stored().projectModuleList), step.stored) << step.choose;
    EXPECT_EQ(Stored().snmpTemplate, step.choose);
    // Choosing template 1 clears the flag that the round set to 1; the other two leave it alone.
    EXPECT_EQ(Stored().networkAnalystEnabled, step.choose == 1 ? 0 : 1);
    EXPECT_EQ(prop_.TakeTagsNeedRegeneration(), step.regenerate) << step.choose;
    ASSERT_NE(prop_.MibParser(), nullptr);
    // RFC1213-MIB is part of what each of the three templates gives, so one check serves all
    // rounds.
    EXPECT_TRUE(prop_.MibParser()->ModuleRead("RFC1213-MIB"));
  }
}

TEST_F(MibPagesTest, TheWizardOffersOnlyInstalledModulesAndNamesTheOthersInOneMessage) {
  // Two of the five modules that template 0 asks for are taken away before the wizard looks for
  // them.
  fs::remove(Repository() / "MAU-MIB.txt");
  fs::remove(Repository() / "RMON-MIB.txt");
  ScriptedMessageBoxes boxes;
  std::vector<std::u16string> listed;
  RunWizard([&](CPropertySheet& wizard, CPropertyPage& settings, CPropertyPage& modules) {
    wizard.PressButton(PSBTN_NEXT);
    EXPECT_TRUE(user::ChooseItem(settings, kTemplate, 0));
    wizard.PressButton(PSBTN_NEXT);
    ASSERT_EQ(wizard.GetActivePage(), &modules);
    listed = Entries(modules);
    wizard.PressButton(PSBTN_NEXT);
    // Leaves the page and enters it again, to show that the message about the missing modules is
    // not repeated on a second visit.
    wizard.PressButton(PSBTN_BACK);
    EXPECT_EQ(wizard.GetActivePage(), &modules);
    wizard.PressButton(PSBTN_NEXT);
  });
  EXPECT_EQ(listed, (std::vector<std::u16string>{u"BRIDGE-MIB", u"P-BRIDGE-MIB", u"RFC1213-MIB"}));
  ASSERT_EQ(boxes.Boxes().size(), 1u) << "one message, and no error of a module";
  EXPECT_EQ(boxes.Boxes()[0].text, u"These MIB modules are not installed in the MIB repository (" +
                                       nx::paths::FromOs(Repository().string()) +
                                       u") and are left out: MAU-MIB, RMON-MIB.\r\nAdd a module's file with Add to "
                                       u"use it.");
  EXPECT_EQ(boxes.Boxes()[0].style & MB_ICONMASK, MB_ICONINFORMATION);
  // The missing modules are left out of the stored list too, not just of the list on the page.
  EXPECT_EQ(Wide(Stored().projectModuleList), u"1000000;BRIDGE-MIB;P-BRIDGE-MIB;RFC1213-MIB;");
}

TEST_F(MibPagesTest, AnEmptyListOfTemplateNoneStoresTheProfileAloneAndAsksForNoTags) {
  Store([](SnmpDeviceSettings& s) { s.snmpTemplate = 4; });
  prop_.TakeTagsNeedRegeneration();
  RunWizard([&](CPropertySheet& wizard, CPropertyPage&, CPropertyPage& modules) {
    wizard.PressButton(PSBTN_NEXT);
    // The settings page is left as it was, so the modules page lists what the profile gives by
    // default: the System group.
    wizard.PressButton(PSBTN_NEXT);
    ASSERT_EQ(wizard.GetActivePage(), &modules);
    EXPECT_EQ(Entries(modules), std::vector<std::u16string>{u"System (from RFC1213-MIB)"});
    EXPECT_TRUE(user::ChooseItem(modules, kPageModules, 0));
    EXPECT_TRUE(user::Click(modules, kRemove));
    EXPECT_TRUE(Entries(modules).empty());
    wizard.PressButton(PSBTN_NEXT);
  });
  // The profile still has its first digit set: removing the System entry takes away the module,
  // not the group's flag.
  EXPECT_EQ(Wide(Stored().projectModuleList), u"1000000;");
  EXPECT_FALSE(prop_.TakeTagsNeedRegeneration());
  // The page still leaves a parser in the record, one that has not read the removed entry's
  // module.
  EXPECT_FALSE(prop_.MibParser()->ModuleRead("RFC1213-MIB"));
}

TEST_F(MibPagesTest, PortsOutsideTheRangeKeepTheWizardOnItsPage) {
  ScriptedMessageBoxes boxes;
  RunWizard([&](CPropertySheet& wizard, CPropertyPage& settings, CPropertyPage&) {
    wizard.PressButton(PSBTN_NEXT);
    // One above the upper limit of 99, so the page must refuse to be left.
    EXPECT_TRUE(user::ReplaceText(settings, kPorts, u"100"));
    wizard.PressButton(PSBTN_NEXT);
    EXPECT_EQ(wizard.GetActivePage(), &settings);
    EXPECT_TRUE(user::ReplaceText(settings, kPorts, u"24"));
    // With 24 the same button works, which shows that the refusal came from the number and left
    // the page usable.
    wizard.PressButton(PSBTN_NEXT);
    EXPECT_NE(wizard.GetActivePage(), &settings);
  });
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, u"Number of ports must be 0 - 99");
  EXPECT_EQ(Stored().snmpPortCount, 24);
}

TEST_F(MibPagesTest, TheWizardsCustomizeWritesTheProfileAndTheModulesPageListsItsGroups) {
  // Customize is enabled with template 3 alone, so the record has to hold it before the page
  // opens.
  Store([](SnmpDeviceSettings& s) { s.snmpTemplate = 3; });
  std::vector<std::u16string> listed;
  RunWizard([&](CPropertySheet& wizard, CPropertyPage& settings, CPropertyPage& modules) {
    wizard.PressButton(PSBTN_NEXT);
    // Answers the profile dialog, which opens and closes within the click on Customize below.
    ScriptedDialogs groups{[](CWnd& shown) {
      user::Click(shown, kFirstGroupCheck + 3);  // IP
      user::Click(shown, IDOK);
    }};
    EXPECT_TRUE(user::Click(settings, kCustomize));
    wizard.PressButton(PSBTN_NEXT);
    listed = Entries(modules);
    wizard.PressButton(PSBTN_NEXT);
  });
  EXPECT_EQ(listed, (std::vector<std::u16string>{u"IP (from IP-MIB)", u"System (from RFC1213-MIB)"}));
  // System was checked already and IP came on as the fourth digit, giving 1001000. The modules
  // follow in the order of the list, each without its group's name.
  EXPECT_EQ(Wide(Stored().projectModuleList), u"1001000;IP-MIB;RFC1213-MIB;");
}

// ---- sheet page ----

TEST_F(MibPagesTest, TheSheetsTemplateChangeSwapsTheBuiltInModulesAndApplyStoresTheListInOrder) {
  Store([](SnmpDeviceSettings& s) {
    s.snmpTemplate = 1;
    // RFC1213-MIB and UPS-MIB come with template 1, while MY-MIB stands for a module the user
    // added.
    s.projectModuleList = u"1000000;RFC1213-MIB;UPS-MIB;MY-MIB;";
  });
  prop_.TakeTagsNeedRegeneration();
  RunSheet([&](CPropertySheet& sheet, CPropertyPage& page) {
    EXPECT_FALSE(Enabled(page, kPorts));
    // Template 0 has no UPS-MIB, so that one goes; RFC1213-MIB belongs to both and stays, four
    // modules are new, and MY-MIB is not touched.
    EXPECT_TRUE(user::ChooseItem(page, kTemplate, 0));
    EXPECT_TRUE(Enabled(page, kPorts));
    EXPECT_FALSE(page.GetDlgItem(kCustomize)->IsWindowEnabled());
    EXPECT_TRUE(user::Click(sheet, IDOK));
  });
  // The sheet stores its entries as they are shown, so a group keeps its full label here, where
  // the wizard would store the module's name.
  EXPECT_EQ(Wide(Stored().projectModuleList),
            u"1000000;BRIDGE-MIB;MAU-MIB;MY-MIB;P-BRIDGE-MIB;RFC1213-MIB;RMON-MIB;System (from RFC1213-MIB);");
  EXPECT_EQ(Stored().snmpTemplate, 0);
  EXPECT_FALSE(prop_.TakeTagsNeedRegeneration());  // only Create Tags asks on the sheet
}

TEST_F(MibPagesTest, TheSheetsCustomizeListsTheGroupsAndOnlyApplyStoresThem) {
  Store([](SnmpDeviceSettings& s) {
    s.snmpTemplate = 3;
    s.projectModuleList = u"1000000;MY-MIB;";
  });
  // Cancel comes first because it must leave the record alone. The OK round then starts from the
  // same profile, which is why one expected list serves both.
  for (const int end : {IDCANCEL, IDOK}) {
    std::vector<std::u16string> listed;
    RunSheet([&](CPropertySheet& sheet, CPropertyPage& page) {
      ScriptedDialogs groups{[](CWnd& shown) {
        user::Click(shown, kFirstGroupCheck + 1);  // Interfaces
        user::Click(shown, IDOK);
      }};
      EXPECT_TRUE(user::Click(page, kCustomize));
      // Shows that the page's list follows the profile dialog at once, before anything has been
      // stored.
      listed = Entries(page);
      EXPECT_TRUE(user::Click(sheet, end));
    });
    EXPECT_EQ(listed,
              (std::vector<std::u16string>{u"Interfaces (from IF-MIB)", u"MY-MIB", u"System (from RFC1213-MIB)"}));
    if (end == IDCANCEL) {
      EXPECT_EQ(Wide(Stored().projectModuleList), u"1000000;MY-MIB;");
      // A cancelled sheet leaves no parser behind in the record either.
      EXPECT_EQ(prop_.MibParser(), nullptr);
    } else {
      // Interfaces is the second digit, so 1000000 becomes 1100000.
      EXPECT_EQ(Wide(Stored().projectModuleList),
                u"1100000;Interfaces (from IF-MIB);MY-MIB;System (from RFC1213-MIB);");
      ASSERT_NE(prop_.MibParser(), nullptr);
      EXPECT_TRUE(prop_.MibParser()->ModuleRead("MY-MIB"));
    }
  }
}

TEST_F(MibPagesTest, TheSheetListsAGroupByItsNameAndReadsItsModule) {
  Store([](SnmpDeviceSettings& s) {
    s.snmpTemplate = 3;
    // The first digit is 0, so no System entry joins the list.
    s.projectModuleList = u"0100000;Interfaces (from IF-MIB);";
  });
  prop_.SetModuleNames({u"Interfaces (from IF-MIB)"});
  std::vector<std::u16string> listed;
  RunSheet([&](CPropertySheet& sheet, CPropertyPage& page) {
    listed = Entries(page);
    // The request for tags checked at the end comes from this button; applying the sheet without
    // it asks for none.
    EXPECT_TRUE(user::Click(page, kCreateTags));
    EXPECT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(listed, std::vector<std::u16string>{u"Interfaces (from IF-MIB)"});
  EXPECT_EQ(Wide(Stored().projectModuleList), u"0100000;Interfaces (from IF-MIB);");
  EXPECT_EQ(prop_.ModuleNames(), std::vector<std::u16string>{u"Interfaces (from IF-MIB)"});
  // The entry is a label, and the module to read is the one named in its brackets.
  EXPECT_TRUE(prop_.MibParser()->ModuleRead("IF-MIB"));
  EXPECT_TRUE(prop_.TakeTagsNeedRegeneration());
}

TEST_F(MibPagesTest, AddingAModuleWithMissingImportsShowsItsErrorsAndAddsNothing) {
  // The module is well formed, but it imports from one that the repository does not hold. The
  // fault therefore shows only when its imports are resolved.
  Write(Repository() / "NEEDY-MIB.txt", Module("NEEDY-MIB", "thing FROM NOWHERE-MIB"));
  Store([](SnmpDeviceSettings& s) { s.snmpTemplate = 4; });
  ScriptedMessageBoxes boxes;
  std::vector<std::u16string> listed;
  RunSheet([&](CPropertySheet& sheet, CPropertyPage& page) {
    // Two scripts, used in turn, one for each click on Add: the first picks the module that fails,
    // the second one that works.
    ScriptedDialogs import{[](CWnd& shown) {
                             auto* list = static_cast<CListCtrl*>(shown.GetDlgItem(kModuleList));
                             // The row is looked up by name, since its number depends on which
                             // modules the repository holds.
                             for (int row = 0; row < list->GetItemCount(); ++row) {
                               if (Wide(list->GetItemText(row, 0)) == u"NEEDY-MIB")
                                 user::ClickListItem(shown, kModuleList, row);
                             }
                             user::Click(shown, IDOK);
                           },
                           [](CWnd& shown) {
                             auto* list = static_cast<CListCtrl*>(shown.GetDlgItem(kModuleList));
                             for (int row = 0; row < list->GetItemCount(); ++row) {
                               if (Wide(list->GetItemText(row, 0)) == u"MY-MIB")
                                 user::ClickListItem(shown, kModuleList, row);
                             }
                             user::Click(shown, IDOK);
                           }};
    EXPECT_TRUE(user::Click(page, kAdd));
    // The refused module left no entry, and the page is still open for the next attempt.
    EXPECT_EQ(Entries(page), std::vector<std::u16string>{u"System (from RFC1213-MIB)"});
    EXPECT_TRUE(user::Click(page, kAdd));
    listed = Entries(page);
    EXPECT_TRUE(user::Click(sheet, IDOK));
  });
  // One box for two additions: MY-MIB went in without a message.
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  const std::u16string text = boxes.Boxes()[0].text;
  EXPECT_EQ(text.rfind(u"The selected MIB module has errors:\r\n", 0), 0u);
  EXPECT_NE(text.find(u"Cannot find module"), std::u16string::npos) << nx::text::Utf16ToUtf8(text);
  EXPECT_NE(text.find(u"\r\nThe module will not be included."), std::u16string::npos);
  EXPECT_EQ(boxes.Boxes()[0].style & MB_ICONMASK, MB_ICONSTOP);
  EXPECT_EQ(listed, (std::vector<std::u16string>{u"MY-MIB", u"System (from RFC1213-MIB)"}));
  EXPECT_EQ(Wide(Stored().projectModuleList), u"1000000;MY-MIB;System (from RFC1213-MIB);");
}

TEST_F(MibPagesTest, RemovingAnEntryLeavesItsModuleOutOfTheStoredParser) {
  Store([](SnmpDeviceSettings& s) {
    // With the profile all zeros no group adds an entry, so the list holds just the two modules.
    s.snmpTemplate = 0;
    s.projectModuleList = u"0000000;MY-MIB;UDP-MIB;";
  });
  prop_.SetModuleNames({u"MY-MIB", u"UDP-MIB"});
  RunSheet([&](CPropertySheet& sheet, CPropertyPage& page) {
    ASSERT_EQ(Entries(page), (std::vector<std::u16string>{u"MY-MIB", u"UDP-MIB"}));
    // Remove acts on the selected entry; index 0 is MY-MIB, as the line above has checked.
    EXPECT_TRUE(user::ChooseItem(page, kPageModules, 0));
    EXPECT_TRUE(user::Click(page, kRemove));
    EXPECT_TRUE(user::Click(sheet, IDOK));
  });
  EXPECT_EQ(Wide(Stored().projectModuleList), u"0000000;UDP-MIB;");
  EXPECT_EQ(prop_.ModuleNames(), std::vector<std::u16string>{u"UDP-MIB"});
  // The parser kept in the record matches the shortened list, so a removed module's objects are
  // not found in it.
  EXPECT_FALSE(prop_.MibParser()->ModuleRead("MY-MIB"));
  EXPECT_TRUE(prop_.MibParser()->ModuleRead("UDP-MIB"));
}

TEST_F(MibPagesTest, AListedModuleWithErrorsIsLeftOutWhenThePageIsApplied) {
  // Overwrites the valid module the constructor put there, as if the file had changed after it was
  // listed.
  Write(Repository() / "MY-MIB.txt", Broken("MY-MIB"));
  Store([](SnmpDeviceSettings& s) {
    s.snmpTemplate = 0;
    // The faulty module stands between two good ones, so that both sides of the failure can be
    // checked.
    s.projectModuleList = u"0000000;IF-MIB;MY-MIB;UDP-MIB;";
  });
  ScriptedMessageBoxes boxes;
  // OK with nothing edited is enough: applying reads the listed modules again and finds the error
  // then.
  RunSheet([&](CPropertySheet& sheet, CPropertyPage&) { EXPECT_TRUE(user::Click(sheet, IDOK)); });
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text.rfind(u"The MIB module 'MY-MIB' has errors:\r\n", 0), 0u);
  // The sheet is still applied. Just the faulty entry is dropped, and the other two keep their
  // order.
  EXPECT_EQ(Wide(Stored().projectModuleList), u"0000000;IF-MIB;UDP-MIB;");
  // The modules kept before the failed one are in the stored parser as well as those after.
  EXPECT_TRUE(prop_.MibParser()->ModuleRead("IF-MIB"));
  EXPECT_TRUE(prop_.MibParser()->ModuleRead("UDP-MIB"));
}

}  // namespace
}  // namespace nx::snmp::pages
