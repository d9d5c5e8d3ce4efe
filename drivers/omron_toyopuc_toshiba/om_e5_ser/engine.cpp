/*
 * Runs one E5 request at a time, from the tag record to its value or failure. Serve notes the
 * unit, device state and model, and SetNextFrame then picks the frame: a set-up step while the
 * device is not ready, otherwise the tag's own command. OnFrame screens each answer and passes it
 * to OnSetupAnswer, which asks SetNextFrame for the following frame, or to OnRequestAnswer, which
 * ends the request. The steps share the held record, m_frame and the device's E5DeviceState. The
 * record must be dealt with before End is called, as nothing here touches it afterwards.
 */
#include "drivers/omron_toyopuc_toshiba/om_e5_ser/engine.h"

#include <algorithm>

#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/kit/blocks/request_outcome.h"
#include "drivers/omron_toyopuc_toshiba/om_e5_ser/strings.h"
#include "drivers/omron_toyopuc_toshiba/om_e5_ser/tag_fields.h"
#include "drivers/protocols/omron/e5_frames.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::omron::e5ser {
namespace {

constexpr kit::SerialMasterRules kRules{};
constexpr int kWarning = 1;
constexpr int kError = 2;
constexpr std::size_t kValueCharacters = 4;
// In a frame that starts "@05RX" the command letters sit at positions 3 and 4.
constexpr std::size_t kHeaderAt = 3;  // after "@" and the unit

std::span<const std::uint8_t> BytesOf(const std::string& frame) {
  return {reinterpret_cast<const std::uint8_t*>(frame.data()), frame.size()};
}

// The setup bits of parameters 15-20 and the status bits of the parameters read with "RX".
int SetupBitOf(int parameter) { return parameter - e5::kFirstSetupBit + 2; }
// Gives -1 for a parameter that is no status bit. StoreValue relies on this to go on and read the
// answer as a number.
int StatusBitOf(int parameter) {
  switch (parameter) {
    case e5::kAutoTune:
      return 2;
    case 21:
      return 1;  // REMOTE
    case 22:
      return 0;  // RAM-MD
    case 23:
      return 3;  // AL-1-OUT
    case 24:
      return 4;  // AL-2-OUT
    case 25:
      return 5;  // SP-S-IN
    case 26:
      return 8;  // BURNOUT
    case e5::kBackup:
      return 6;
    case e5::kOutputModeShift:
      return 15;
    default:
      return -1;
  }
}

}  // namespace

// The receiver is a member made after the base: the base keeps only a reference to it.
CE5Channel::CE5Channel(kit::ChannelSlot slot) : SerialChannel(std::move(slot), m_receiver, kRules) {}

// ---- the request cycle ----

kit::SerialClient::Taken CE5Channel::Serve(CScanTag& record) {
  CDevice& device = *record.device;
  // The record is held first because SetNextFrame and the methods below it reach the tag through
  // Record().
  Hold(record);
  m_unit = static_cast<unsigned>(std::max(0, device.GetIntId()));
  // The state is indexed by the driver number, not by the unit sent on the line. The clamp to 0-99
  // keeps the index inside m_devices.
  m_device = static_cast<std::size_t>(std::clamp(device.GetDriverNum(), 0, static_cast<int>(kDevices) - 1));
  m_model = FieldsOf(record).model;
  return SetNextFrame(true) ? Taken::Started : Taken::ServedLocally;
}

