// CChannel: the internal tags (modem, phone book, statistics and settings groups), their
// creation and the checks of a client's write to them.
#include <algorithm>
#include <iterator>

#include "common/contract/channel.h"
#include "common/contract/driver_info.h"
#include "common/contract/tag_group.h"
#include "server/model/driver_host/driver.h"
#include "server/model/driver_host/enumeration_text.h"
#include "server/model/driver_host/ip_address_text.h"
#include "server/model/driver_host/runtime_services.h"
#include "server/model/driver_host/server_messages.h"
#include "server/model/records/record_lock.h"
#include "server/model/records/record_services.h"
#include "server/model/records/record_tags.h"
#include "server/model/records/record_texts.h"
#include "server/model/records/section_lock.h"
#include "server/model/tags/internal_tag.h"
#include "server/model/tags/tag_group_table.h"
#include "server/model/tags/tag_table.h"

using nx::model::RecordLock;
using nx::model::SectionLock;
namespace model = nx::model;

namespace {

// A written rate must equal one of these fifteen entries, so 19200 passes and 19000 is refused.
// kBaudRateDescription repeats the same rates as text for clients, and the two have to change
// together.
constexpr DWORD kBaudRates[] = {300,   600,   1200,  2400,  4800,   9600,   14400, 19200,
                                28800, 38400, 56000, 57600, 115200, 128000, 256000};
// Upper bound of the three RTS timings, itself allowed: 2550 passes and 2551 does not.
// kRtsTimingDescription states the same range as text.
constexpr DWORD kLongestRtsTimingMs = 2550;
// The largest 16-bit port number, shared by the unsolicited and the encapsulation port checks.
// Both also accept 0, as kPortNumberDescription says.
constexpr int kLargestPort = 65535;
// These two limits serve both the check of a write and the range text formatted when the tag is
// created, so changing them here keeps the two in step.
constexpr int kShortestConnectTimeout = 1;
constexpr int kLongestConnectTimeout = 999;
// The limits are inclusive, and kConsecutiveWritesDescription repeats them as text.
constexpr DWORD kFewestConsecutiveWrites = 1;
constexpr DWORD kMostConsecutiveWrites = 10;

// The settings tags of the encapsulation client exist for drivers with this flag.
constexpr DWORD kEncapsulationTagsFlag = kDriverFlagEncapsulationIdleConnect;
// Drivers with any of these flags, and Ethernet drivers, choose a network adapter.
constexpr DWORD kAdapterTagsFlags =
    kDriverFlagEncapsulation | kDriverFlagUnsolicitedListener | kDriverFlagEncapsulationIdleConnect;

constexpr const WCHAR* kOnOffDescription = u"0;1";
// This is the list of choices shown to clients, not the check of a write: WriteCommParamTag parses
// the text itself and also takes spellings that are not listed here, such as "com 5".
constexpr const WCHAR* kPortListDescription =
    u"None;COM1;COM2;COM3;COM4;COM5;COM6;COM7;COM8;COM9;COM10;COM11;COM12;COM13;COM14;COM15;COM16;"
    u"Ethernet Encapsulation";
constexpr const WCHAR* kBaudRateDescription =
    u"300;600;1200;2400;4800;9600;14400;19200;28800;38400;56000;57600;115200;128000;256000";
constexpr const WCHAR* kDataBitsDescription = u"5;6;7;8";
constexpr const WCHAR* kParityDescription = u"None;Even;Odd";
constexpr const WCHAR* kStopBitsDescription = u"1;2";
constexpr const WCHAR* kFlowControlDescription = u"None;DTR;RTS;RTS,DTR;RTS Always;RTS Manual";
constexpr const WCHAR* kRtsTimingDescription = u"0-2550";
constexpr const WCHAR* kPortNumberDescription = u"0-65535";
constexpr const WCHAR* kProtocolDescription = u"UDP;TCP/IP";
constexpr const WCHAR* kConsecutiveWritesDescription = u"1-10";

// Entry i becomes m_statisticsTags[i], so the order has to follow the statistics tag indexes of
// CChannel. The reset tag stands last because the creation loop runs up to its index and handles
// it separately.
constexpr UINT kStatisticsTagNames[CChannel::kStatisticsTagCount] = {
    model::kTagGoodReads, model::kTagGoodWrites,    model::kTagFailedReads,    model::kTagFailedWrites,
    model::kTagBytesSent, model::kTagBytesReceived, model::kTagResetStatistics};

// Only these ports belong to one channel at a time. The encapsulation port lies outside the range,
// so several channels may share it.
bool IsComPort(LONG port) { return port >= kPortFirstCom && port <= kPortLastCom; }
bool IsBaudRate(DWORD baud) {
  return std::find(std::begin(kBaudRates), std::end(kBaudRates), baud) != std::end(kBaudRates);
}

// The rights are asked for at each settings write, so the answer is that of the user current at
// that moment. Writes to the modem, phone book and statistics groups do not ask.
bool MayWriteSystemTags() { return (model::Records().GetCurrentUserRights() & model::kRightWriteSystemTags) != 0; }

// Adds a tag that the channel tells apart by its name's message ID, kept in its parameter.
CInternalTag* AddIdentifiedTag(CTagGroup& group, UINT nameId, DATATYPE type, bool writable, const VARIANT& value,
                               const WCHAR* description = nullptr) {
  CInternalTag* tag = model::AddInternalTag(group, nameId, type, writable, value, description);
  // WriteModemTag and WriteSettingTag choose their case by this parameter. A tag of those groups
  // without a known ID in it ends in their default case and is refused.
  if (tag != nullptr) tag->SetParam(nameId);
  return tag;
}

// Makes a converter that fills an output argument usable inside an expression, as the tag creation
// below needs it.
CString Text(void (*toText)(int, CString&), int value) {
  CString text;
  toText(value, text);
  return text;
}

// Parity has a helper of its own because its converter takes a char and does not fit the function
// pointer of Text.
CString ParityText(char parity) {
  CString text;
  nx::model::host::ParityToText(parity, text);
  return text;
}

}  // namespace

