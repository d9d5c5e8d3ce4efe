// The line functions against a scripted modem on a pseudo-terminal pair.
#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <vector>

#include "platform/tapi/app_queue.h"
#include "platform/tapi/comm_config.h"
#include "platform/tapi/device_config.h"
#include "platform/tapi/tapi.h"
#include "platform/tapi/tests/scripted_modem.h"
#include "tests/support/pump_until.h"

namespace nx::tapi {
namespace {

using nx::sync::testing::PumpMessagesUntil;
using testing::ScriptedModem;

// Global because LINECALLBACK is a plain function pointer and can capture nothing. The callback
// runs on the initialising thread while the tests pump its queue, so no lock guards the vector.
std::vector<LineMessage> g_messages;

void RecordMessage(DWORD device, DWORD message, DWORD_PTR instance, DWORD_PTR p1, DWORD_PTR p2, DWORD_PTR p3) {
  g_messages.push_back({device, message, instance, p1, p2, p3});
}

constexpr DWORD_PTR kInstance = 0x5150;

// Gives each test a scripted modem and an initialised application with two devices: 0 carries data
// calls, 1 does not. The lines go in before lineInitialize, which would otherwise read the
// registry. Messages pile up in g_messages during a test, and the Await helpers search that list
// while pumping, so a state that arrived before the wait began is found too.
class LineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_messages.clear();
    std::string why;
    if (!modem_.Start(why)) GTEST_SKIP() << "no pseudo-terminal pair: " << why;
    ModemLine voiceOnly = modem_.Line(u"Voice line", 900);
    voiceOnly.dataModem = false;
    SetModemLines({modem_.Line(u"Test modem", 700), voiceOnly});
    ASSERT_EQ(lineInitialize(&app_, nullptr, RecordMessage, nullptr, &devices_), 0);
  }
  void TearDown() override {
    // A skipped SetUp still leads here, with app_ still 0.
    if (app_ != 0) lineShutdown(app_);
    SetModemLines({});
  }

  void OpenLine() {
    ASSERT_EQ(lineOpenW(app_, 0, &line_, kTapiVersion14, 0, kInstance, LINECALLPRIVILEGE_OWNER, LINEMEDIAMODE_DATAMODEM,
                        nullptr),
              0);
  }
  // Waits for the call state and gives the message.
  std::optional<LineMessage> AwaitCallState(DWORD state) {
    std::optional<LineMessage> found;
    PumpMessagesUntil([&] {
      for (const LineMessage& m : g_messages) {
        if (m.message == LINE_CALLSTATE && m.param1 == state) found = m;
      }
      return found.has_value();
    });
    return found;
  }
  bool AwaitReply(LONG request, LONG result = 0) {
    return PumpMessagesUntil([&] {
      for (const LineMessage& m : g_messages) {
        // The first reply with this ID decides; if its result differs, the condition stays false
        // however long the pump runs. The casts bring 32-bit error codes back to their negative
        // values.
        if (m.message == LINE_REPLY && static_cast<LONG>(m.param1) == request)
          return static_cast<LONG>(m.param2) == result;
      }
      return false;
    });
  }

  ScriptedModem modem_;
  HLINEAPP app_ = 0;
  DWORD devices_ = 0;
  HLINE line_ = 0;
};

TEST_F(LineTest, DevicesShowNameIdAndWhetherTheyCarryDataModemCalls) {
  ASSERT_EQ(devices_, 2u);
  DWORD version = 0;
  LINEEXTENSIONID extension;
  // Asks for 1.3 alone, a range that excludes the one version spoken.
  EXPECT_EQ(lineNegotiateAPIVersion(app_, 0, 0x10003, 0x10003, &version, &extension), LINEERR_INCOMPATIBLEAPIVERSION);
  ASSERT_EQ(lineNegotiateAPIVersion(app_, 0, kTapiVersion14, kTapiVersion14, &version, &extension), 0);
  EXPECT_EQ(version, kTapiVersion14);
  EXPECT_EQ(lineNegotiateAPIVersion(app_, 2, kTapiVersion14, kTapiVersion14, &version, &extension),
            LINEERR_BADDEVICEID);

  // Room for the fixed part alone, 12 DWORDs or 48 bytes. The name takes 11 UTF-16 units with its
  // null, 22 bytes, so 70 are needed; the call still succeeds and reports that.
  alignas(LINEDEVCAPS) BYTE small[sizeof(LINEDEVCAPS)] = {};
  auto* caps = reinterpret_cast<LINEDEVCAPS*>(small);
  caps->dwTotalSize = sizeof small;
  ASSERT_EQ(lineGetDevCapsW(app_, 0, kTapiVersion14, 0, caps), 0);
  EXPECT_EQ(caps->dwNeededSize, sizeof(LINEDEVCAPS) + sizeof(u"Test modem"));
  EXPECT_EQ(caps->dwLineNameSize, 0u) << "the name did not fit";

  alignas(LINEDEVCAPS) BYTE big[240] = {};
  caps = reinterpret_cast<LINEDEVCAPS*>(big);
  caps->dwTotalSize = sizeof big;
  ASSERT_EQ(lineGetDevCapsW(app_, 0, kTapiVersion14, 0, caps), 0);
  EXPECT_EQ(caps->dwPermanentLineID, 700u);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(big + caps->dwLineNameOffset)), u"Test modem");
  EXPECT_EQ(caps->dwMediaModes & LINEMEDIAMODE_DATAMODEM, LINEMEDIAMODE_DATAMODEM);
  ASSERT_EQ(lineGetDevCapsW(app_, 1, kTapiVersion14, 0, caps), 0);
  EXPECT_EQ(caps->dwMediaModes & LINEMEDIAMODE_DATAMODEM, 0u);
  HLINE voice = 0;
  EXPECT_EQ(lineOpenW(app_, 1, &voice, kTapiVersion14, 0, 0, LINECALLPRIVILEGE_OWNER, LINEMEDIAMODE_DATAMODEM, nullptr),
            LINEERR_INVALPARAM);
}

