// Tag import through the driver in the test host: CSV fixtures with every option, and the stub
// tag browser's exchange (records, the end, its error, a bad record, silence) in a scope of the
// test's own.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "drivers/clients/itclient/browser_import.h"
#include "drivers/clients/itclient/tests/intouch_folder.h"
#include "platform/sync/named_objects.h"
#include "platform/sync/shared_memory_file.h"

namespace nx::itclient::test {
namespace {

// Runs tag imports through the driver's entry point and compares the tags handed to the server,
// and the messages logged, with what a CSV fixture or a scripted browser should give. A test
// starts the host, adds a channel with ImportChannel, loads a device's settings and calls Import.
// The channel's callback copies each batch of tags into a list guarded by a mutex, and Import runs
// the host until a new batch for that channel is there. A browser test must write its plan before
// the import begins. The instance name set in the constructor keeps the shared objects and the
// lock of one test apart from those of another.
struct Imported {
  std::u16string name;
  std::u16string address;
  std::u16string description;
  DATATYPE type = DATATYPE_DEFAULT;
  DWORD access = 0;
  DWORD scanRate = 0;
  DATATYPE scaledType = DATATYPE_DEFAULT;
  int groupLength = 0;
};

class InTouchImport : public InTouchFolderTest {
 protected:
  InTouchImport() {
    // The process ID separates test programs running at the same time, and the counter separates
    // the tests within one: in process 4711 the second fixture gets "itclient-test-4711-1".
    static int next = 0;
    instance_ = "itclient-test-" + std::to_string(getpid()) + "-" + std::to_string(next++);
    // The variables are set here, before the test body calls Start, so that they are in place when
    // the host and the browser run. The last argument replaces a value inherited from the
    // environment.
    setenv("NX_SERVER_INSTANCE", instance_.c_str(), 1);
    setenv("NX_STUB_BROWSER_PLAN", folder_.Os("plan.txt").c_str(), 1);
    setenv("NX_STUB_BROWSER_ARGS", folder_.Os("args.txt").c_str(), 1);
  }
  ~InTouchImport() override {
    std::error_code ignored;
    // The overload with an error code doesn't throw, which matters in a destructor, and a test
    // that made no lock file passes through quietly. Scope still works here because instance_ is
    // destroyed after this body.
    std::filesystem::remove(nx::itclient::BrowserLockPath(Scope()), ignored);
    unsetenv("NX_SERVER_INSTANCE");
    unsetenv("NX_STUB_BROWSER_PLAN");
    unsetenv("NX_STUB_BROWSER_ARGS");
  }

  // A started channel whose generated tags the test keeps.
  FakeChannel& ImportChannel(const WCHAR* name = u"Channel1") {
    FakeChannel& channel = host_->AddChannel(name);
    // The callback holds references to the fixture and the channel, so both must outlive the last
    // import. The batch is built first and the mutex taken just for the append.
    channel.onAddTags = [this, &channel](CTagDatabaseContainer* container) {
      std::vector<Imported> tags;
      for (int i = 0; i < container->GetCount(); ++i) {
        GeneratedTagEntry entry;
        container->GetTag(i, entry);
        tags.push_back({Wide(entry.name), Wide(entry.address), Wide(entry.description), entry.dataType, entry.access,
                        entry.scanRate, entry.scaledDataType, entry.groupPath.GetLength()});
      }
      std::lock_guard lock(m_handedLock);
      m_handed.emplace_back(&channel, std::move(tags));
    };
    host_->StartChannel(channel);
    return channel;
  }
  // Counts batches, not tags, so an import that ends with no tags still raises the number. Import
  // relies on this to tell an empty result from one that hasn't come.
  std::size_t Handed(const FakeChannel& channel) {
    std::lock_guard lock(m_handedLock);
    return static_cast<std::size_t>(
        std::count_if(m_handed.begin(), m_handed.end(), [&](const auto& batch) { return batch.first == &channel; }));
  }

