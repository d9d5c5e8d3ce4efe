// A controller project uploaded through a connection from the Logix simulator over loopback
// TCP: the controller's and the programs' symbols in pages, structure templates in fragments
// (hidden members dropped, a member type met first read later), the program objects in pages
// matched to their programs, every symbol's attributes; then the read that waited goes on.
// Misbehaving controllers (silent, hanging up, garbled, CIP and encapsulation errors, a
// failing program) and hostile projects (600 programs, 600 program objects, a template too
// small for its definition) end the upload with their messages or skip what failed.
#include "drivers/ab_pccc/cipnet/upload/project_upload.h"

#include <gtest/gtest.h>

#include "drivers/ab_pccc/cipnet/settings/models.h"
#include "drivers/ab_pccc/cipnet/tests/connection_test_host.h"
#include "drivers/ab_pccc/cipnet/tests/sample_project.h"
#include "drivers/ab_pccc/cipnet/transport/logix_socket.h"
#include "drivers/ab_pccc/tests/sim/logix/logix_sim.h"
#include "drivers/protocols/enip/tag_services.h"
#include "drivers/protocols/enip/upload_services.h"
#include "platform/bytes/byte_writer.h"
#include "tests/sim/sockets.h"
#include "tests/support/hex.h"
#include "tests/support/wait_until.h"

namespace nx::cipnet {
namespace {

using sim::Fault;
using sim::FaultKind;
using sim::FaultPlan;
using test::Bytes;
using test::Hex;

constexpr DWORD kTimeoutMs = 1000;

// Builds the expected entry of a message about the whole upload. The fourth field is set for
// kMessageUploadFailed alone; entries with a detail leave it false, and no program is named.
UploadLogEntry Upload(UINT id, std::uint32_t first = 0, std::uint32_t second = 0) {
  return {id, first, second, id == kMessageUploadFailed, std::nullopt};
}

// The same for a message about one program, which carries the program's name.
UploadLogEntry ProgramDetail(UINT id, std::uint32_t first = 0, std::uint32_t second = 0) {
  return {id, first, second, false, u"MainProgram"};
}

class ProjectUploadTest : public ::testing::Test {
 protected:
  ProjectUploadTest() {
    controller.SetDints("Counter", {42});
    FillProject(controller.Project());
  }

  // A controller of its own, for a case that counts its requests from the first.
  struct Controller {
    Controller() {
      logix.SetDints("Counter", {42});
      FillProject(logix.Project());
    }
    // The order of these three counts: the simulator refers to the controller and the server to
    // the simulator. They are built in this order and destroyed in reverse, so the server goes
    // first.
    sim::LogixSimulator logix;
    sim::Simulator simulator{logix};
    sim::TcpServer server{simulator, sim::TestLoopbackAddress()};
  };

  SocketSettings Settings() const { return SettingsFor(server); }
  // Static and given its server, so that it serves the fixture's own server as well as that of a
  // separate Controller.
  static SocketSettings SettingsFor(const sim::TcpServer& listener) {
    SocketSettings settings = UploadingSettings(listener.Endpoint());
    settings.connectTimeoutMs = kTimeoutMs;
    return settings;
  }
  // Reads Counter through a connection that uploads first; the read's outcome.
  std::shared_ptr<DintRead> Read(CVALSock& socket, int attempts = 1) {
    auto read = std::make_shared<DintRead>("Counter");
    // Waits until the socket is idle before it offers the read, which lets a test call Read
    // repeatedly on one connection.
    EXPECT_TRUE(test::WaitUntil([&] { return !socket.Busy() && socket.ProcessRequest(read, kTimeoutMs, attempts); }));
    // Far longer than the request's own limit of 1,000 ms, since the upload runs before the read
    // and takes many requests.
    EXPECT_TRUE(read->Wait(std::chrono::seconds(30)));
    return read;
  }

