// The OPC diagnostics capture: the filter and the table's limit, events flushed to the autosave
// file and rolled over, handles that outlive their events, opening, saving and searching
// captures, and files that are damaged.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/paths/paths.h"
#include "platform/registry/registry.h"
#include "server/opc/diagnostics/opc_diagnostics.h"
#include "server/opc/tests/temp_program_folder.h"
#include "server/opc/tests/test_registry_file.h"

namespace nx::opc::testing {
namespace {

// Gives events numbered names such as "Event 1000", so a test can tell from a label which events
// survived. Digits are ASCII, so widening them one by one is enough.
std::u16string Label(int i) {
  std::u16string label = u"Event ";
  for (const char c : std::to_string(i)) label += static_cast<char16_t>(c);
  return label;
}

// Each test works in a folder named after itself, so the autosave file of one test is not seen by
// another.
class DiagnosticsTest : public ::testing::Test {
 protected:
  DiagnosticsTest()
      : m_folder(std::string("opc_diagnostics_") + ::testing::UnitTest::GetInstance()->current_test_info()->name()) {}
  // The capture goes before its folder.
  ~DiagnosticsTest() override { diagnostics.reset(); }

  std::filesystem::path File(const char* name) const { return m_folder.Path() / name; }
  // Widens the path one byte at a time, which is right for ASCII paths only.
  std::u16string Path(const char* name) const {
    const std::string narrow = File(name).string();
    return std::u16string(narrow.begin(), narrow.end());
  }
  // A file that cannot be opened reads as an empty vector.
  std::vector<std::uint8_t> Bytes(const char* name) const {
    std::ifstream in(File(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // The number of events stands little-endian in bytes 20 to 23 of the 24-byte file header. A
  // shorter file gives 0xFFFFFFFF, which matches no count expected here.
  static std::uint32_t HeaderCount(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < 24) return 0xFFFFFFFF;
    return bytes[20] | bytes[21] << 8 | bytes[22] << 16 | static_cast<std::uint32_t>(bytes[23]) << 24;
  }
  // Starts a capture with the given maximum and runs `n` complete events labelled from `first`.
  void Capture(int first, int n) {
    // A failed ASSERT leaves only this helper, not the calling test, which then goes on without a
    // capture.
    ASSERT_TRUE(diagnostics->StartCapture());
    for (int i = first; i < first + n; ++i) diagnostics->EndEvent(diagnostics->StartEvent(1, Label(i)));
  }
  std::u16string LabelAt(int index) {
    std::u16string label;
    diagnostics->GetEventLabel(index, label);
    return label;
  }

  // Declared before m_folder and so built before the folder exists; tests touch files only after
  // that. Members are destroyed in reverse order, which would remove the folder first, hence the
  // reset in the destructor.
  std::unique_ptr<COpcDiagnostics> diagnostics = std::make_unique<COpcDiagnostics>();

 private:
  TempProgramFolder m_folder;
};

// The defaults are read before any key is created, so they show what absent values give. The keys
// are added afterwards.
TEST_F(DiagnosticsTest, OptionsAreReadFromTheApplicationsKeyAndClamped) {
  const auto file = UseTestRegistryFile("opc_diagnostics_");
  const std::u16string appKey = u"Software\\Nexhost";
  COpcDiagnostics::Options defaults = COpcDiagnostics::ReadOptions(HKEY_CURRENT_USER, appKey);
  EXPECT_FALSE(defaults.autoStartup);
  EXPECT_TRUE(defaults.autoSave);
  EXPECT_EQ(defaults.maximumEvents, 5000u);
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, (appKey + u"\\OPC Diagnostics Window\\Options").c_str(), 0, nullptr, 0,
                           KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  HKEY filterKey = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, (appKey + u"\\OPC Diagnostics Window\\Filter").c_str(), 0, nullptr, 0,
                           KEY_ALL_ACCESS, nullptr, &filterKey, nullptr),
            ERROR_SUCCESS);
  const DWORD off = 0;
  RegSetValueEx(filterKey, u"IOPCServer\\AddGroup", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&off), sizeof off);
  // A stored 0 switches an event kind off and puts its number in the filter. Kind 9 has no stored
  // value and so stays recorded.
  EXPECT_EQ(COpcDiagnostics::ReadFilter(HKEY_CURRENT_USER, appKey, {{6, u"IOPCServer\\AddGroup"}, {9, u"X\\Y"}}),
            std::set<WORD>{6});
  // The maximum is held between 1000 and 30000: 200 is raised to 1000, 40000 is cut to 30000 and
  // 1500 passes unchanged.
  for (const auto& [stored, loaded] : {std::pair<DWORD, DWORD>{200, 1000}, {40000, 30000}, {1500, 1500}}) {
    RegSetValueEx(key, u"Maximum Diagnostics", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&stored), sizeof stored);
    EXPECT_EQ(COpcDiagnostics::ReadOptions(HKEY_CURRENT_USER, appKey).maximumEvents, loaded) << stored;
  }
  RegCloseKey(key);
  RegCloseKey(filterKey);
  std::filesystem::remove(file);
}