// Called once by Serve and again after each set-up answer, so one request can send up to three
// frames: "MA", "RU" and its own. The device's state alone decides which is next. False means that
// the request has already been ended here or in SetFrame.
bool CE5Channel::SetNextFrame(bool first) {
  E5DeviceState& state = Device();
  if (!state.ready) {
    m_inSetup = true;
    // The receiver is told how many data characters to expect before the frame goes out: none for
    // "MA", the length belonging to 'U' for "RU".
    m_receiver.Expect((state.setup & kMaAnswered) == 0 ? 0 : E5ReadCharacters('U'));
    return SetFrame((state.setup & kMaAnswered) == 0 ? E5SetupFrame(m_unit) : E5SettingsFrame(m_unit), first);
  }
  m_inSetup = false;
  CScanTag* const record = Record();
  // Only a read is answered here. The value is in hand because this point is reached only with
  // state.ready set, which needs the "RU" answer.
  if (!record->flags.writeRequest && FieldsOf(*record).parameter == e5::kInitialStatus) {
    // Known from the set-up: no request of its own.
    record->value.SetDouble(state.initialStatus);
    FwTagUpdate(record, true, nullptr, nullptr);
    End();
    return false;
  }
  std::string frame = RequestFrame();
  if (frame.empty()) {
    // A value no form holds is not sent.
    FailRequest();
    return false;
  }
  // The second command letter gives the length of a read's data, for example 'X' for "RX". It has
  // to be taken before the next line moves the frame away.
  m_receiver.Expect(record->flags.writeRequest ? 0 : E5ReadCharacters(static_cast<char>(frame[kHeaderAt + 1])));
  return SetFrame(std::move(frame), first);
}

// A frame that does not fit fails the request (Begin does so for the first).
bool CE5Channel::SetFrame(std::string frame, bool first) {
  // The frame is kept as a member because OnFrame compares the answer's header with the command in
  // it.
  m_frame = std::move(frame);
  if (first) {
    if (Begin(BytesOf(m_frame)) != Taken::Started) return false;
  } else if (!Master().SetFrame(BytesOf(m_frame))) {
    FailRequest();
    return false;
  }
  m_receiver.Listen();
  return true;
}

// Reads need only the parameter number. For a write the parameter decides the form: the three
// switches carry no data and pass the Boolean on, the times and the fuzzy intensity go as whole
// numbers, and the rest as reals.
std::string CE5Channel::RequestFrame() {
  CScanTag& record = *Record();
  const E5TagFields& f = FieldsOf(record);
  if (!record.flags.writeRequest) return E5ReadFrame(m_unit, f.parameter);
  const CVariantValue& value = record.writeValue;
  std::optional<std::string> data;
  switch (f.parameter) {
    case e5::kAutoTune:
    case e5::kBackup:
    case e5::kOutputModeShift:
      return E5WriteFrame(m_unit, f.parameter, "", value.GetBool());
    case e5::kResetTime:
    case e5::kRateTime:
    case e5::kFuzzyIntensity:
      data = EncodeE5Integer(value.GetLong());
      break;
    default:
      // With followsDecimalPoint at 0 the value is always in tenths; otherwise it is in tenths
      // only if the "RU" answer reported a decimal point. StoreValue applies the same test, so
      // reads and writes keep one scale.
      data = EncodeE5Real(value.GetDouble(), Device().OneDecimal(f.followsDecimalPoint != 0));
      break;
  }
  return data ? E5WriteFrame(m_unit, f.parameter, *data) : std::string();
}

void CE5Channel::OnTimedOut(kit::SerialMaster&) { FailAsTimedOut(); }

// Also used for an undefined command during the set-up, so both cases make the next request begin
// with "MA" again.
void CE5Channel::FailAsTimedOut() {
  Device().ClearSetup();
  FailRequest();
}

void CE5Channel::FailRequest() {
  kit::FailRequest(Record());
  End();
}

// ---- the receive path ----

kit::SerialClient::Verdict CE5Channel::OnFrame(kit::SerialMaster&, std::size_t) {
  if (Record() == nullptr) return Verdict::Foreign;
  const std::string_view header = m_receiver.Answer().Header();
  const std::string_view asked = std::string_view(m_frame).substr(kHeaderAt, 2);
  // Another unit's or command's answer, or one spoilt on the line: the request times out.
  if (m_receiver.Answer().UnitNumber() != static_cast<int>(m_unit % 100) || !m_receiver.Answer().FcsMatches() ||
      !m_receiver.Answer().TailMatches() || (header != asked && !m_receiver.Answer().UndefinedCommand())) {
    // The receiver listens again, so a matching answer can still be taken for this request.
    m_receiver.Listen();
    return Verdict::Foreign;
  }
  // Tested before the end code is looked at, since such an answer does not carry the header that
  // was asked for. Outside the set-up the device stays ready, as only this one command was
  // refused.
  if (m_receiver.Answer().UndefinedCommand()) {
    if (m_inSetup) {
      FailAsTimedOut();
    } else if (Record()->flags.writeRequest) {
      FwCompleteWrite(Record(), false, false, kOwnWriteHandles, false);
      End();
    } else {
      FwTagInvalidate(Record(), nullptr, nullptr);
      End();
    }
    return Verdict::Done;
  }
  const std::string_view code = m_receiver.Answer().EndCode();
  LogEndCode(code);
  return m_inSetup ? OnSetupAnswer(header, code) : OnRequestAnswer(header, code);
}