  sim::LogixSimulator controller;
  sim::Simulator simulator{controller};
  sim::TcpServer server{simulator, sim::TestLoopbackAddress()};
  RecordingHost host;
};

// Returns the first symbol of that name or null. The pointer leads into the table, so it holds
// only as long as the table lives and is not changed.
const LogixSymbol* Find(const LogixSymbolTable& table, std::u16string_view name) {
  for (const LogixSymbol& symbol : table.symbols) {
    if (symbol.name == name) return &symbol;
  }
  return nullptr;
}

TEST_F(ProjectUploadTest, UploadsTheProjectThenReadsWhatWaited) {
  CVALSock socket(host, Settings());
  const auto read = Read(socket);
  ASSERT_TRUE(host.WaitForUploads(1));
  EXPECT_TRUE(read->succeeded);
  EXPECT_EQ(read->Value(), 42);
  EXPECT_EQ(socket.State(), ConnState::Online);
  const std::unique_ptr<UploadState> project = host.TakeProject();
  ASSERT_NE(project, nullptr);
  EXPECT_TRUE(host.UploadLogs().empty());

  // Controller scope, in pages of two records: Map and Task are no symbols, the program is a table.
  std::vector<std::u16string> names;
  for (const LogixSymbol& symbol : project->controller.symbols) names.push_back(symbol.name);
  EXPECT_EQ(names, (std::vector<std::u16string>{u"Counter", u"Motor", u"Bits"}));
  EXPECT_EQ(project->programCount, 1u);
  // Three symbols of the controller and one of the program; the program itself is not counted.
  EXPECT_EQ(project->symbolCount, 4u);
  const LogixSymbol* bits = Find(project->controller, u"Bits");
  ASSERT_NE(bits, nullptr);
  EXPECT_EQ(bits->dimensions[0], 64u);
  const LogixSymbol* counter = Find(project->controller, u"Counter");
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(counter->address, 0x1000u);
  EXPECT_EQ(counter->attribute6, 1u);
  ASSERT_NE(counter->dataType, nullptr);
  // The type word has been resolved to a type object, not merely stored.
  EXPECT_EQ(counter->dataType->TypeCode(), kDint);

  // The program: its table, its object matched through attributes 3 and 16, its symbol's attributes.
  ASSERT_NE(project->programs[0], nullptr);
  const LogixSymbolTable& main = *project->programs[0];
  EXPECT_EQ(main.name, u"MainProgram");
  EXPECT_EQ(main.symbolInstance, 5u);
  EXPECT_EQ(main.programInstance, kMainObject);
  const LogixSymbol* count = Find(main, u"Count");
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->address, 0x4000u);
  EXPECT_EQ(count->dimensions[0], 10u);
  // Every program object is listed in the order received, also the two that belong to no uploaded
  // program.
  EXPECT_EQ(project->handles[0], kMainObject);
  EXPECT_EQ(project->handles[1], 0x0102);
  EXPECT_EQ(project->handles[2], 0x0103);

  // Motor keeps Value and Inner; Inner's template, met as a member type, was read too.
  const LogixSymbol* motor = Find(project->controller, u"Motor");
  ASSERT_NE(motor, nullptr);
  ASSERT_NE(motor->dataType, nullptr);
  const LogixDataType& motorType = *motor->dataType;
  EXPECT_EQ(motorType.Name(), u"Motor");
  EXPECT_EQ(motorType.Size(), 16u);
  EXPECT_EQ(motorType.MemberCount(), 2u);
  EXPECT_NE(motorType.FindMember(u"Value"), nullptr);
  const LogixTypeMember* inner = motorType.FindMember(u"Inner");
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->type->Name(), u"Inner");
  EXPECT_NE(inner->type->FindMember(u"Level"), nullptr);
  // One request for Motor and one for Inner: no template is asked for twice.
  EXPECT_EQ(controller.Project().Requests(enip::kServiceGetAttributesAll), 2u);
  // Templates came in fragments of 24 bytes: Motor's 32 record bytes and its names take several.
  EXPECT_GT(controller.Project().Requests(enip::kServiceReadTemplate), 3u);
  // Six controller-scope records at two a page, then the program's one record.
  EXPECT_EQ(controller.Project().Requests(enip::kServiceGetInstanceAttributeList), 4u);
}