// ---- creation ----

void CChannel::CreateInternalTags() {
  // These tags do not depend on the driver, so a channel without one has them too. The modem and
  // statistics groups must exist before this runs, because they are dereferenced directly.
  CTagGroup& modem = *m_groups[kModemGroup];
  AddIdentifiedTag(modem, model::kTagDial, DATATYPE_BOOLEAN, true, model::BoolValue(false));
  AddIdentifiedTag(modem, model::kTagDialedNumber, DATATYPE_STRING, false, model::TextValue(u""));
  AddIdentifiedTag(modem, model::kTagHangUp, DATATYPE_BOOLEAN, true, model::BoolValue(false));
  AddIdentifiedTag(modem, model::kTagLineEventCode, DATATYPE_LONG, false, model::LongValue(-1));
  AddIdentifiedTag(modem, model::kTagAnswerMode, DATATYPE_LONG, true, model::LongValue(0));
  AddIdentifiedTag(modem, model::kTagPhoneNumber, DATATYPE_STRING, true, model::TextValue(u""));
  AddIdentifiedTag(modem, model::kTagLineStateCode, DATATYPE_LONG, false, model::LongValue(0));
  AddIdentifiedTag(modem, model::kTagLineStateText, DATATYPE_STRING, false, model::TextValue(u""));
  AddIdentifiedTag(modem, model::kTagLineEventText, DATATYPE_STRING, false, model::TextValue(u""));

  // The counters are told apart by their group; only the reset tag carries its identity.
  CTagGroup& statistics = *m_groups[kStatisticsGroup];
  // The counters are created read-only, so WriteInternalTag turns a client's write away before it
  // looks at their group. The tag pointers are kept by index so that a counter can be reached
  // without a search by name.
  for (int index = 0; index < kResetStatisticsTag; ++index) {
    m_statisticsTags[index] =
        model::AddInternalTag(statistics, kStatisticsTagNames[index], DATATYPE_DWORD, false, model::DWordValue(0));
  }
  m_statisticsTags[kResetStatisticsTag] =
      AddIdentifiedTag(statistics, model::kTagResetStatistics, DATATYPE_BOOLEAN, true, model::BoolValue(false));
}