  // Imports the device's tags and gives what the server got (nothing when the import did not
  // end within `ms`).
  std::vector<Imported> Import(FakeChannel& channel, FakeDevice& device, DWORD ms = 20000) {
    // The count is taken before the import starts; taken afterwards, it could already include the
    // new batch, and the loop would wait until its time ran out.
    const std::size_t before = Handed(channel);
    host_->Entry().AutoGenerateTagDatabase(&channel, &device);
    const auto start = std::chrono::steady_clock::now();
    while (Handed(channel) == before && std::chrono::steady_clock::now() - start < std::chrono::milliseconds(ms)) {
      Run(10, 10);
    }
    // Running out of time fails the test even where the caller expects an empty list. An import
    // that is refused therefore has to hand over an empty batch to pass.
    if (Handed(channel) == before) {
      ADD_FAILURE() << "no tags handed over " << Log();
      return {};
    }
    return LastHanded(channel);
  }
  // The last tags handed over on the channel.
  std::vector<Imported> LastHanded(const FakeChannel& channel) {
    std::lock_guard lock(m_handedLock);
    // Searches from the newest batch back and skips those of other channels, which may have
    // arrived in between.
    for (auto it = m_handed.rbegin(); it != m_handed.rend(); ++it) {
      if (it->first != &channel) continue;
      for (const Imported& tag : it->second) {
        // These two hold for every imported tag whatever its source, so they are checked here for
        // each batch read rather than in the single tests.
        EXPECT_EQ(tag.scaledType, DATATYPE_DOUBLE);
        EXPECT_EQ(tag.groupLength, 0);
      }
      return it->second;
    }
    return {};
  }
  static std::u16string Wide(const CString& text) {
    return std::u16string(static_cast<const WCHAR*>(text), static_cast<std::size_t>(text.GetLength()));
  }
  // The comparison respects case, so "Pump1" and "pump1" are different names here. The pointer
  // leads into the caller's vector and is valid while that is unchanged.
  static const Imported* Find(const std::vector<Imported>& tags, const std::u16string& name) {
    for (const Imported& tag : tags) {
      if (tag.name == name) return &tag;
    }
    return nullptr;
  }
  static std::vector<std::u16string> Names(const std::vector<Imported>& tags) {
    std::vector<std::u16string> names;
    for (const Imported& tag : tags) names.push_back(tag.name);
    return names;
  }
  // The temporary stream is closed at the end of the statement, so the plan is complete on disk
  // before an import can start. Opening it truncates the plan of the case before.
  void Plan(const std::string& text) { std::ofstream(folder_.Os("plan.txt")) << text; }
  // Must give the same instance as NX_SERVER_INSTANCE; otherwise the object names and the lock
  // path worked out by the tests would differ from the driver's.
  nx::sync::NamedObjectScope Scope() const {
    nx::sync::NamedObjectScope scope;
    scope.instance = std::u16string(instance_.begin(), instance_.end());
    return scope;
  }
  // The default options 3 set bit 0x1 for descriptions and give (3 & 0x6) >> 1 = 1 for system
  // tags. So 1 means descriptions without system tags, and 2 the reverse. Naming 1 is Enhanced and
  // 0 is Legacy.
  RecordFields Csv(const char* fixture, DWORD options = 3, DWORD naming = 1) {
    RecordFields fields;
    fields.method = 1;
    fields.csv = CString(nx::paths::FromOs(std::string(NX_FIXTURES) + "/" + fixture).c_str());
    fields.options = options;
    fields.naming = naming;
    return fields;
  }
  RecordFields Browser(const char16_t* project = u"") {
    RecordFields fields;
    fields.method = 0;
    fields.folder = project;
    return fields;
  }
  // Looks for a line equal to the whole text. When there is none, the result is the number of
  // lines, so a caller must compare it with that size before taking it as a position.
  std::size_t LogIndex(const std::u16string& text) {
    const auto lines = host_->Log().Events();
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].text == text) return i;
    }
    return lines.size();
  }

  std::string instance_;

 private:
  // Guards m_handed, which the channel's callback fills while the test body reads it.
  std::mutex m_handedLock;
  // Batches in order of arrival. The channel pointer serves as a key for comparison.
  std::vector<std::pair<const FakeChannel*, std::vector<Imported>>> m_handed;
};