TEST_F(ProjectUploadTest, AConnectionThatDoesNotUploadGoesOnlineAtOnce) {
  SocketSettings settings = Settings();
  // The upload is tied to this setting, so the first read must go out without any request for
  // symbols, which the zero below confirms.
  settings.uploadsProject = false;
  CVALSock socket(host, settings);
  EXPECT_TRUE(Read(socket)->succeeded);
  EXPECT_EQ(controller.Project().Requests(enip::kServiceGetInstanceAttributeList), 0u);
  // Asked for later, the upload runs before the next read.
  socket.RequestUpload();
  // A successful read alone does not prove an upload; the project taken from the host afterwards
  // does.
  EXPECT_TRUE(Read(socket)->succeeded);
  ASSERT_TRUE(host.WaitForUploads(1));
  EXPECT_NE(host.TakeProject(), nullptr);
  EXPECT_EQ(socket.State(), ConnState::Online);
}

TEST_F(ProjectUploadTest, MisbehavingControllersEndOrSkipWhatFailed) {
  // Builds a fault that the Logix simulator defines itself: custom picks the kind of status and
  // value is the status sent.
  const auto own = [](int custom, std::uint8_t value) {
    return Fault{.kind = FaultKind::OwnFault, .value = value, .custom = custom};
  };
  // Requests: 1 Register Session, 2 Forward Open, 3 the first controller page, 6 the program's
  // symbols (after two more controller pages).
  const struct {
    const char* name;
    // Counted from the first request the controller gets, so each case needs a fresh controller
    // and a change in the opening sequence shifts these numbers.
    std::uint64_t request;
    Fault fault;
    bool project;  // the upload still ends with one
    // False where the connection itself is lost, as with the silent and the hanging controller:
    // the waiting read has one attempt and fails with it. After an error reply the connection
    // stays and the read goes on.
    bool readSucceeds;
    std::vector<UploadLogEntry> logs;
  } cases[] = {
      {"silent", 3, {.kind = FaultKind::Silent}, false, false, {Upload(kMessageUploadFailed)}},
      {"hang-up", 3, {.kind = FaultKind::HangUp}, false, false, {Upload(kMessageUploadFailed)}},
      {"garbled service",
       3,
       {.kind = FaultKind::Garble, .at = 40, .value = 0x01},
       false,
       true,
       {Upload(kMessageUploadFailed), Upload(kMessageUploadFramingError)}},
      {"CIP error",
       3,
       own(sim::kCipStatus, 0x05),
       false,
       true,
       {Upload(kMessageUploadFailed), Upload(kMessageUploadDeviceError, 0x05)}},
      {"encapsulation error",
       3,
       own(sim::kEncapStatus, 0x65),
       false,
       true,
       {Upload(kMessageUploadFailed), Upload(kMessageUploadEncapError, 0x65)}},
      {"failing program",
       6,
       own(sim::kCipStatus, 0x05),
       true,
       true,
       {Upload(kMessageUploadFailed), ProgramDetail(kMessageProgramDeviceError, 0x05)}},
  };
  for (const auto& c : cases) {
    // A host for each case, so that the messages of one do not show up in the next.
    RecordingHost faults;
    // Hides the lambda of the same name, which has done its work once the table is built.
    Controller own;
    own.simulator.SetPlan(FaultPlan().On(c.request, c.fault));
    {
      CVALSock socket(faults, SettingsFor(own.server));
      const auto read = Read(socket);
      ASSERT_TRUE(faults.WaitForUploads(1)) << c.name;
      EXPECT_EQ(read->succeeded, c.readSucceeds) << c.name;
      // Compares the whole list, so an extra message or a different order fails as well.
      EXPECT_EQ(faults.UploadLogs(), c.logs) << c.name;
      const std::unique_ptr<UploadState> project = faults.TakeProject();
      EXPECT_EQ(project != nullptr, c.project) << c.name;
      if (project != nullptr) {
        // The failing program is skipped; the rest of the project is there.
        EXPECT_EQ(project->controller.symbols.size(), 3u) << c.name;
        // The program keeps its slot and its table; only its symbols are absent.
        EXPECT_TRUE(project->programs[0]->symbols.empty()) << c.name;
      }
      if (!c.readSucceeds) {
        // The fault was planned for one request number, so the same socket can connect and upload
        // undisturbed the second time.
        EXPECT_TRUE(Read(socket)->succeeded) << c.name;
      }
    }
  }
}