CString CChannel::NetworkAdapterListText() {
  const std::optional<std::vector<CString>> names = model::Records().GetNetworkAdapterNames();
  if (!names) return model::RecordText(model::kTextDefaultAdapter);
  CString text;
  for (const CString& name : *names) {
    if (!text.IsEmpty()) text += u';';
    text += name;
  }
  return text;
}

// Rebuilds the settings group from nothing for the current driver, with the channel's present
// settings as first values. Interface type and flags are tested independently, so a serial driver
// with the encapsulation flag gets both sets of tags.
void CChannel::CreateDriverDependentInternalTags() {
  CTagGroup* settings = m_groups[kSettingsGroup];
  // A group that is still referenced keeps its tags, even those of an earlier driver, because
  // DeleteAll would remove them while somebody holds the group. The next call that finds the count
  // at 0 does the rebuild.
  if (settings == nullptr || settings->GetRefCount() != 0) return;
  settings->GetTagTable()->DeleteAll();
  // This test comes after the deletion on purpose: a channel that loses its driver must end with
  // an empty settings group, not with the old driver's tags.
  if (m_driver == nullptr) return;

  const DWORD interfaceType = m_driver->GetDriverInfo().dwInterfaceType;
  const DWORD flags = m_driver->GetFlags();
  CTagGroup& group = *settings;
  AddIdentifiedTag(group, model::kTagDiagnostics, DATATYPE_BOOLEAN, true, model::BoolValue(m_diagnosticsEnabled),
                   kOnOffDescription);
  if (interfaceType == kInterfaceFrameworkPort) {
    AddIdentifiedTag(group, model::kTagComPort, DATATYPE_STRING, true,
                     model::TextValue(Text(nx::model::host::SerialPortToText, m_comParams.nPort)),
                     kPortListDescription);
    AddIdentifiedTag(group, model::kTagBaudRate, DATATYPE_LONG, true,
                     model::LongValue(static_cast<LONG>(m_comParams.dwBaudRate)), kBaudRateDescription);
    AddIdentifiedTag(group, model::kTagDataBits, DATATYPE_LONG, true, model::LongValue(m_comParams.nDataBits),
                     kDataBitsDescription);
    AddIdentifiedTag(group, model::kTagParity, DATATYPE_STRING, true, model::TextValue(ParityText(m_comParams.cParity)),
                     kParityDescription);
    AddIdentifiedTag(group, model::kTagStopBits, DATATYPE_LONG, true, model::LongValue(m_comParams.nStopBits),
                     kStopBitsDescription);
    AddIdentifiedTag(
        group, model::kTagFlowControl, DATATYPE_STRING, true,
        model::TextValue(Text(nx::model::host::FlowControlToText, static_cast<int>(m_comParams.dwFlowControl))),
        kFlowControlDescription);
    AddIdentifiedTag(group, model::kTagReportCommErrors, DATATYPE_BOOLEAN, true,
                     model::BoolValue(m_comParams.dwReportErrors != 0), kOnOffDescription);
    // The driver's flag decides whether the tags exist, while WriteRtsTimingTag looks at the flow
    // control in force. The tags can therefore be present and still refuse writes.
    if ((flags & kDriverFlagRtsManual) != 0) {
      AddIdentifiedTag(group, model::kTagRtsRaise, DATATYPE_LONG, true, model::LongValue(static_cast<LONG>(m_rtsRaise)),
                       kRtsTimingDescription);
      AddIdentifiedTag(group, model::kTagRtsDrop, DATATYPE_LONG, true, model::LongValue(static_cast<LONG>(m_rtsDrop)),
                       kRtsTimingDescription);
      AddIdentifiedTag(group, model::kTagRtsWait, DATATYPE_LONG, true, model::LongValue(static_cast<LONG>(m_rtsWait)),
                       kRtsTimingDescription);
    }
  }
  // The tags exist for the driver's flag whatever port is set. Writes to them are accepted only
  // while the channel is on an encapsulation port.
  if ((flags & kEncapsulationTagsFlag) != 0) {
    AddIdentifiedTag(group, model::kTagEncapsulationIP, DATATYPE_STRING, true, model::TextValue(m_encapsulationIP),
                     model::RecordText(model::kTextIPAddressDescription));
    AddIdentifiedTag(group, model::kTagEncapsulationPort, DATATYPE_LONG, true, model::LongValue(m_encapsulationPort),
                     kPortNumberDescription);
    AddIdentifiedTag(group, model::kTagEncapsulationProtocol, DATATYPE_STRING, true,
                     model::ProtocolValue(m_encapsulationProtocol), kProtocolDescription);
    CString range;
    // Gives "1-999" with the present limits.
    range.Format(u"%d-%d", kShortestConnectTimeout, kLongestConnectTimeout);
    AddIdentifiedTag(group, model::kTagEncapsulationConnectTimeout, DATATYPE_LONG, true,
                     model::LongValue(m_encapsulationConnectTimeout), range);
  }
  // One of the three flags is enough, so a serial driver that can use encapsulation has the
  // adapter tags as well.
  if (interfaceType == kInterfaceEthernet || (flags & kAdapterTagsFlags) != 0) {
    // One text serves as the value of the list tag and as the description of the adapter tag, so
    // the two agree. It is taken at the rebuild; an adapter that appears later shows up after the
    // next one.
    const CString adapters = NetworkAdapterListText();
    AddIdentifiedTag(group, model::kTagNetworkAdapterList, DATATYPE_STRING, false, model::TextValue(adapters),
                     model::RecordText(model::kTextAdapterListDescription));
    AddIdentifiedTag(group, model::kTagNetworkAdapter, DATATYPE_STRING, true, model::TextValue(m_adapterName),
                     adapters);
  }
  AddIdentifiedTag(group, model::kTagMaxConsecutiveWrites, DATATYPE_LONG, true,
                   model::LongValue(m_maxConsecutiveWrites), kConsecutiveWritesDescription);
  if ((flags & kDriverFlagUnsolicitedListener) != 0) {
    AddIdentifiedTag(group, model::kTagUnsolicitedPort, DATATYPE_LONG, true, model::LongValue(m_unsolicitedPort),
                     kPortNumberDescription);
    AddIdentifiedTag(group, model::kTagUnsolicitedProtocol, DATATYPE_STRING, true,
                     model::ProtocolValue(m_unsolicitedProtocol), kProtocolDescription);
  }
}