// An "MA" answer counts with any end code, while "RU" needs "00" and data that can be decoded. A
// failed "RU" drops the whole set-up, the "MA" mark included.
kit::SerialClient::Verdict CE5Channel::OnSetupAnswer(std::string_view header, std::string_view code) {
  E5DeviceState& state = Device();
  if (header == "MA") {
    state.setup |= kMaAnswered;
  } else if (code != "00" || !state.DecodeSettings(m_receiver.Answer().Data(), m_model)) {
    FwTagInvalidate(Record(), nullptr, nullptr);
    state.ClearSetup();
    End();
    return Verdict::Done;
  }
  // Both marks are needed. After "MA" the masked value is 0x100, not 0x101, so SetNextFrame sends
  // "RU" next; once bit 0 is set too, it goes on to the tag's own request.
  state.ready = (state.setup & (kMaAnswered | kRuAnswered)) == (kMaAnswered | kRuAnswered);
  SetNextFrame(false);
  return Verdict::Done;
}

kit::SerialClient::Verdict CE5Channel::OnRequestAnswer(std::string_view header, std::string_view code) {
  CScanTag* const record = Record();
  if (record->flags.writeRequest) {
    const bool done = code == "00";
    // A successful "OM" or "OS" write is remembered in bit 15, the bit StatusBitOf names for the
    // output mode shift. A refused write leaves it as it was.
    if (done && header == "OM") Device().status |= kOutputModeShiftOn;
    if (done && header == "OS") Device().status &= ~kOutputModeShiftOn;
    FwCompleteWrite(record, done, false, kOwnWriteHandles, false);
    End();
    return Verdict::Done;
  }
  // StoreValue runs only for end code "00". When it returns false the tag has not been updated, so
  // it is invalidated here.
  if (code != "00" || !StoreValue(header)) FwTagInvalidate(record, nullptr, nullptr);
  End();
  return Verdict::Done;
}

// The value of the parameter read from the answer and the device's cache; false when the
// answer holds no such value.
bool CE5Channel::StoreValue(std::string_view header) {
  CScanTag& record = *Record();
  E5DeviceState& state = Device();
  const E5TagFields& f = FieldsOf(record);
  const std::string_view data = m_receiver.Answer().Data();
  // The cache is refreshed from this answer first, so that the modes and bits picked out below are
  // current.
  if (header == "RU" && !state.DecodeSettings(data, m_model)) return false;
  if (header == "RX" && !state.DecodeStatus(data)) return false;
  // Turns four characters into a real: a decoded 235 becomes 23.5 in tenths and stays 235
  // otherwise.
  const auto real = [&](std::string_view four) -> std::optional<double> {
    const auto number = DecodeE5Number(four);
    if (!number) return std::nullopt;
    return state.OneDecimal(f.followsDecimalPoint != 0) ? *number * 0.1 : *number;
  };
  std::optional<double> value;
  switch (f.parameter) {
    case e5::kResetTime:
    case e5::kRateTime:
    case e5::kFuzzyIntensity:
      if (const auto number = DecodeE5Number(data.substr(0, kValueCharacters))) value = *number;
      break;
    case e5::kSpLimitHigh:
      // The upper limit is the second group of four characters. The lower limit falls to the
      // default case, which takes the first group.
      value = real(data.substr(kValueCharacters, kValueCharacters));
      break;
    case e5::kInputType:
      value = state.inputType;
      break;
    case e5::kAlarm1Mode:
      value = state.alarm1Mode;
      break;
    case e5::kAlarm2Mode:
      value = state.alarm2Mode;
      break;
    case e5::kProcessValue:
      StoreProcessValue();
      // True even when the value was bad: StoreProcessValue has already set the tag's state, and
      // false would make the caller invalidate it again.
      return true;
    default:
      if (f.parameter >= e5::kFirstSetupBit && f.parameter <= e5::kLastSetupBit) {
        record.value.SetBool(state.SetupBit(SetupBitOf(f.parameter)) ? TRUE : FALSE);
        FwTagUpdate(&record, true, nullptr, nullptr);
        return true;
      }
      if (const int bit = StatusBitOf(f.parameter); bit >= 0) {
        record.value.SetBool(state.StatusBit(bit) ? TRUE : FALSE);
        FwTagUpdate(&record, true, nullptr, nullptr);
        return true;
      }
      value = real(data.substr(0, kValueCharacters));
      break;
  }
  if (!value) return false;
  record.value.SetDouble(*value);
  FwTagUpdate(&record, true, nullptr, nullptr);
  return true;
}