TEST_F(ProjectUploadTest, ASoftLogixChangingItsProjectIsShutDownWithoutAMessageAndUploadsAfresh) {
  Controller own;
  // Request 3 is the first controller page of the first session.
  own.simulator.SetPlan(FaultPlan().On(
      3, Fault{.kind = FaultKind::OwnFault, .value = enip::kStatusProjectChanged, .custom = sim::kCipStatus}));
  SocketSettings settings = SettingsFor(own.server);
  // The model is held in two places, and both must name the SoftLogix; the status on its own is
  // answered differently for other models.
  settings.model = kSoftLogix;
  settings.frames.model = kSoftLogix;
  CVALSock socket(host, settings);
  // Passes with a single attempt, so being shut down does not use up the waiting read.
  EXPECT_TRUE(Read(socket)->succeeded);
  ASSERT_TRUE(host.WaitForUploads(1));
  EXPECT_TRUE(host.UploadLogs().empty());
  EXPECT_NE(host.TakeProject(), nullptr) << "the upload of the fresh session";
  std::size_t sessions = 0;
  // Every session begins with a Register Session command, whose code 0x65 is the first byte of its
  // frame, so counting these frames counts the sessions.
  for (const Bytes& frame : own.simulator.Record().BytesOf(sim::Direction::ToDevice)) {
    sessions += !frame.empty() && frame[0] == 0x65 ? 1 : 0;
  }
  EXPECT_EQ(sessions, 2u) << "the shut-down session, then a fresh one";
}

TEST_F(ProjectUploadTest, HostileProjectsEndTheUploadWithTheirMessage) {
  const struct {
    const char* name;
    void (*spoil)(sim::LogixProject&);
    UINT detail;
  } cases[] = {
      {"600 programs",
       [](sim::LogixProject& project) {
         // Instances, objects and keys all run with i, so no two programs are alike and only their
         // number is out of bounds.
         for (std::uint16_t i = 0; i < 600; ++i) {
           project.AddProgram({"P" + std::to_string(i),
                               static_cast<std::uint16_t>(100 + i),
                               static_cast<std::uint16_t>(0x1000 + i),
                               i,
                               {}});
         }
       },
       kMessageUploadFramingError},
      // Its rest is passed over by its length: the connection stays and the read goes on.
      {"600 programs in one oversized reply",
       [](sim::LogixProject& project) {
         // Lets the simulator put far more into one reply than usual, so the excess is met inside
         // a single reply instead of on a later page.
         project.SetReplyLimit(100000);
         for (std::uint16_t i = 0; i < 600; ++i) {
           project.AddProgram({"P" + std::to_string(i),
                               static_cast<std::uint16_t>(100 + i),
                               static_cast<std::uint16_t>(0x1000 + i),
                               i,
                               {}});
         }
       },
       kMessageUploadFramingError},
      {"600 program objects",
       [](sim::LogixProject& project) {
         for (std::uint16_t i = 0; i < 600; ++i) project.AddProgramObject(static_cast<std::uint16_t>(0x2000 + i));
       },
       kMessageProgramObjectsFramingError},
      {"a template of 4 words",
       [](sim::LogixProject& project) {
         // No members and a definition of 4 words, under the id that the project's Motor symbol
         // refers to.
         project.AddTemplate(kMotorTemplate, {"Motor", {}, 16, 0, 4});
       },
       kMessageUploadFramingError},
  };
  for (const auto& c : cases) {
    Controller hostile;
    // Overrides the sample's two records a page; otherwise 600 entries would take some 300
    // requests. It comes before spoil, so a case can still change the limits.
    hostile.logix.Project().SetPageRecords(100);
    c.spoil(hostile.logix.Project());
    RecordingHost faults;
    CVALSock socket(faults, SettingsFor(hostile.server));
    auto read = std::make_shared<DintRead>("Counter");
    ASSERT_TRUE(test::WaitUntil([&] { return socket.ProcessRequest(read, kTimeoutMs, 1); })) << c.name;
    ASSERT_TRUE(read->Wait(std::chrono::seconds(30))) << c.name;
    ASSERT_TRUE(faults.WaitForUploads(1)) << c.name;
    // The connection outlives the failed upload, and the read that waited for it is served.
    EXPECT_TRUE(read->succeeded) << c.name;
    // Nothing half finished is handed over: after a failure the host gets no project at all.
    EXPECT_EQ(faults.TakeProject(), nullptr) << c.name;
    // The general message comes first and the detail second.
    EXPECT_EQ(faults.UploadLogs(), (std::vector<UploadLogEntry>{Upload(kMessageUploadFailed), Upload(c.detail)}))
        << c.name;
  }
}