// The overloads for text and numbers only wrap their argument in a VARIANT and end here. Only the
// settings group is searched, so modem tags are updated through model::UpdateInternalTag directly.
void CChannel::UpdateSettingTag(UINT nameId, const VARIANT& value) {
  model::UpdateInternalTag(m_groups[kSettingsGroup], nameId, value);
}

void CChannel::UpdateSettingTag(UINT nameId, const WCHAR* text) { UpdateSettingTag(nameId, model::TextValue(text)); }

void CChannel::UpdateSettingTag(UINT nameId, LONG number) { UpdateSettingTag(nameId, model::LongValue(number)); }

// ---- client writes ----

int CChannel::WriteInternalTag(CInternalTag* tag, const VARIANT& value) {
  // The access of a read-only tag holds here too.
  if (tag == nullptr || !tag->IsReadWrite()) return 0;
  // The parent is compared by address with this channel's own groups. A tag of another channel
  // matches none of them and is refused, even when its name ID is one this channel also has.
  const CTableObj* group = tag->GetParent();
  // A tag outside any group must leave here, because a group pointer of this channel may be null
  // too and would then compare equal.
  if (group == nullptr) return 0;
  // The written value is not passed on: writing an entry means dialling the number that the entry
  // already holds.
  if (group == m_groups[kPhoneBookGroup]) return WritePhoneBookTag(tag);
  if (group == m_groups[kModemGroup]) return WriteModemTag(tag, value);
  if (group == m_groups[kStatisticsGroup]) {
    // The reset tag is the only writable one in this group, so reaching this point identifies it.
    // Its value is not looked at, so writing false resets the counters as well.
    ResetDiagnostics();
    return 1;
  }
  if (group == m_groups[kSettingsGroup]) return WriteSettingTag(tag, value);
  return 0;
}