// Checks go from worst to best: device errors, then range, then the number itself. The status bits
// come from the "RX" answer that StoreValue has just decoded.
void CE5Channel::StoreProcessValue() {
  CScanTag* const record = Record();
  E5DeviceState& state = Device();
  const struct {
    std::uint32_t bit;
    UINT text;
  } failures[] = {{kRamError, strings::kRamError},
                  {kConverterError, strings::kConverterError},
                  {kSensorError, strings::kSensorError}};
  bool failed = false;
  // The loop does not stop at the first hit, so two errors in one answer give two log lines.
  for (const auto& failure : failures) {
    if ((state.status & failure.bit) == 0) continue;
    Log(failure.text, kError);
    failed = true;
  }
  if (failed) {
    FwDeactivateTag(record);
    return;
  }
  if ((state.status & (kUnderflow | kOverflow)) != 0) {
    FwTagInvalidate(record, nullptr, nullptr);
    // The mark has to outlive DecodeStatus, which runs before this on each "RX" answer; otherwise
    // a lasting overflow would be logged at every read.
    if ((state.status & kRangeLogged) == 0) {
      if ((state.status & kUnderflow) != 0) Log(strings::kUnderflow, kWarning);
      if ((state.status & kOverflow) != 0) Log(strings::kOverflow, kWarning);
      state.status |= kRangeLogged;
    }
    return;
  }
  const auto number = DecodeE5Number(m_receiver.Answer().Data().substr(0, kValueCharacters));
  if (!number) {
    FwTagInvalidate(record, nullptr, nullptr);
    return;
  }
  state.status &= ~kRangeLogged;
  record->value.SetDouble(state.OneDecimal(FieldsOf(*record).followsDecimalPoint != 0) ? *number * 0.1 : *number);
  FwTagUpdate(record, true, nullptr, nullptr);
}

// An error end code is logged once per tag until its next success; "00" clears the mark.
void CE5Channel::LogEndCode(std::string_view code) {
  E5TagFields& f = FieldsOf(*Record());
  if (code == "00") {
    f.errorLogged = 0;
    return;
  }
  if (f.errorLogged != 0) return;
  // Set before the text is chosen, so a code without a text also counts as logged.
  f.errorLogged = 1;
  UINT text = 0;
  if (code == "0D") {
    text = strings::kLocalMode;
  } else if (code.size() == 2 && code[0] == '1' && code[1] >= '0' && code[1] <= '5') {
    // The second digit is the offset into consecutive string IDs: "12" gives
    // kFirstCommunicationsError + 2.
    text = strings::kFirstCommunicationsError + static_cast<UINT>(code[1] - '0');
  }
  if (text != 0) Log(text, kWarning);
}

// Needs a held record, so it must be called before End. The line reads "message - device.address",
// with an empty address when the record has no tag.
void CE5Channel::Log(UINT text, int eventType) const {
  CString message;
  message.LoadString(text);
  CString device;
  Record()->GetDeviceName(device);
  const WCHAR* address = Record()->tag != nullptr ? Record()->tag->GetAddress() : u"";
  CString line;
  line.Format(u"%s - %s.%s", static_cast<const WCHAR*>(message), static_cast<const WCHAR*>(device), address);
  FwLogText(line, eventType);
}

}  // namespace nx::omron::e5ser