// The expected names follow the naming rules: "pump1" clashes with "Pump1" when case is ignored
// and becomes "pump2", while "_Flow.Rate" has its first character replaced by 0 and its dot by an
// underscore, giving "0Flow_Rate". The address keeps the InTouch name in both cases, so a renamed
// tag still reaches its source.
TEST_F(InTouchImport, CsvExportWithTheDefaultOptions) {
  Start();
  FakeChannel& channel = ImportChannel();
  FakeDevice& device = Device(channel, Csv("tags.csv"));
  const std::vector<Imported> tags = Import(channel, device);
  const std::vector<std::u16string> expected{u"$Second",    u"Pump1",       u"pump2", u"Flow_Rate",
                                             u"0Flow_Rate", u"1Tank_Level", u"Note"};
  EXPECT_EQ(Names(tags), expected) << Log();
  struct Case {
    const char16_t* name;
    const char16_t* address;
    DATATYPE type;
    DWORD access;
  };
  const Case cases[] = {
      {u"$Second", u"$Second", DATATYPE_BOOLEAN, 1},  {u"pump2", u"pump1", DATATYPE_BOOLEAN, 1},
      {u"Flow_Rate", u"Flow.Rate", DATATYPE_LONG, 0}, {u"0Flow_Rate", u"_Flow.Rate", DATATYPE_LONG, 1},
      {u"Note", u"Note", DATATYPE_STRING, 1},
  };
  for (const Case& c : cases) {
    const Imported* tag = Find(tags, c.name);
    // Fatal, because the lines below read through the pointer.
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->address, c.address);
    EXPECT_EQ(tag->type, c.type);
    EXPECT_EQ(tag->access, c.access);
    EXPECT_EQ(tag->scanRate, 100u);
  }
  EXPECT_EQ(Find(tags, u"$Second")->description, u"Seconds of the clock");
  // The description is held to 63 characters, the limit for a generated entry.
  EXPECT_EQ(Find(tags, u"1Tank_Level")->description.size(), 63u);
  EXPECT_EQ(Logged(u"Imported tag name changed from 'pump1' to 'pump2'."), 1u);
  EXPECT_EQ(Logged(u"Imported tag name changed from '_Flow.Rate' to '0Flow_Rate'."), 1u);
  EXPECT_EQ(Logged(u"Unexpected ReadOnly value in import file record number 8, field 6."), 1u) << Log();
  // A name that comes through unchanged must not be reported as changed.
  EXPECT_EQ(Logged(u"Imported tag name changed from 'Pump1' to 'Pump1'."), 0u);
  // A field holds at most 127 characters.
  EXPECT_EQ(Logged(u"Error parsing import file record number 10, field 1."), 1u) << Log();
}

TEST_F(InTouchImport, CsvOptionsNamingAndTheReadOnlyModel) {
  struct Case {
    const char* title;
    DWORD options;
    DWORD naming;
    const WCHAR* model;
    std::vector<std::u16string> names;
    bool descriptions;
  };
  // Each case loads the same fixture. Legacy naming turns "$Second" into "0Second" and
  // "1Tank.Level" into "0Tank_Level", where Enhanced keeps the leading "$" and "1". A naming that
  // is neither 0 nor 1 yields no tags, yet the import still ends with an empty batch.
  const Case cases[] = {
      {"legacy",
       3,
       0,
       u"InTouch",
       {u"0Second", u"Pump1", u"pump2", u"Flow_Rate", u"0Flow_Rate", u"0Tank_Level", u"Note"},
       true},
      {"no system tags",
       1,
       1,
       u"InTouch",
       {u"Pump1", u"pump2", u"Flow_Rate", u"0Flow_Rate", u"1Tank_Level", u"Note"},
       true},
      {"no descriptions",
       2,
       1,
       u"InTouch (Read Only)",
       {u"$Second", u"Pump1", u"pump2", u"Flow_Rate", u"0Flow_Rate", u"1Tank_Level", u"Note"},
       false},
      {"another naming", 3, 2, u"InTouch", {}, true},
  };
  Start();
  FakeChannel& channel = ImportChannel();
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // Gives DeviceA, DeviceB and so on, so the cases can share one channel under distinct names.
    const std::u16string name = u"Device" + std::u16string(1, static_cast<char16_t>(u'A' + number++));
    FakeDevice& device = channel.AddDevice(name.c_str(), c.model, 0);
    LoadSettings(device, Csv("tags.csv", c.options, c.naming));
    const std::vector<Imported> tags = Import(channel, device);
    EXPECT_EQ(Names(tags), c.names) << Log();
    for (const Imported& tag : tags) {
      if (!c.descriptions) {
        EXPECT_TRUE(tag.description.empty());
      }
      // The model is a plain pointer, so it is wrapped in a string to compare the characters and
      // not the addresses.
      if (std::u16string(c.model) == u"InTouch (Read Only)") {
        EXPECT_EQ(tag.access, 0u);
      }
    }
  }
  // The log gathers the lines of all the cases, so a count of one also shows that the Enhanced
  // cases did not rename these two tags this way.
  EXPECT_EQ(Logged(u"Imported tag name changed from '1Tank.Level' to '0Tank_Level'."), 1u) << Log();
  EXPECT_EQ(Logged(u"Imported tag name changed from '$Second' to '0Second'."), 1u);
}