TEST_F(LineTest, DialConnectHandOverDataAndRemoteHangUp) {
  OpenLine();
  HCALL call = 0;
  // The punctuation and the space are stripped before dialling, so the modem sees ATDT5551234.
  const LONG request = lineMakeCallW(line_, &call, u"(555) 12-34", 0, nullptr);
  ASSERT_GT(request, 0);
  ASSERT_TRUE(AwaitReply(request));
  EXPECT_TRUE(modem_.WaitForCommand("ATDT5551234"));
  ASSERT_TRUE(AwaitCallState(LINECALLSTATE_DIALING));
  const auto connected = AwaitCallState(LINECALLSTATE_CONNECTED);
  ASSERT_TRUE(connected);
  EXPECT_EQ(connected->device, call);
  EXPECT_EQ(connected->instance, kInstance);

  alignas(VARSTRING) BYTE id[280] = {};
  auto* var = reinterpret_cast<VARSTRING*>(id);
  var->dwTotalSize = sizeof id;
  ASSERT_EQ(lineGetIDW(line_, 0, call, LINECALLSELECT_CALL, var, u"comm/datamodem"), 0);
  HANDLE handle = nullptr;
  // The handle comes first in the data and the port's name follows. memcpy reads it without
  // assuming that the offset is aligned for a pointer.
  std::memcpy(&handle, id + var->dwStringOffset, sizeof handle);
  auto* port = static_cast<serial::SerialPort*>(handle);
  ASSERT_NE(port, nullptr);

  // The holder of the handle talks to the far end.
  ASSERT_EQ(port->Write("ping", 4, std::chrono::seconds(1)).error, ERROR_SUCCESS);
  EXPECT_TRUE(modem_.WaitForData("ping"));
  modem_.SendData("pong");
  char reply[4] = {};
  ASSERT_EQ(port->Read(reply, sizeof reply, std::chrono::seconds(2)).bytes, 4u);
  EXPECT_EQ(std::string(reply, 4), "pong");

  alignas(LINECALLINFO) BYTE infoBytes[296] = {};
  auto* info = reinterpret_cast<LINECALLINFO*>(infoBytes);
  info->dwTotalSize = sizeof infoBytes;
  ASSERT_EQ(lineGetCallInfoW(call, info), 0);
  EXPECT_EQ(info->dwRate, 9600u);
  DWORD size = 0;
  // The null buffer makes this call fail, but it stores the size that the second call needs.
  EXPECT_FALSE(GetCommConfig(handle, nullptr, &size));
  std::vector<BYTE> config(size);
  ASSERT_TRUE(GetCommConfig(handle, reinterpret_cast<COMMCONFIG*>(config.data()), &size));
  const auto* head = reinterpret_cast<const COMMCONFIG*>(config.data());
  EXPECT_EQ(head->dwProviderSubType, PST_MODEM);
  EXPECT_GT(head->dwProviderSize, 47u);
  MODEMSETTINGS modem;
  std::memcpy(&modem, config.data() + head->dwProviderOffset, sizeof modem);
  EXPECT_EQ(modem.dwNegotiatedDCERate, 9600u);

  modem_.RemoteHangUp();
  const auto disconnected = AwaitCallState(LINECALLSTATE_DISCONNECTED);
  ASSERT_TRUE(disconnected);
  EXPECT_EQ(disconnected->param2, LINEDISCONNECTMODE_NORMAL);
  // With the call disconnected no port handle is given out any more, yet the one obtained earlier
  // must still be closed by its holder.
  EXPECT_EQ(lineGetIDW(line_, 0, call, LINECALLSELECT_CALL, var, u"comm/datamodem"), LINEERR_INVALCALLSTATE);
  EXPECT_TRUE(CloseCommHandle(handle));

  // A remote hang-up leaves the call in DISCONNECTED; dropping it is still accepted and brings it
  // to IDLE.
  const LONG drop = lineDrop(call, nullptr, 0);
  ASSERT_GT(drop, 0);
  ASSERT_TRUE(AwaitReply(drop));
  ASSERT_TRUE(AwaitCallState(LINECALLSTATE_IDLE));
  EXPECT_EQ(lineDeallocateCall(call), 0);
  EXPECT_EQ(lineDeallocateCall(call), LINEERR_INVALCALLHANDLE);
}