// Handle 0 means that nothing is recorded, either because no capture runs or because the kind is
// in the filter set given to Initialize, here 7. A recorded event gets its first and last lines
// from StartEvent and EndEvent, so one added line makes three.
TEST_F(DiagnosticsTest, NothingIsRecordedWithoutCaptureOrForAFilteredKind) {
  diagnostics->Initialize({false, true, 1000}, {7});
  EXPECT_EQ(diagnostics->StartEvent(1, u"off"), 0u);
  ASSERT_TRUE(diagnostics->StartCapture());
  EXPECT_EQ(diagnostics->StartEvent(7, u"filtered"), 0u);
  const auto handle = diagnostics->StartEvent(1, u"IOPCServer::AddGroup ()");
  ASSERT_NE(handle, 0u);
  diagnostics->AddLine(handle, u"[in] Name = G");
  diagnostics->EndEvent(handle);
  ASSERT_EQ(diagnostics->GetEventCount(), 1u);
  ASSERT_EQ(diagnostics->GetEventLineCount(0), 3u);
  std::u16string line;
  ASSERT_TRUE(diagnostics->GetEventLine(0, 0, line));
  EXPECT_TRUE(line.ends_with(u": Event started")) << std::string(line.begin(), line.end());
  ASSERT_TRUE(diagnostics->GetEventLine(0, 1, line));
  // Ten digits, the two characters ": " and the 13 characters of "[in] Name = G" make 25.
  EXPECT_EQ(line.size(), 10u + 2 + 13) << "ten digits of milliseconds";
  ASSERT_TRUE(diagnostics->GetEventLine(0, 2, line));
  EXPECT_TRUE(line.ends_with(u": Event complete"));
  EXPECT_FALSE(diagnostics->GetEventLine(0, 3, line));
  EXPECT_FALSE(diagnostics->GetEventLine(1, 0, line));
}

TEST_F(DiagnosticsTest, AHandleOfAFlushedEventIsUnknownAndNeverReused) {
  diagnostics->Initialize({false, true, 1000}, {});
  ASSERT_TRUE(diagnostics->StartCapture());
  const auto flushed = diagnostics->StartEvent(1, u"first");
  diagnostics->EndEvent(flushed);
  // This event is still open when the capture stops, so it stays in memory while the completed
  // first one is moved to the file. Both remain reachable by index, the one from the file first.
  const auto running = diagnostics->StartEvent(1, u"second");
  diagnostics->StopCapture(false);  // the writer's last pass moves the first event to the file
  ASSERT_TRUE(diagnostics->StartCapture());
  // The counter moves when the table changes, so an equal value after the two calls shows that
  // neither touched an event.
  const DWORD changes = diagnostics->GetChangeCounter();
  diagnostics->AddLine(flushed, u"late");
  diagnostics->EndEvent(flushed);
  EXPECT_EQ(diagnostics->GetChangeCounter(), changes) << "a flushed event takes no more lines";
  diagnostics->AddLine(running, u"still running");
  EXPECT_EQ(diagnostics->GetEventLineCount(1), 2u);
  const auto third = diagnostics->StartEvent(1, u"third");
  EXPECT_NE(third, flushed);
  EXPECT_NE(third, running);
  EXPECT_EQ(LabelAt(0), u"first");
  // Only the started and complete lines are there; "late" was not added.
  EXPECT_EQ(diagnostics->GetEventLineCount(0), 2u) << "read back from the file";
}