// The upload's walk without a connection, on the records the controller's replies carry.
Bytes SymbolRecord(std::uint32_t instance, std::uint16_t typeWord, std::string_view name, std::uint32_t dimension = 0) {
  // The fields follow the order in which the upload asks for them: the instance, then attributes
  // 2, 7, 8 and 1, which are type word, a 16-bit value, three dimensions and name. The name has
  // its length in front and no padding behind, so a record for "Counter" takes 4 + 2 + 2 + 12 + 2
  // + 7 = 29 bytes.
  Bytes record;
  bytes::ByteWriter writer(record);
  writer.u32le(instance);
  writer.u16le(typeWord);
  writer.u16le(0);
  // Only the first of the three dimensions can be set; the other two are always sent as zero.
  writer.u32le(dimension);
  writer.u32le(0);
  writer.u32le(0);
  writer.u16le(static_cast<std::uint16_t>(name.size()));
  writer.bytes(name.data(), name.size());
  return record;
}

// Records follow each other without a gap, as they do in a page, so the reader finds the next one
// only through the name length of the one before.
Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST(ProjectUploadWalk, AnUploadForATagDatabaseLogsTheDatabaseMessages) {
  // The second value is the CIP status, which the device messages repeat as 5; in encap the first
  // value is the encapsulation status, repeated as 0x65.
  const ReplyStatus changed{0, 0x05, 0x0000};
  const ReplyStatus encap{0x65, 0, 0};
  const struct {
    const char* name;
    XActStep step;
    FailureClass failure;
    ReplyStatus status;
    bool forDatabase;
    std::vector<UploadLogEntry> logs;
    // Expected only for a device error at the root of an upload for a database. The last case has
    // the same step, failure and status without a database, and the connection is not closed hard.
    bool hardClose;
  } cases[] = {
      {"root, device",
       XActStep::UploadRoot,
       FailureClass::Device,
       changed,
       true,
       {Upload(kMessageDatabaseUploadDeviceError, 5)},
       true},
      {"root, encapsulation",
       XActStep::UploadRoot,
       FailureClass::Encapsulation,
       encap,
       true,
       {Upload(kMessageDatabaseUploadEncapError, 0x65)},
       false},
      {"root, framing",
       XActStep::UploadRoot,
       FailureClass::Framing,
       {},
       true,
       {Upload(kMessageDatabaseUploadFramingError)},
       false},
      {"program, device",
       XActStep::UploadProgram,
       FailureClass::Device,
       changed,
       true,
       {UploadLogEntry{kMessageDatabaseProgramDeviceError, 5, 0, false, u""}},
       false},
      {"root, device, no database",
       XActStep::UploadRoot,
       FailureClass::Device,
       changed,
       false,
       {Upload(kMessageUploadFailed), Upload(kMessageUploadDeviceError, 5)},
       false},
  };
  for (const auto& c : cases) {
    // Each case starts with a new upload that has accepted nothing. That is why the program
    // message below expects an empty program name.
    ProjectUpload upload(c.forDatabase);
    const UploadMove move = upload.Refused(c.step, c.failure, c.status);
    EXPECT_EQ(move.log, c.logs) << c.name;
    EXPECT_EQ(move.hardClose, c.hardClose) << c.name;
  }
}