TEST_F(LineTest, FailedDialsEndWithTheirDisconnectMode) {
  // One failed dial: the number, the result line the modem gives for it, and the mode the
  // application must see. For number 2, NO ANSWER is parsed as NoAnswer and has to arrive as 0x40
  // in param2.
  struct Case {
    const char* number;
    const char* result;
    DWORD mode;
  };
  const Case kCases[] = {{"1", "BUSY", LINEDISCONNECTMODE_BUSY},
                         {"2", "NO ANSWER", LINEDISCONNECTMODE_NOANSWER},
                         {"3", "NO DIALTONE", LINEDISCONNECTMODE_NODIALTONE},
                         {"4", "ERROR", LINEDISCONNECTMODE_BADADDRESS},
                         {"5", "NO CARRIER", LINEDISCONNECTMODE_NORMAL}};
  OpenLine();
  for (const Case& c : kCases) {
    // Without this, the DISCONNECTED message of the previous round would satisfy the wait at once.
    g_messages.clear();
    modem_.SetDialResult(c.number, c.result);
    HCALL call = 0;
    // Widens just the first character, so the numbers in the table must be single digits.
    const std::u16string number(c.number, c.number + 1);
    ASSERT_GT(lineMakeCallW(line_, &call, number.c_str(), 0, nullptr), 0) << c.result;
    const auto disconnected = AwaitCallState(LINECALLSTATE_DISCONNECTED);
    ASSERT_TRUE(disconnected) << c.result;
    EXPECT_EQ(disconnected->param2, c.mode) << c.result;
    EXPECT_EQ(lineDeallocateCall(call), 0) << c.result;
  }
}

TEST_F(LineTest, IncomingCallIsOfferedAndAnswered) {
  OpenLine();
  modem_.Ring();
  const auto offered = AwaitCallState(LINECALLSTATE_OFFERING);
  ASSERT_TRUE(offered);
  EXPECT_EQ(offered->param3, LINECALLPRIVILEGE_OWNER);
  // No function returned this handle; an incoming call becomes known to the application through
  // the message alone.
  const HCALL call = static_cast<HCALL>(offered->device);
  const LONG request = lineAnswer(call, nullptr, 0);
  ASSERT_GT(request, 0);
  EXPECT_TRUE(modem_.WaitForCommand("ATA"));
  ASSERT_TRUE(AwaitReply(request));
  ASSERT_TRUE(AwaitCallState(LINECALLSTATE_CONNECTED));
  EXPECT_TRUE(modem_.Connected());
}

TEST_F(LineTest, LocalDropEscapesToCommandsAndHangsUp) {
  OpenLine();
  HCALL call = 0;
  ASSERT_GT(lineMakeCallW(line_, &call, u"42", 0, nullptr), 0);
  ASSERT_TRUE(AwaitCallState(LINECALLSTATE_CONNECTED));
  // The refusal must leave the call intact, because the drop below uses the same handle.
  EXPECT_EQ(lineDeallocateCall(call), LINEERR_INVALCALLSTATE) << "a connected call is dropped first";
  const LONG drop = lineDrop(call, nullptr, 0);
  ASSERT_GT(drop, 0);
  ASSERT_TRUE(AwaitReply(drop));
  ASSERT_TRUE(AwaitCallState(LINECALLSTATE_IDLE));
  // While connected, the modem takes bytes as data, so the escape has to come before ATH can be
  // understood as a command.
  EXPECT_TRUE(modem_.WaitForCommand("+++"));
  EXPECT_TRUE(modem_.WaitForCommand("ATH"));
  EXPECT_FALSE(modem_.Carrier());
  EXPECT_EQ(lineDeallocateCall(call), 0);
}

