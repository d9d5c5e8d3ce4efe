// The line manager and the channel's modem line, against a scripted modem on a
// pseudo-terminal pair.
#include "server/model/modem/tapi_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/contract/channel.h"
#include "common/contract/modem_config.h"
#include "platform/tapi/modem_lines.h"
#include "platform/tapi/tests/scripted_modem.h"
#include "server/model/modem/tapi_manager_texts.h"
#include "server/model/records/record_tags.h"
#include "server/model/records/record_texts.h"
#include "server/model/records/tests/record_test_support.h"
#include "server/model/tags/internal_tag.h"
#include "tests/support/pump_until.h"

namespace nx::model::records_test {
namespace {

using nx::sync::testing::PumpMessagesUntil;
using tapi::testing::ScriptedModem;

namespace text = nx::model::tapi_text;

// Runs a CTapiManager and a channel against a scripted modem, which answers dial commands, rings
// and hangs up on request. SetUp offers one data modem line and one voice line, initializes the
// manager and ties the channel to the modem line through its configuration. The tests then act
// through the manager or the channel's tags, pump messages until the expected state or event
// arrives, and compare tags, log and the commands the modem received. Waiting is needed because
// dialing, dropping and closing finish in later line messages.
constexpr DWORD kModemLine = 700;
constexpr DWORD kVoiceLine = 900;
using nx::test::ServerMessage;

struct SourcedEvent {
  int type;
  std::u16string text;
  std::u16string source;
};

class SourcedLog final : public host::EventLog {
 public:
  void AddEvent(int eventType, const WCHAR* text, const WCHAR* source) override {
    events.push_back({eventType, text, source != nullptr ? source : u""});
  }
  // The line manager's events whose text contains `part`.
  int Count(const std::u16string& part) const {
    return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const SourcedEvent& e) {
      // Filtering by source keeps events of other parts of the server out of the counts.
      return e.source == u"TAPI Mgr." && e.text.find(part) != std::u16string::npos;
    }));
  }
  std::vector<SourcedEvent> events;
};

class TapiManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!modem.Start(why)) GTEST_SKIP() << "no pseudo-terminal pair: " << why;
    tapi::ModemLine voice = modem.Line(u"Voice", kVoiceLine);
    voice.dataModem = false;
    // Set before Initialize, which enumerates the lines. The voice line is there to be rejected.
    tapi::SetModemLines({modem.Line(u"Modem A", kModemLine), voice});
    CTapiManager::Install(&manager);  // withdrawn by its destructor, after the channel's
    ASSERT_EQ(manager.Initialize(), 0);
    channel.SetDriver(&driver.Driver());
    _tagCOMPARAMS params;
    channel.GetCommParams(params);
    params.nPort = 1;
    params.dwUseModem = 1;
    channel.SetCommParams(params);
    CModemConfig config;
    ASSERT_TRUE(manager.GetDevConfig(kModemLine, config));
    // The configuration carries line ID 700; nothing else in the set-up tells the channel which
    // line is its own.
    channel.SetModemConfig(config);
  }
  // The list of lines belongs to the process, so it is emptied for the next test.
  void TearDown() override { tapi::SetModemLines({}); }

  bool AwaitState(DWORD state) {
    return PumpMessagesUntil([&] { return manager.GetLineState(kModemLine) == state; });
  }
  CInternalTag* ModemTag(UINT nameId) {
    return FindInternalTag(channel.GetInternalGroup(CChannel::kModemGroup), nameId);
  }
  int Write(UINT nameId, const CValue& value) { return channel.WriteTag(ModemTag(nameId), value, 1); }
  LONG TagLong(UINT nameId) { return ToLong(ModemTag(nameId)->GetValue()); }
  std::u16string TagText(UINT nameId) {
    return std::u16string(static_cast<const WCHAR*>(ToText(ModemTag(nameId)->GetValue())));
  }
  // Opens the line through the channel and dials `number` through its tags.
  void DialThroughTags(const WCHAR* number) {
    // The number goes in first, since the dial tag uses the number already written.
    ASSERT_EQ(Write(kTagPhoneNumber, TextValue(number)), 1);
    ASSERT_EQ(Write(kTagDial, BoolValue(true)), 1);
    ASSERT_EQ(channel.GetModemLineID(), kModemLine);
  }
  void Connect() {
    DialThroughTags(u"5551234");
    ASSERT_TRUE(AwaitState(CTapiManager::kStateConnected));
  }

  // Members are destroyed in reverse order: the channel goes before the manager, the manager
  // before the modem it talks to, and the log and server last, after the services that point to
  // them.
  TestServer server;
  SourcedLog log;
  host::ScopedRuntimeServices logged{host::RuntimeServices{&server.application, &log, nullptr}};
  ScriptedModem modem;
  CTapiManager manager;
  FixtureDriver driver{DriverSpec{}};
  CChannel channel;
};