// Copies the entry's number into the phone number tag and then dials. The order matters, since
// dialling works with the number stored last.
int CChannel::WritePhoneBookTag(CInternalTag* tag) {
  CInternalTag* number = model::FindInternalTag(m_groups[kModemGroup], model::kTagPhoneNumber);
  CInternalTag* dial = model::FindInternalTag(m_groups[kModemGroup], model::kTagDial);
  // Both tags are looked up before either is written, so a missing one changes nothing.
  if (number == nullptr || dial == nullptr) return 0;
  // The result of this step is dropped and the caller gets that of the dial. With no line the
  // write returns 0, yet the phone number tag keeps the entry's number.
  WriteModemTag(number, tag->GetValue());
  return WriteModemTag(dial, model::BoolValue(true));
}

// Tries at most once to get a line, and judges success by asking for the line ID again instead of
// using what GetModemPort returns.
bool CChannel::EnsureModemLine() {
  if (GetModemLineID() == kNoModemLine) GetModemPort(true);
  return GetModemLineID() != kNoModemLine;
}

int CChannel::WriteModemTag(CInternalTag* tag, const VARIANT& value) {
  // A channel that does not use a modem refuses even the phone number, although storing it would
  // need no line.
  if (!IsUsingModem()) return 0;
  switch (tag->GetParam()) {
    case model::kTagPhoneNumber: {
      const CString number = model::ToText(value);
      // m_modemLock guards m_phoneNumber. The dial case copies the number under the same lock, so
      // it cannot see a half-written one.
      SectionLock lock(m_modemLock);
      // Writing the number that is already stored counts as accepted and leaves the tag untouched.
      if (number != m_phoneNumber) {
        m_phoneNumber = number;
        tag->SetValue(model::TextValue(number));
      }
      return 1;
    }
    case model::kTagAnswerMode: {
      const LONG mode = model::ToLong(value);
      if (!EnsureModemLine()) return 0;
      // The tag shows the mode only once the line has taken it. If the line declines, the old
      // value stays but the write still returns 1, because a line was there.
      if (SetModemLineAnswerMode(mode)) tag->SetValue(model::LongValue(mode));
      return 1;
    }
    case model::kTagDial: {
      if (!EnsureModemLine()) return 0;
      // The result tells whether there was a line, not whether dialling worked. A failed dial
      // shows in the dialed number tag, which then keeps its former value.
      if (DialModemLine()) {
        CString number;
        {
          // The lock covers only the copy and is released before the tag update, so no tag code
          // runs under m_modemLock.
          SectionLock lock(m_modemLock);
          number = m_phoneNumber;
        }
        model::UpdateInternalTag(m_groups[kModemGroup], model::kTagDialedNumber, model::TextValue(number));
      }
      return 1;
    }
    case model::kTagHangUp:
      // Hanging up does not go through EnsureModemLine, which would open a line only to close it.
      if (GetModemLineID() == kNoModemLine) return 0;
      HangUpModemLine();
      return 1;
    default:
      return 0;
  }
}