TEST_F(InTouchImport, SemicolonsAfterClosingQuotesMakeTheDelimiter) {
  Start();
  FakeChannel& channel = ImportChannel();
  FakeDevice& device = Device(channel, Csv("semicolon.csv"));
  const std::vector<Imported> tags = Import(channel, device);
  ASSERT_EQ(Names(tags), (std::vector<std::u16string>{u"Temp", u"Press"})) << Log();
  // The comma stays in the text, so it didn't split the field in a file delimited by semicolons.
  EXPECT_EQ(tags[1].description, u"Pressure, in bar");
  EXPECT_EQ(tags[1].type, DATATYPE_FLOAT);
}

TEST_F(InTouchImport, AMissingCsvFileIsReported) {
  Start();
  FakeChannel& channel = ImportChannel();
  FakeDevice& device = Device(channel, Csv("missing.csv"));
  // Import itself fails the test if no batch arrives, so this line asks for an import that ends,
  // and ends empty.
  EXPECT_TRUE(Import(channel, device).empty());
  EXPECT_EQ(
      host_->Log().CountIf([](const LogLine& line) { return line.text.find(u"missing.csv") != std::u16string::npos; }),
      1u)
      << Log();
}

TEST_F(InTouchImport, TheBrowsersRecordsUntilItsEndOrError) {
  struct Case {
    const char* title;
    std::string plan;
    std::vector<std::u16string> names;
    const char16_t* logged;
  };
  // A plan line "R" gives a type code, a name and, after the tab, a description. An unknown code
  // loses just its own tag, while an error or a bad record ends the import and keeps the tags read
  // so far: "First" stays and "Never" is not reached. The last case sets 2 + 127 = 129 characters,
  // which is refused, against 128, which is accepted.
  const Case cases[] = {
      {"done",
       "R 201 Alarm\tThe alarm\nR 206 Flow.Rate\tFlow\nR 226 Note\t\nR 999 Odd\t\nDONE\n",
       {u"Alarm", u"Flow_Rate", u"Note"},
       u"Tag 'Odd' could not be imported due to unresolved datatype."},
      {"error", "R 204 Count\t\nERROR\n", {u"Count"}, u"Tag browser error."},
      {"bad record", "R 203 First\t\nBAD\nR 203 Never\t\n", {u"First"}, nullptr},
      {"too long",
       "R 203 T." + std::string(127, 'a') + "\t\nR 203 " + std::string(128, 'b') + "\t\n",
       {u"bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb"
        u"bbbbbbbbbbbbbbbbbbb"},
       nullptr},
  };
  Start();
  FakeChannel& channel = ImportChannel();
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // Written anew before each import, since the cases share one plan file.
    Plan(c.plan);
    const std::u16string name = u"Device" + std::u16string(1, static_cast<char16_t>(u'A' + number++));
    FakeDevice& device = channel.AddDevice(name.c_str(), u"InTouch", 0);
    LoadSettings(device, Browser(u"/plant/app"));
    const std::vector<Imported> tags = Import(channel, device);
    EXPECT_EQ(Names(tags), c.names) << Log();
    if (c.logged != nullptr) {
      EXPECT_EQ(Logged(c.logged), 1u) << Log();
    }
  }
  // The name of 129 characters is renamed, then refused.
  const std::u16string longName = u"T." + std::u16string(127, u'a');
  const std::size_t renamed =
      LogIndex(u"Imported tag name changed from '" + longName + u"' to 'T_" + std::u16string(127, u'a') + u"'.");
  const std::size_t refused =
      LogIndex(u"Tag '" + longName + u"' could not be imported due to address length limitation.");
  // A missing line would have the log's size as its index. The order here together with the bound
  // on the next line therefore proves that both lines exist and that the renaming came first.
  EXPECT_LT(renamed, refused) << Log();
  EXPECT_LT(refused, host_->Log().Events().size());
  // The cases all use the same project folder, so the recorded arguments are the same whichever
  // run wrote them. The file holds one argument a line, beginning with the program.
  std::ifstream args(folder_.Os("args.txt"));
  std::string program, project, automatic;
  std::getline(args, program);
  std::getline(args, project);
  std::getline(args, automatic);
  EXPECT_EQ(program, folder_.Os("Utilities/itbrowser").string());
  EXPECT_EQ(project, "/plant/app");
  EXPECT_EQ(automatic, "-Auto");
}