TEST_F(TapiManagerTest, EnumeratesOnlyLinesThatCarryDataModemCalls) {
  // Both lines are counted, but only the data modem can be used, so the voice line has no index,
  // ID or name here and cannot be opened.
  EXPECT_EQ(manager.GetLineCount(), 2u);
  EXPECT_EQ(manager.GetUsableLineCount(), 1u);
  EXPECT_EQ(manager.GetLineID(0), kModemLine);
  EXPECT_EQ(manager.GetLineID(1), CTapiManager::kNoLine) << "not usable";
  EXPECT_EQ(manager.GetLineID(2), CTapiManager::kNoLine) << "an index equal to the count";
  EXPECT_EQ(manager.FindLineIndex(kModemLine), 0);
  EXPECT_EQ(manager.FindLineIndex(kVoiceLine), -1);
  EXPECT_EQ(manager.GetLineName(kModemLine), CString(u"Modem A"));
  EXPECT_EQ(manager.GetLineName(kVoiceLine), CString());
  EXPECT_FALSE(manager.OpenLine(kVoiceLine, &channel));
  EXPECT_EQ(manager.GetStateText(CTapiManager::kStateConnected), CString(u"Connected"));
  EXPECT_EQ(manager.GetStateText(2), CString());
  EXPECT_EQ(manager.GetEventText(CTapiManager::kEventBusy), CString(u"Busy"));
  EXPECT_EQ(manager.GetEventText(0), CString());
  EXPECT_EQ(manager.GetEventText(15), CString());
}

TEST_F(TapiManagerTest, DialConnectPortToTheDriverAndRemoteHangUp) {
  EXPECT_EQ(channel.GetModemPort(false), CTapiManager::NoPort()) << "no line is opened without asking";
  EXPECT_EQ(channel.GetModemLineID(), CChannel::kNoModemLine);
  // Asking with true opens the line, yet there is no port before a call is connected.
  EXPECT_EQ(channel.GetModemPort(true), CTapiManager::NoPort()) << "open, not connected";
  EXPECT_EQ(channel.GetModemLineID(), kModemLine);
  EXPECT_EQ(manager.GetLineState(kModemLine), CTapiManager::kStateOpen);
  EXPECT_EQ(log.Count(ServerMessage(text::kMsgLineOpened, u"Modem A")), 1);

  // The dash is left out of the dial command and the message, while the dialed-number tag keeps
  // the text as written.
  DialThroughTags(u"555-1234");
  EXPECT_TRUE(modem.WaitForCommand("ATDT5551234"));
  EXPECT_EQ(log.Count(ServerMessage(text::kMsgDialing, u"5551234", u"Modem A")), 1);
  ASSERT_TRUE(AwaitState(CTapiManager::kStateConnected));
  EXPECT_EQ(TagLong(kTagLineStateCode), 7);
  EXPECT_EQ(TagText(kTagLineStateText), u"Connected");
  EXPECT_EQ(TagLong(kTagLineEventCode), 3);
  EXPECT_EQ(TagText(kTagDialedNumber), u"555-1234");
  EXPECT_EQ(log.Count(ServerMessage(text::kMsgCallInfo, u"Modem A", 9600)), 1);
  // The count matches only when the two parts touch, so this modem reported none of the negotiated
  // options.
  EXPECT_EQ(
      log.Count(ServerMessage(text::kTextPortRate, 9600) + ServerMessage(text::kTextPortSettings) + u"9600, N, 8, 1"),
      1);

  // The driver's port is the call's.
  auto* port = static_cast<serial::SerialPort*>(channel.GetModemPort(true));
  ASSERT_NE(port, CTapiManager::NoPort());
  // Writing through the handle shows that it is the modem's live connection and not just a value
  // other than NoPort.
  ASSERT_EQ(port->Write("read", 4, std::chrono::seconds(1)).error, ERROR_SUCCESS);
  EXPECT_TRUE(modem.WaitForData("read"));

  modem.RemoteHangUp();
  ASSERT_TRUE(AwaitState(CTapiManager::kStateOpen));
  EXPECT_EQ(manager.GetLineEvent(kModemLine), CTapiManager::kEventDisconnected);
  EXPECT_EQ(channel.GetModemPort(true), CTapiManager::NoPort());
  EXPECT_EQ(log.Count(ServerMessage(text::kMsgRemoteHangUp, u"Modem A")), 1);
  EXPECT_EQ(log.Count(ServerMessage(text::kMsgCallEnded, u"Modem A")), 2) << "the port closed, then the call";
  EXPECT_FALSE(ToBool(ModemTag(kTagHangUp)->GetValue()));
}