TEST_F(DiagnosticsTest, TheTableHoldsTheMaximumAndFiveHundredMoreUntilARollover) {
  diagnostics->Initialize({false, true, 1000}, {});
  // With a maximum of 1000, the table takes 1000 + 500 = 1500 events, so this fills it exactly and
  // the next StartEvent is refused with handle 0.
  Capture(0, 1500);
  EXPECT_EQ(diagnostics->StartEvent(1, u"one too many"), 0u);
  EXPECT_EQ(diagnostics->GetEventCount(), 1500u);
  diagnostics->StopCapture(false);
  // 1500 exceeds the maximum of 1000, so stopping rolls over and keeps the newest 500, labelled
  // 1000 to 1499. The temporary file must be gone by then.
  ASSERT_EQ(diagnostics->GetEventCount(), 500u);
  EXPECT_EQ(LabelAt(0), Label(1000));
  EXPECT_EQ(LabelAt(499), Label(1499));
  EXPECT_EQ(HeaderCount(Bytes("autosave.opcdiag")), 500u);
  EXPECT_FALSE(std::filesystem::exists(File("autosave.temp")));
}

TEST_F(DiagnosticsTest, ARolloverKeepsTheNewestEventsFromTheFileAndFromMemory) {
  diagnostics->Initialize({false, true, 1000}, {});
  Capture(0, 800);
  diagnostics->StopCapture(false);  // 800 events in the file
  Capture(800, 300);
  diagnostics->StopCapture(false);  // 1100: the last 200 of the file and 300 from memory stay
  ASSERT_EQ(diagnostics->GetEventCount(), 500u);
  // The kept events are 600 to 1099. Steps of 37 sample both sides of the seam at index 200: index
  // 185 is event 785 from the file, index 222 is event 822 from memory.
  for (int i = 0; i < 500; i += 37) EXPECT_EQ(LabelAt(i), Label(600 + i));
  EXPECT_EQ(HeaderCount(Bytes("autosave.opcdiag")), 500u);
  // A separate instance has no events of its own, so what it shows can only come from the file.
  COpcDiagnostics reader;
  ASSERT_TRUE(reader.OpenFile(Path("autosave.opcdiag")));
  std::u16string label;
  ASSERT_TRUE(reader.GetEventLabel(499, label));
  EXPECT_EQ(label, Label(1099));
}

TEST_F(DiagnosticsTest, LoweringTheMaximumWakesTheWriter) {
  diagnostics->Initialize({false, true, 5000}, {});
  Capture(0, 1200);
  // 1200 events fit the old maximum of 5000 but not the new one of 1000. The test has no wait or
  // retry, so the rollover must be finished when this call returns.
  diagnostics->SetMaximumEvents(1000);
  EXPECT_EQ(diagnostics->GetEventCount(), 500u) << "rolled over before the call returned";
}

TEST_F(DiagnosticsTest, TheAutosaveFileGoesWithAutosaveOff) {
  // The order matters: the first pass writes the autosave file, so the second shows that an
  // existing file is gone too, not merely that none is written.
  for (const bool autosave : {true, false}) {
    diagnostics = std::make_unique<COpcDiagnostics>();
    diagnostics->Initialize({false, autosave, 1000}, {});
    Capture(0, 3);
    diagnostics->StopCapture(true);
    EXPECT_EQ(std::filesystem::exists(File("autosave.opcdiag")), autosave);
  }
}

TEST_F(DiagnosticsTest, StartingCaptureLogsAndAutoStartupCapturesAtOnce) {
  std::vector<UINT> logged;
  // The callback refers to a local vector, while the capture lives until the fixture is destroyed.
  // Whatever logs must therefore happen before the test body ends, which is why the capture is
  // stopped here.
  diagnostics = std::make_unique<COpcDiagnostics>([&](UINT id) { logged.push_back(id); });
  diagnostics->Initialize({true, true, 1000}, {});
  EXPECT_TRUE(diagnostics->IsCapturing());
  diagnostics->StopCapture(false);
  EXPECT_EQ(logged, (std::vector<UINT>{3861, 3862}));
}