int CChannel::WriteSettingTag(CInternalTag* tag, const VARIANT& value) {
  // The rights are checked before the record lock is taken. Of the refusals in this function only
  // this one is logged; a value out of range just returns 0.
  if (!MayWriteSystemTags()) {
    LogEventById(model::kEvtSystemTagWriteRefused);
    return 0;
  }
  // The checks and the change see one state of the settings.
  RecordLock lock(*this);
  // The ID that AddIdentifiedTag stored, turned back into its own type for the comparisons.
  const UINT nameId = static_cast<UINT>(tag->GetParam());
  switch (nameId) {
    case model::kTagDiagnostics: {
      // Only the switch: the window and the counters stay as they are.
      const bool enable = model::ToBool(value);
      // Writing the current state returns 1 without marking the project modified. The tag and the
      // modified flag are set by hand here, whereas the other settings leave both to their
      // setters.
      if (enable != m_diagnosticsEnabled) {
        m_diagnosticsEnabled = enable;
        tag->SetValue(model::BoolValue(enable));
        SetModified(true);
      }
      return 1;
    }
    case model::kTagComPort:
    case model::kTagBaudRate:
    case model::kTagDataBits:
    case model::kTagParity:
    case model::kTagStopBits:
    case model::kTagFlowControl:
    case model::kTagReportCommErrors:
      // These seven settings are fields of one parameter block, so one function changes a copy and
      // sets it as a whole.
      return WriteCommParamTag(nameId, value);
    case model::kTagRtsRaise:
    case model::kTagRtsDrop:
    case model::kTagRtsWait:
      return WriteRtsTimingTag(nameId, value);
    case model::kTagNetworkAdapter:
      return WriteNetworkAdapterTag(value);
    case model::kTagMaxConsecutiveWrites: {
      const DWORD writes = model::ToDWord(value);
      if (writes < kFewestConsecutiveWrites || writes > kMostConsecutiveWrites) return 0;
      SetMaxConsecutiveWrites(static_cast<int>(writes));
      return 1;
    }
    case model::kTagUnsolicitedPort:
    case model::kTagUnsolicitedProtocol:
      return WriteUnsolicitedTag(nameId, value);
    case model::kTagEncapsulationIP:
    case model::kTagEncapsulationPort:
    case model::kTagEncapsulationProtocol:
    case model::kTagEncapsulationConnectTimeout:
      return WriteEncapsulationTag(nameId, value);
    default:
      return 0;
  }
}

int CChannel::WriteCommParamTag(UINT nameId, const VARIANT& value) {
  // The change is made in a copy. Each refusal below returns before SetCommParams, so a refused
  // value leaves the channel's parameters as they were.
  _tagCOMPARAMS params = m_comParams;
  // Serial line settings mean nothing on an Ethernet encapsulation port.
  const bool lineSettingsApply = !IsEncapsulationPort(params.nPort);
  switch (nameId) {
    case model::kTagComPort: {
      int port = kPortNone;
      if (!nx::model::host::TextToSerialPort(model::ToText(value), port)) return 0;
      // Only a COM port is searched for in the other channels. The search leaves out this channel,
      // so writing the port it already has is accepted.
      if (IsComPort(port) && IsComPortUsedElsewhere(port)) return 0;
      params.nPort = port;
      break;
    }
    case model::kTagBaudRate: {
      const DWORD baud = model::ToDWord(value);
      if (!IsBaudRate(baud) || !lineSettingsApply) return 0;
      params.dwBaudRate = baud;
      break;
    }
    case model::kTagDataBits: {
      const LONG bits = model::ToLong(value);
      // The range is checked on the full LONG before the narrowing below. Narrowed first, 261
      // would become 261 - 256 = 5 and pass as valid.
      if (bits < 5 || bits > 8 || !lineSettingsApply) return 0;
      params.nDataBits = static_cast<std::int8_t>(bits);
      break;
    }
    case model::kTagParity: {
      char parity = 'N';
      if (!nx::model::host::TextToParity(model::ToText(value), parity) || !lineSettingsApply) return 0;
      params.cParity = parity;
      break;
    }
    case model::kTagStopBits: {
      const LONG bits = model::ToLong(value);
      if ((bits != 1 && bits != 2) || !lineSettingsApply) return 0;
      params.nStopBits = static_cast<std::int8_t>(bits);
      break;
    }
    case model::kTagFlowControl: {
      int flowControl = kFlowNone;
      if (!nx::model::host::TextToFlowControl(model::ToText(value), flowControl) || !lineSettingsApply) return 0;
      params.dwFlowControl = static_cast<DWORD>(flowControl);
      break;
    }
    case model::kTagReportCommErrors:
      // Any value that counts as true is stored as 1, so the field holds only 0 or 1 after a
      // write.
      params.dwReportErrors = model::ToBool(value) ? 1 : 0;
      break;
    default:
      return 0;
  }
  SetCommParams(params);
  return 1;
}