TEST_F(TapiManagerTest, FailedDialsGiveTheirEventAndMessage) {
  struct Case {
    const char* number;
    const char* result;
    DWORD event;
    std::u16string message;
  };
  // Each message fragment occurs in just one of the five texts, so a count of 1 in the shared log
  // proves that the right one was written.
  const Case kCases[] = {{"1", "BUSY", CTapiManager::kEventBusy, u"busy"},
                         {"2", "NO ANSWER", CTapiManager::kEventNoAnswer, u"does not answer"},
                         {"3", "NO DIALTONE", CTapiManager::kEventNoDialTone, u"no dial tone"},
                         {"4", "ERROR", CTapiManager::kEventBadAddress, u"cannot be dialed"},
                         {"5", "NO CARRIER", CTapiManager::kEventDisconnected, u"was disconnected"}};
  ASSERT_TRUE(manager.OpenLine(kModemLine, &channel));
  for (const Case& c : kCases) {
    modem.SetDialResult(c.number, c.result);
    // Takes one character only, which is why the numbers have a single digit.
    const std::u16string number(c.number, c.number + 1);
    ASSERT_TRUE(manager.MakeCall(kModemLine, number.c_str())) << c.result;
    ASSERT_TRUE(PumpMessagesUntil([&] { return manager.GetLineEvent(kModemLine) == c.event; })) << c.result;
    // The event comes while the drop is still under way; waiting for Open gives the next round a
    // free line.
    ASSERT_TRUE(AwaitState(CTapiManager::kStateOpen)) << c.result;
    EXPECT_EQ(log.Count(c.message), 1) << c.result;
    EXPECT_EQ(manager.GetCommHandle(kModemLine), CTapiManager::NoPort());
  }
}

TEST_F(TapiManagerTest, AnAnswerOnlyLineRefusesToDial) {
  ASSERT_TRUE(manager.OpenLine(kModemLine, &channel));
  EXPECT_FALSE(manager.SetAnswerMode(kModemLine, 3));
  EXPECT_FALSE(manager.SetAnswerMode(kVoiceLine, 0));
  ASSERT_TRUE(manager.SetAnswerMode(kModemLine, CTapiManager::kAnswerOnly));
  EXPECT_FALSE(manager.MakeCall(kModemLine, u"123"));
  EXPECT_EQ(manager.GetLineEvent(kModemLine), CTapiManager::kEventRefused);
  EXPECT_EQ(manager.GetLineState(kModemLine), CTapiManager::kStateOpen);
  const std::vector<std::string> commands = modem.Commands();
  EXPECT_EQ(std::count_if(commands.begin(), commands.end(), [](const std::string& c) { return c.starts_with("ATDT"); }),
            0);
}