// Saves while the capture runs and one event is still open. That event must be in the file as
// well, so the reader finds 3 + 1 = 4.
TEST_F(DiagnosticsTest, SavedCapturesOpenAgainAndTextExportsAreReadable) {
  diagnostics->Initialize({false, true, 1000}, {});
  Capture(0, 3);
  const auto running = diagnostics->StartEvent(1, u"running");
  diagnostics->AddLine(running, u"Größe");
  ASSERT_TRUE(diagnostics->SaveAs(Path("saved.opcdiag")));
  // The extension chooses the text format, and its upper case shows that the choice ignores case.
  ASSERT_TRUE(diagnostics->SaveAs(Path("saved.TXT")));
  diagnostics->StopCapture(true);

  COpcDiagnostics reader;
  ASSERT_TRUE(reader.OpenFile(Path("saved.opcdiag")));
  ASSERT_EQ(reader.GetEventCount(), 4u);
  std::u16string text;
  ASSERT_TRUE(reader.GetEventLine(3, 1, text));
  EXPECT_TRUE(text.ends_with(u"Größe"));
  const std::vector<std::uint8_t> exported = Bytes("saved.TXT");
  // The banner has 43 characters and two line ends of two bytes, 47 in all. It must start at the
  // first byte, with no byte order mark before it.
  const std::string start(exported.begin(), exported.begin() + 47);
  EXPECT_EQ(start, "*** Best viewed with word wrap disabled ***\r\n\r\n");
  EXPECT_NE(std::string(exported.begin(), exported.end()).find(": Event complete\r\n"), std::string::npos);

  const std::vector<std::uint8_t> saved = Bytes("saved.opcdiag");
  std::vector<std::uint8_t> header(saved.begin(), saved.begin() + 24);
  // The count was 4, so clearing its lowest byte makes it 0 and leaves a valid header without
  // records.
  header[20] = 0;
  std::ofstream(File("zero.opcdiag"), std::ios::binary).write(reinterpret_cast<const char*>(header.data()), 24);
  // The same reader still holds four events, so a count of 0 also shows that opening a file
  // replaces the earlier contents.
  ASSERT_TRUE(reader.OpenFile(Path("zero.opcdiag")));
  EXPECT_EQ(reader.GetEventCount(), 0u);
}