TEST_F(InTouchImport, TheBrowsersTypeCodesGiveTypeAndAccess) {
  std::string plan;
  // Grouped by data type in the order Boolean, Long, Float, String; the first code of each group
  // (201, 203, 205 and 207) is the read-only one. The arrays of types and access below are matched
  // to this one by index, so a new code needs an entry at the same place in all three.
  const int codes[] = {201, 202, 209, 224, 203, 204, 211, 205, 206, 213, 225, 207, 208, 215, 226};
  for (int code : codes) plan += "R " + std::to_string(code) + " T" + std::to_string(code) + "\t\n";
  Plan(plan);
  Start();
  FakeChannel& channel = ImportChannel();
  FakeDevice& device = Device(channel, Browser());
  const std::vector<Imported> tags = Import(channel, device);
  // Fatal, because the loop uses the tag's index in the three arrays.
  ASSERT_EQ(tags.size(), std::size(codes)) << Log();
  const DATATYPE types[] = {DATATYPE_BOOLEAN, DATATYPE_BOOLEAN, DATATYPE_BOOLEAN, DATATYPE_BOOLEAN, DATATYPE_LONG,
                            DATATYPE_LONG,    DATATYPE_LONG,    DATATYPE_FLOAT,   DATATYPE_FLOAT,   DATATYPE_FLOAT,
                            DATATYPE_FLOAT,   DATATYPE_STRING,  DATATYPE_STRING,  DATATYPE_STRING,  DATATYPE_STRING};
  const DWORD access[] = {0, 1, 1, 1, 0, 1, 1, 0, 1, 1, 1, 0, 1, 1, 1};
  for (std::size_t i = 0; i < tags.size(); ++i) {
    SCOPED_TRACE(codes[i]);
    EXPECT_EQ(tags[i].type, types[i]);
    EXPECT_EQ(tags[i].access, access[i]);
  }
  std::ifstream args(folder_.Os("args.txt"));
  std::string program, automatic;
  std::getline(args, program);
  std::getline(args, automatic);
  // With an empty folder the project argument is left out altogether, so "-Auto" moves up to the
  // second line.
  EXPECT_EQ(automatic, "-Auto") << "no project folder: the current application";
}