TEST_F(TapiManagerTest, ADialOnlyLineReleasesAnIncomingCall) {
  // Serves to open the line; the missing port is expected without a call.
  ASSERT_EQ(channel.GetModemPort(true), CTapiManager::NoPort());
  ASSERT_EQ(Write(kTagAnswerMode, LongValue(CTapiManager::kDialOnly)), 1);
  EXPECT_EQ(TagLong(kTagAnswerMode), CTapiManager::kDialOnly);
  modem.Ring();
  // OnOffering raises Offering, releases the call because this mode does not answer, and then
  // raises Ended; the line stays Open.
  ASSERT_TRUE(PumpMessagesUntil([&] { return manager.GetLineEvent(kModemLine) == CTapiManager::kEventEnded; }));
  EXPECT_EQ(manager.GetLineState(kModemLine), CTapiManager::kStateOpen);
  EXPECT_EQ(log.Count(ServerMessage(text::kMsgIncomingCall, u"Modem A")), 1);
  const std::vector<std::string> commands = modem.Commands();
  EXPECT_EQ(std::count(commands.begin(), commands.end(), "ATA"), 0);
}

TEST_F(TapiManagerTest, AnIncomingCallIsAnsweredAndConnected) {
  ASSERT_EQ(channel.GetModemPort(true), CTapiManager::NoPort());
  modem.Ring();
  // A line starts as kDialAndAnswer, so no mode is set: the offer is answered, the line goes
  // through Answering, and the connected call state completes it.
  ASSERT_TRUE(AwaitState(CTapiManager::kStateConnected));
  EXPECT_TRUE(modem.WaitForCommand("ATA"));
  EXPECT_NE(channel.GetModemPort(true), CTapiManager::NoPort());
}

TEST_F(TapiManagerTest, LocalHangUpThroughTheChannelTag) {
  Connect();
  ASSERT_EQ(Write(kTagHangUp, BoolValue(true)), 1);
  // The drop has only been requested, and OnReply brings the line back to Open. The port is
  // withdrawn at once, so nobody goes on using it meanwhile.
  EXPECT_EQ(manager.GetLineState(kModemLine), CTapiManager::kStateDropping);
  EXPECT_EQ(manager.GetCommHandle(kModemLine), CTapiManager::NoPort());
  ASSERT_TRUE(AwaitState(CTapiManager::kStateOpen));
  EXPECT_EQ(manager.GetLineEvent(kModemLine), CTapiManager::kEventEnded);
  // The escape sequence first takes the modem from data to command mode, where it can obey ATH.
  EXPECT_TRUE(modem.WaitForCommand("+++"));
  EXPECT_TRUE(modem.WaitForCommand("ATH"));
  EXPECT_FALSE(manager.HangUp(kModemLine)) << "nothing to drop";
}

TEST_F(TapiManagerTest, ClosingDuringACallWaitsForTheDrop) {
  Connect();
  ASSERT_TRUE(manager.CloseLine(kModemLine));
  // CloseLine succeeds although the close is only pending. The channel keeps the line until
  // OnReply has released the call and closed the handle.
  EXPECT_EQ(manager.GetLineState(kModemLine), CTapiManager::kStateClosePending);
  EXPECT_EQ(channel.GetModemLineID(), kModemLine);
  ASSERT_TRUE(AwaitState(CTapiManager::kStateClosed));
  EXPECT_EQ(channel.GetModemLineID(), CChannel::kNoModemLine);
  EXPECT_EQ(manager.GetLineEvent(kModemLine), CTapiManager::kEventClosed);
  EXPECT_EQ(log.Count(ServerMessage(text::kMsgLineClosed, u"Modem A")), 1);
}