TEST_F(LineTest, DeviceConfigurationIsReadWrittenAndEditedInTheDialog) {
  alignas(VARSTRING) BYTE small[sizeof(VARSTRING)] = {};
  auto* var = reinterpret_cast<VARSTRING*>(small);
  var->dwTotalSize = sizeof small;
  ASSERT_EQ(lineGetDevConfigW(0, var, u"comm/datamodem"), 0);
  ASSERT_EQ(var->dwNeededSize, sizeof(VARSTRING) + kDeviceConfigSize);
  EXPECT_EQ(lineGetDevConfigW(0, var, u"comm"), LINEERR_INVALDEVICECLASS);

  ModemDeviceConfig config;
  config.port.baudRate = 38400;
  const std::vector<BYTE> bytes = EncodeDeviceConfig(config);
  ASSERT_EQ(lineSetDevConfigW(0, bytes.data(), static_cast<DWORD>(bytes.size()), u"comm/datamodem"), 0);
  // Three bytes are too few for a configuration. The read below also shows that the refused call
  // left the stored one unchanged.
  EXPECT_EQ(lineSetDevConfigW(0, bytes.data(), 3, u"comm/datamodem"), LINEERR_INVALPARAM);

  // The needed size is taken from the small buffer before var moves to the new one.
  std::vector<BYTE> read(var->dwNeededSize);
  var = reinterpret_cast<VARSTRING*>(read.data());
  var->dwTotalSize = static_cast<DWORD>(read.size());
  ASSERT_EQ(lineGetDevConfigW(0, var, u"comm/datamodem"), 0);
  EXPECT_EQ(std::vector<BYTE>(read.begin() + var->dwStringOffset, read.end()), bytes);

  ModemDeviceConfig edited = config;
  edited.dialTimeoutSeconds = 9;
  // The lambda refers to locals of this test, so it must not stay installed after the test
  // returns; the earlier answerer is kept to be put back.
  const ConfigDialogAnswerer previous =
      SetConfigDialogAnswerer([&](DWORD deviceID, const std::vector<BYTE>& in) -> std::optional<std::vector<BYTE>> {
        EXPECT_EQ(deviceID, 0u);
        EXPECT_EQ(in, bytes);
        return EncodeDeviceConfig(edited);
      });
  ASSERT_EQ(lineConfigDialogEditW(0, nullptr, u"comm/datamodem", bytes.data(), static_cast<DWORD>(bytes.size()), var),
            0);
  EXPECT_EQ(std::vector<BYTE>(read.begin() + var->dwStringOffset, read.end()), EncodeDeviceConfig(edited));
  SetConfigDialogAnswerer([](DWORD, const std::vector<BYTE>&) { return std::optional<std::vector<BYTE>>(); });
  EXPECT_EQ(lineConfigDialogEditW(0, nullptr, u"comm/datamodem", bytes.data(), static_cast<DWORD>(bytes.size()), var),
            LINEERR_OPERATIONFAILED)
      << "cancelled";
  SetConfigDialogAnswerer(previous);
}

TEST_F(LineTest, AFailingPortClosesTheLineAndNewLinesAskForReinitialisation) {
  OpenLine();
  modem_.Stop();
  ASSERT_TRUE(PumpMessagesUntil([] {
    for (const LineMessage& m : g_messages) {
      if (m.message == LINE_CLOSE && m.instance == kInstance) return true;
    }
    return false;
  }));
  // The failed line closes, but the application stays initialised and so still gets the request to
  // reinitialise.
  SetModemLines({});
  ASSERT_TRUE(PumpMessagesUntil([] {
    for (const LineMessage& m : g_messages) {
      if (m.message == LINE_LINEDEVSTATE && m.param1 == LINEDEVSTATE_REINIT) return true;
    }
    return false;
  }));
  // After LINE_CLOSE the handle still exists until the application closes it; only the second
  // close finds nothing.
  EXPECT_EQ(lineClose(line_), 0);
  EXPECT_EQ(lineClose(line_), LINEERR_INVALLINEHANDLE);
}

TEST_F(LineTest, OpeningAndClosingInEveryPhaseOfACallStaysBounded) {
  modem_.SetDialResult("9", "");  // dials on and on
  for (int round = 0; round < 60; ++round) {
    // Succeeds only if the previous round released the device; otherwise AddLine would answer
    // LINEERR_ALLOCATED.
    OpenLine();
    HCALL call = 0;
    // Rounds go through three phases by remainder: 0 closes an idle line, 1 closes after a dial
    // request, 2 closes after a drop request, 20 rounds each. Replies are not awaited, so the
    // close can meet work in progress.
    if (round % 3 != 0) {
      ASSERT_GT(lineMakeCallW(line_, &call, u"9", 0, nullptr), 0) << round;
    }
    if (round % 3 == 2) {
      ASSERT_GT(lineDrop(call, nullptr, 0), 0) << round;
    }
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(lineClose(line_), 0) << round;
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3)) << round;
  }
}

}  // namespace
}  // namespace nx::tapi