TEST(ProjectUploadWalk, PagesGoOnBehindTheLastInstanceAndStopWhenNothingMoves) {
  ProjectUpload upload;
  // One record of each sort: 0x1068 is a program, 0x1069 a Map item that is passed over, and
  // Counter an ordinary symbol.
  const Bytes page = Join({SymbolRecord(5, 0x1068, "Program:MainProgram"), SymbolRecord(6, 0x1069, "Map:Local"),
                           SymbolRecord(9, kDint, "Counter")});
  // Status 6 says that more records follow, so the walk stays in the same step and asks for
  // another page.
  EXPECT_EQ(upload.Accepted(XActStep::UploadRoot, 6, page).kind, UploadMove::Kind::NextPage);
  // The highest instance so far was 9, so the next page starts at 10 (0A00). Behind the path come
  // the count of attributes, 4, and the attributes 2, 7, 8 and 1.
  EXPECT_EQ(upload.Request(XActStep::UploadRoot), Hex("55 03 206B 2500 0A00 0400 0200 0700 0800 0100"));
  EXPECT_EQ(upload.State().programCount, 1u);
  EXPECT_EQ(upload.State().controller.symbols.size(), 1u);
  // The same page again brings nothing new: the upload ends instead of asking forever.
  const UploadMove again = upload.Accepted(XActStep::UploadRoot, 6, page);
  // The second page ends at instance 9 once more, so the starting point would not move.
  EXPECT_EQ(again.kind, UploadMove::Kind::Failed);
  EXPECT_EQ(again.log.back().id, kMessageUploadFramingError);
  ProjectUpload empty;
  // A reply that promises more but holds no record gives no new starting point either.
  EXPECT_EQ(empty.Accepted(XActStep::UploadRoot, 6, {}).kind, UploadMove::Kind::Failed);
}

TEST(ProjectUploadWalk, LastPageLeadsToTheProgramThenTheTemplates) {
  ProjectUpload upload;
  const Bytes page =
      Join({SymbolRecord(5, 0x1068, "Program:MainProgram"), SymbolRecord(9, kStructure | kMotorTemplate, "Motor")});
  // Status 0 marks the last page, so the walk leaves the controller scope. The programs found
  // there come before the templates.
  UploadMove move = upload.Accepted(XActStep::UploadRoot, 0, page);
  ASSERT_EQ(move.kind, UploadMove::Kind::Step);
  EXPECT_EQ(move.step, XActStep::UploadProgram);
  // The program's name stands in front of the symbol class: 19 characters and a padding byte,
  // since paths are made of whole words. With 91 13 and the 6 bytes behind it that gives 28 bytes,
  // the 14 words of 0E. The instance starts again at 0, as each program has its own table.
  EXPECT_EQ(upload.Request(XActStep::UploadProgram),
            Hex("55 0E 91 13 50726F6772616D3A4D61696E50726F6772616D 00 206B 2500 0000 0400 0200 0700 0800 0100"));
  // An empty page is fine here because status 0 ends the table; with status 6 it would fail. The
  // only program is then done, and Motor's template is next.
  move = upload.Accepted(XActStep::UploadProgram, 0, {});
  ASSERT_EQ(move.kind, UploadMove::Kind::Step);
  EXPECT_EQ(move.step, XActStep::TemplateAttributes);
  // The template id 0x0123 is the instance of class 0x6C, low byte first.
  EXPECT_EQ(upload.Request(XActStep::TemplateAttributes), Hex("01 03 206C 2500 2301"));
  // A definition of 30 words is read as 100 bytes from offset 0.
  Bytes attributes;
  bytes::ByteWriter writer(attributes);
  writer.u16le(kMotorTemplate);
  writer.u16le(1);
  writer.u16le(0);
  // The definition's length in words. These 30 words are 120 bytes, 20 more than the read below
  // asks for.
  writer.u32le(30);
  writer.u32le(4);
  writer.u16le(0);
  move = upload.Accepted(XActStep::TemplateAttributes, 0, attributes);
  ASSERT_EQ(move.kind, UploadMove::Kind::Step);
  // The same service code as a tag read; the path to class 0x6C makes it a template read. Behind
  // the path come the 32-bit offset and the 16-bit byte count, 0x0064 = 100.
  EXPECT_EQ(upload.Request(XActStep::TemplateRead), Hex("4C 03 206C 2500 2301 00000000 6400"));
}

}  // namespace
}  // namespace nx::cipnet