TEST_F(TapiManagerTest, AFailedLineIsReportedOnceAndClosed) {
  ASSERT_EQ(channel.GetModemPort(true), CTapiManager::NoPort());
  modem.Stop();
  ASSERT_TRUE(AwaitState(CTapiManager::kStateClosed));
  // The failure event outlasts the closing, so a client can tell a lost line from one closed on
  // request, which ends with kEventClosed.
  EXPECT_EQ(manager.GetLineEvent(kModemLine), CTapiManager::kEventLineFailed);
  EXPECT_EQ(TagLong(kTagLineEventCode), 12);
  EXPECT_EQ(channel.GetModemLineID(), CChannel::kNoModemLine);
  EXPECT_EQ(log.Count(ServerMessage(text::kMsgLineFailure, u"Modem A")), 1);
  EXPECT_EQ(log.Count(ServerMessage(text::kMsgLineClosed, u"Modem A")), 0) << "the failure was reported instead";
}

TEST_F(TapiManagerTest, ReinitialisationRebuildsTheLinesAndReleasesTheChannels) {
  ASSERT_EQ(channel.GetModemPort(true), CTapiManager::NoPort());
  tapi::SetModemLines({modem.Line(u"Modem B", 701)});
  ASSERT_TRUE(PumpMessagesUntil([&] { return manager.GetLineID(0) == 701; }));
  EXPECT_EQ(manager.GetLineCount(), 1u);
  EXPECT_EQ(channel.GetModemLineID(), CChannel::kNoModemLine);
  EXPECT_EQ(log.Count(ServerMessage(text::kMsgReinitialize)), 1);
}

TEST_F(TapiManagerTest, DeviceConfigurationRoundTripsAndBadOnesAreRefused) {
  CModemConfig config;
  ASSERT_TRUE(manager.GetDevConfig(kModemLine, config));
  EXPECT_EQ(config.GetLineID(), kModemLine);
  EXPECT_TRUE(manager.SetDevConfig(config));
  EXPECT_FALSE(manager.GetDevConfig(kVoiceLine, config));

  std::vector<BYTE> bytes(config.GetVarString(), config.GetVarString() + config.GetSize());
  // Byte 20 is the low byte of the sixth DWORD, since 5 * 4 = 20. The offset becomes at least 255,
  // and StringPartOf gives nothing for it.
  bytes[20] = 0xFF;  // the string offset points past the end
  CModemConfig bad;
  bad.SetConfig(kModemLine, static_cast<DWORD>(bytes.size()), bytes.data());
  EXPECT_FALSE(manager.SetDevConfig(bad));
  EXPECT_EQ(log.Count(ServerMessage(text::kMsgDevConfigRefused, u"Modem A")), 1);

  // An empty optional stands for the user cancelling. ConfigDialog throws then, but only after it
  // has read the line's configuration into the empty object.
  tapi::SetConfigDialogAnswerer([](DWORD, const std::vector<BYTE>&) { return std::optional<std::vector<BYTE>>(); });
  CModemConfig other;
  EXPECT_THROW(manager.ConfigDialog(nullptr, kModemLine, other), CTapiError) << "cancelled";
  EXPECT_EQ(other.GetLineID(), kModemLine) << "read first: it belonged to no line";
  // Without an answerer the dialog succeeds, and its result must be acceptable to SetDevConfig.
  tapi::SetConfigDialogAnswerer({});
  manager.ConfigDialog(nullptr, kModemLine, other);
  EXPECT_TRUE(manager.SetDevConfig(other));
}

TEST_F(TapiManagerTest, ANumberTooLongToDialIsNotDialled) {
  ASSERT_TRUE(manager.OpenLine(kModemLine, &channel));
  // The dialable form counts its terminating null: 255 digits take 512 bytes.
  for (const std::size_t digits : {std::size_t{255}, std::size_t{600}}) {
    EXPECT_FALSE(manager.MakeCall(kModemLine, std::u16string(digits, u'1').c_str())) << digits;
    EXPECT_EQ(manager.GetLineState(kModemLine), CTapiManager::kStateOpen);
  }
  // The longest number that goes through: 254 digits and the null take 510 bytes, and the modem
  // receives the digits in one command.
  EXPECT_TRUE(manager.MakeCall(kModemLine, std::u16string(254, u'2').c_str()));
  EXPECT_TRUE(modem.WaitForCommand("ATDT" + std::string(254, '2')));
}

}  // namespace
}  // namespace nx::model::records_test