TEST_F(DiagnosticsTest, DamagedFilesAreRefused) {
  diagnostics->Initialize({false, true, 1000}, {});
  Capture(0, 2);
  ASSERT_TRUE(diagnostics->SaveAs(Path("good.opcdiag")));
  diagnostics->StopCapture(true);
  const std::vector<std::uint8_t> good = Bytes("good.opcdiag");
  const auto write = [&](const char* name, std::vector<std::uint8_t> bytes) {
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before it is opened for reading.
    std::ofstream(File(name), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  };
  std::vector<std::uint8_t> truncated(good.begin(), good.end() - 3);
  std::vector<std::uint8_t> longString = good;
  // The index skips the 24-byte file header and the first 24 bytes of the first record, then takes
  // the third byte of the label's little-endian count. A 2 there adds 2 x 65536 = 131072.
  longString[24 + 24 + 2] = 0x02;  // label count 0x0002xxxx: above 65535
  std::vector<std::uint8_t> tooMany = good;
  // Byte 22 is the third byte of the event count, so 2 becomes 2 + 65536 = 65538, far more records
  // than the file holds.
  tooMany[22] = 0x01;  // 65538 records
  write("truncated.opcdiag", truncated);
  write("long.opcdiag", longString);
  write("many.opcdiag", tooMany);
  COpcDiagnostics reader;
  // One reader takes all the files in turn: a refused file must leave it empty and still able to
  // open the good one afterwards.
  for (const char* name : {"truncated.opcdiag", "long.opcdiag", "many.opcdiag"}) {
    EXPECT_FALSE(reader.OpenFile(Path(name))) << name;
    EXPECT_EQ(reader.GetEventCount(), 0u);
  }
  EXPECT_TRUE(reader.OpenFile(Path("good.opcdiag")));
  EXPECT_EQ(reader.GetEventCount(), 2u);
}

TEST_F(DiagnosticsTest, TracingThreadsSurviveCapturesStartedAndStoppedUnderThem) {
  diagnostics->Initialize({false, true, 1000}, {});
  std::atomic<bool> done{false};
  std::vector<std::thread> tracers;
  for (int t = 0; t < 4; ++t) {
    tracers.emplace_back([&] {
      while (!done) {
        // The handle may be 0 between captures, or its event may be flushed before the next call.
        // AddLine and EndEvent have to accept both.
        const auto event = diagnostics->StartEvent(1, u"churn");
        diagnostics->AddLine(event, u"[in] Count = 1");
        diagnostics->EndEvent(event);
      }
    });
  }
  for (int round = 0; round < 200; ++round) {
    ASSERT_TRUE(diagnostics->StartCapture());
    // The maximum alternates every 20 rounds: 1000 in rounds 0, 40, 80 and so on, 5000 in rounds
    // 20, 60, 100 and so on. Lowering it can force a rollover while the threads trace.
    if (round % 20 == 0) diagnostics->SetMaximumEvents(round % 40 == 0 ? 1000 : 5000);
    diagnostics->StopCapture(round % 50 == 49);
  }
  done = true;
  for (std::thread& tracer : tracers) tracer.join();
  // The last change, in round 180, sets 5000, so the table may hold at most that plus the rollover
  // margin.
  EXPECT_LE(diagnostics->GetEventCount(), 5000u + COpcDiagnostics::kRolloverKeep);
}

// The search begins just after the given event and line, where line -1 stands for the label. From
// (0, -1) it goes through the lines of event 0 and then to later events, so "iopcserver" is found
// at 2. The boolean asks for matching case.
TEST_F(DiagnosticsTest, FindEventSearchesLabelsAndLinesForward) {
  diagnostics->Initialize({false, true, 1000}, {});
  ASSERT_TRUE(diagnostics->StartCapture());
  for (const char16_t* label : {u"IOPCServer::AddGroup ()", u"IOPCSyncIO::Read ()", u"IOPCServer::RemoveGroup ()"}) {
    const auto event = diagnostics->StartEvent(1, label);
    diagnostics->AddLine(event, u"[in] Name = Pumps");
    diagnostics->EndEvent(event);
  }
  EXPECT_EQ(diagnostics->FindEvent(-1, -1, u"iopcserver", false, nullptr), 0);
  EXPECT_EQ(diagnostics->FindEvent(0, -1, u"iopcserver", false, nullptr), 2);
  EXPECT_EQ(diagnostics->FindEvent(0, -1, u"iopcserver", true, nullptr), -1);
  EXPECT_EQ(diagnostics->FindEvent(2, -1, u"IOPC", true, nullptr), -1) << "no wrap around";
  // A value no search here returns, so the check below shows that the line was written.
  int line = 7;
  EXPECT_EQ(diagnostics->FindEvent(-1, -1, u"pumps", false, &line), 0);
  EXPECT_EQ(line, 1);
  EXPECT_EQ(diagnostics->FindEvent(0, 1, u"Read", true, &line), 1);
  EXPECT_EQ(line, -1) << "found in the label";
  EXPECT_EQ(diagnostics->FindEvent(1, -1, u"Pumps", true, &line), 1);
  EXPECT_EQ(line, 1);
  // Start positions outside the table find nothing: events run from 0 to 2, -1 is the lowest valid
  // start, and the same lower limit holds for the line.
  for (const auto& [start, startLine] : {std::pair{-2, -1}, {3, -1}, {0, -2}})
    EXPECT_EQ(diagnostics->FindEvent(start, startLine, u"I", true, nullptr), -1);
}

}  // namespace
}  // namespace nx::opc::testing