TEST_F(InTouchImport, ASilentBrowserEndsTheImportWithinItsAnswerTimeKeepingTheTags) {
  Plan("R 204 Count\t\nSILENT\n");
  Start();
  FakeChannel& channel = ImportChannel();
  FakeDevice& device = Device(channel, Browser());
  const auto start = std::chrono::steady_clock::now();
  // The default wait of 20000 ms is well above the 6500 ms allowed below, so a browser that is
  // silent must be given up by the driver's own time limit and not by the test's.
  const std::vector<Imported> tags = Import(channel, device);
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(Names(tags), (std::vector<std::u16string>{u"Count"}));
  EXPECT_LT(took, std::chrono::milliseconds(6500));
  EXPECT_EQ(Logged(u"Tag import failed (OS error: 1460)."), 1u) << Log();
}

TEST_F(InTouchImport, TheExchangeIsTheUsersAndInstancesOwnAndOneBrowserRunsAtATime) {
  // The pause keeps the exchange open for 3000 ms, long enough to look at its shared memory and to
  // try a second import.
  Plan("R 204 Count\t\nPAUSE 3000\nDONE\n");
  Start();
  FakeChannel& channel = ImportChannel();
  FakeDevice& device = Device(channel, Browser());
  // Called directly because Import would wait for the end, and the checks below need the exchange
  // still running.
  host_->Entry().AutoGenerateTagDatabase(&channel, &device);
  // While the exchange runs, its file is the user's alone, and another instance's names are
  // other objects.
  const std::string file = "/dev/shm" + *nx::sync::SystemObjectName(Scope(), u"__!ValdoraitclientDriver_SMFILE!__");
  struct stat info {};
  // The file appears some time after the call returns, so the host is run until it does. The mask
  // on the next line removes the file type bits and leaves the permissions.
  ASSERT_TRUE(RunUntil([&] { return stat(file.c_str(), &info) == 0; }, 10)) << file;
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(info.st_uid, getuid());
  nx::sync::NamedObjectScope other = Scope();
  other.instance += u"-other";
  {
    nx::sync::CSharedMemoryFile foreign(other, u"__!ValdoraitclientDriver_SMFILE!__", 4096);
    // Opening the same name under another instance must create a new object, which shows that the
    // instance is part of the system name. The block closes it again before the test goes on.
    EXPECT_FALSE(foreign.AlreadyExisted());
  }
  // Another channel's import while the exchange runs fails at once; so does one while a browser
  // of the scope runs.
  FakeChannel& second = ImportChannel(u"Channel2");
  FakeDevice& secondDevice = Device(second, Browser());
  // The limit of 2000 ms is shorter than the browser's pause, so the refusal has to come without
  // waiting for the first exchange to end.
  const std::vector<Imported> refused = Import(second, secondDevice, 2000);
  EXPECT_TRUE(refused.empty());
  EXPECT_EQ(Logged(u"Tag import failed (OS error: 183)."), 1u) << Log();
  // The refused import must not disturb the running one, which still hands over its single batch
  // with its tag.
  ASSERT_TRUE(RunUntil([&] { return Handed(channel) == 1; }, 10)) << Log();
  EXPECT_EQ(Names(LastHanded(channel)), std::vector<std::u16string>{u"Count"});

  const int held = open(nx::itclient::BrowserLockPath(Scope()).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(held, 0);
  // Taking the lock without blocking also shows that the first browser has let go of it.
  ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
  // Another process holds it as a browser would.
  const pid_t browser = fork();
  // The child opens the file anew because flock belongs to the open file description, and the
  // descriptor inherited through fork shares the parent's lock and would not conflict. It leaves
  // through _exit, so it runs none of the parent's test cleanup; status 0 means that the lock was
  // refused.
  if (browser == 0) {
    const int again = open(nx::itclient::BrowserLockPath(Scope()).c_str(), O_RDWR | O_CLOEXEC);
    _exit(again >= 0 && flock(again, LOCK_EX | LOCK_NB) != 0 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(browser, &status, 0), browser);
  ASSERT_EQ(WEXITSTATUS(status), 0) << "the lock is held";
  EXPECT_TRUE(Import(channel, device, 2000).empty());
  // The count runs over the whole test: one refusal from the second channel and one from the held
  // lock.
  EXPECT_EQ(Logged(u"Tag import failed (OS error: 183)."), 2u) << Log();
  close(held);
}

}  // namespace
}  // namespace nx::itclient::test