int CChannel::WriteRtsTimingTag(UINT nameId, const VARIANT& value) {
  const DWORD ms = model::ToDWord(value);
  // A timing can be written only while RTS Manual is in force, so a client has to set the flow
  // control first. The value is unsigned, which makes one bound enough: -1 turns into a number far
  // above 2550.
  if (m_comParams.dwFlowControl != kFlowRtsManual || ms > kLongestRtsTimingMs) return 0;
  // WriteSettingTag sends only the three RTS IDs here, so the last branch can be nothing but the
  // wait time.
  if (nameId == model::kTagRtsRaise)
    SetRTSRaise(ms);
  else if (nameId == model::kTagRtsDrop)
    SetRTSDrop(ms);
  else
    SetRTSWait(ms);
  return 1;
}

int CChannel::WriteNetworkAdapterTag(const VARIANT& value) {
  if (!IsUsingEthernet()) return 0;
  CString name = model::ToText(value);
  std::optional<DWORD> address = model::FindListedNetworkAdapter(name);
  if (!address) {
    // The default adapter may be chosen even when the list lacks it or there is no list. Other
    // unlisted names are refused.
    if (name.CompareNoCase(model::RecordText(model::kTextDefaultAdapter)) != 0) return 0;
    address = kDefaultAdapterAddress;
  }
  SetNetworkAdapterInfo(name, *address);
  return 1;
}

int CChannel::WriteUnsolicitedTag(UINT nameId, const VARIANT& value) {
  // Stricter than WriteEncapsulationTag: the plain encapsulation port does not do here, only the
  // listener's own.
  if (m_comParams.nPort != kPortUnsolicitedEncapsulation) return 0;
  if (nameId == model::kTagUnsolicitedPort) {
    const LONG port = model::ToLong(value);
    if (port < 0 || port > kLargestPort) return 0;
    SetUnsolicitedEncapsulationPort(port);
    return 1;
  }
  // Only the port and the protocol ID are sent here, so what remains is the protocol. Its text may
  // differ in case, but "TCP" alone is refused where "TCP/IP" is expected.
  int protocol = 0;
  if (!model::TextToProtocol(model::ToText(value), protocol)) return 0;
  SetUnsolicitedEncapsulationProtocol(static_cast<ETHERNET_PROTOCOL>(protocol));
  return 1;
}

int CChannel::WriteEncapsulationTag(UINT nameId, const VARIANT& value) {
  // Both the plain encapsulation port and the listener port pass this test.
  if (!IsEncapsulationPort(m_comParams.nPort)) return 0;
  switch (nameId) {
    case model::kTagEncapsulationIP: {
      CString address = model::ToText(value);
      if (!IsValidIPAddress(address)) return 0;
      SetEncapsulationIP(address);
      return 1;
    }
    case model::kTagEncapsulationPort: {
      const LONG port = model::ToLong(value);
      if (port < 0 || port > kLargestPort) return 0;
      SetEncapsulationPort(port);
      return 1;
    }
    case model::kTagEncapsulationProtocol: {
      int protocol = 0;
      if (!model::TextToProtocol(model::ToText(value), protocol)) return 0;
      SetEncapsulationProtocol(static_cast<ETHERNET_PROTOCOL>(protocol));
      return 1;
    }
    // The caller sends four IDs and three are handled above, so this case is the connect timeout.
    // A new encapsulation tag needs its own case before it.
    default: {
      const LONG seconds = model::ToLong(value);
      if (seconds < kShortestConnectTimeout || seconds > kLongestConnectTimeout) return 0;
      SetEncapsulationConnectTimeout(seconds);
      return 1;
    }
  }
}

bool CChannel::IsComPortUsedElsewhere(LONG port) {
  CTable* channels = nx::model::host::App().GetChannelTable();
  // Without a project table there are no other channels to collide with.
  if (channels == nullptr) return false;
  // Other channels' ports are read without their locks: a channel's lock is never taken
  // while a table lock is held.
  channels->Lock();
  bool used = false;
  for (int index = 0; index < channels->GetCount() && !used; ++index) {
    CTableObj* record = channels->GetAt(index);
    // The channel itself is skipped so that it may keep its port. The type test has to come before
    // the cast below.
    if (record == nullptr || record == this || record->GetType() != kRecordChannel) continue;
    used = static_cast<CChannel*>(record)->m_port == port;
  }
  // The loop ends through its condition and has no return inside, so this one call matches the
  // Lock above. An early return added there would leave the table locked.
  channels->Unlock();
  return used;
}
