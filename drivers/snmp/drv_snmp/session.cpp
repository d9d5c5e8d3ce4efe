/*
 * Runs the SNMP conversation with one device: the session opens the net-snmp handle and sends
 * planned PDUs, and its two transactions turn request lists into such PDUs and replies into stored
 * samples. SendTransaction starts an idle transaction, Plan builds the next PDU from the
 * transaction's state, Send hands it to the library, and OnEvent brings the outcome back. A reply
 * either leads to another PDU through SendNext or ends in Complete, which gives the list to the
 * channel. Samples and learned write types live in the shared registry, whose lock is released
 * before anything is sent or completed.
 */
#include "drivers/snmp/drv_snmp/session.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <stdexcept>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/snmp/drv_snmp/channel.h"
#include "drivers/snmp/drv_snmp/device_id.h"
#include "drivers/snmp/drv_snmp/netsnmp_library.h"
#include "drivers/snmp/drv_snmp/registry.h"
#include "drivers/snmp/drv_snmp/strings.h"
#include "drivers/snmp/drv_snmp/tag_info.h"
#include "drivers/snmp/drv_snmp/traps.h"
#include "drivers/snmp/drv_snmp/values.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/tag_fields.h"
#include "platform/mfc/cstring_array.h"
#include "platform/text/ansi.h"
#include "platform/text/utf.h"
#include "platform/win/clock.h"

// Last: the library's headers define macros of their own.
#include "drivers/snmp/drv_snmp/netsnmp_calls.h"

namespace nx::snmp {
namespace {

// Each session gets a number, which the library's callbacks carry in place of a pointer to the
// session.
std::atomic<std::uint32_t> g_nextSessionId{1};

// The registered identifiers of the SNMPv3 user-based security protocols.
oid kSha1Auth[] = {1, 3, 6, 1, 6, 3, 10, 1, 1, 3};
oid kMd5Auth[] = {1, 3, 6, 1, 6, 3, 10, 1, 1, 2};
oid kDesPriv[] = {1, 3, 6, 1, 6, 3, 10, 1, 2, 2};
oid kAesPriv[] = {1, 3, 6, 1, 6, 3, 10, 1, 2, 4};

// A pre-parse hook for net-snmp; returning 1 lets the library go on to parse the message.
int AcceptEveryMessage(netsnmp_session*, netsnmp_transport*, void*, int) { return 1; }

// Dereferences without a test, so the record must have its info attached.
CSnmpTagInfo& InfoOf(CScanTag* record) { return *TagFields<SnmpTagFields>(*record).info; }

// Only the first oidLength arcs of the fixed array belong to the OID.
Oid OidOf(const CSnmpTagInfo& info) { return Oid(info.oid.begin(), info.oid.begin() + info.oidLength); }

std::u16string AddressOf(CScanTag* record) {
  return record->tag != nullptr && record->tag->GetAddress() != nullptr ? record->tag->GetAddress() : u"";
}

const WCHAR* Name(CTableObj* object) {
  const WCHAR* name = object != nullptr ? object->GetName() : nullptr;
  return name != nullptr ? name : u"";
}

// The text a SET sends for a value, by the object's type letter.
std::string WriteText(const CVariantValue& value, char letter) {
  char text[64];
  // These are the type letters of snmp_add_var, which parses the value from text. The numeric
  // letters convert first, so a tag value of another type still yields digits; the other letters
  // send the value's own text.
  switch (letter) {
    case 'F':
      std::snprintf(text, sizeof text, "%f", value.GetDouble());
      return text;
    case 'c':
    case 't':
    case 'u':
      std::snprintf(text, sizeof text, "%lu", static_cast<unsigned long>(value.GetDWord()));
      return text;
    case 'i':
      std::snprintf(text, sizeof text, "%ld", static_cast<long>(value.GetLong()));
      return text;
    default: {
      CString wide;
      CVariantValue::ValueToText(value, wide);
      std::string ansi = nx::text::Utf16ToAnsi(std::u16string_view(wide));
      // Longer text is cut to 2047 bytes, counted after the conversion to ANSI.
      if (ansi.size() > 2047) ansi.resize(2047);
      return ansi;
    }
  }
}

// Derives the user key from a passphrase. The length goes in as the buffer's capacity and comes
// back as the key's real length; a failure leaves 0, meaning no key. The hash is the session's
// authentication protocol, for the privacy key too, so that protocol must be set before the call.
void SetKey(const NetSnmpCalls& call, netsnmp_session& session, const CString& passphrase, u_char* key,
            size_t& keyLength) {
  const std::string text = nx::text::Utf16ToUtf8(std::u16string_view(passphrase));
  keyLength = USM_AUTH_KU_LEN;
  if (call.generate_Ku(session.securityAuthProto, static_cast<u_int>(session.securityAuthProtoLen),
                       reinterpret_cast<const u_char*>(text.data()), text.size(), key, &keyLength) != SNMPERR_SUCCESS) {
    keyLength = 0;
  }
}

// The user, authentication and privacy settings of an SNMPv3 session.
void SetSecurity(const NetSnmpCalls& call, netsnmp_session& session, const SnmpDeviceSettings& s, std::string& user) {
  // The session only points into this string, which is why the caller supplies it and keeps it
  // alive until the session is opened.
  user = nx::text::Utf16ToUtf8(std::u16string_view(s.v3Username));
  session.securityName = user.data();
  session.securityNameLen = user.size();
  const bool auth = s.v3AuthenticationEnabled != 0;
  // SNMPv3 has no level with privacy but without authentication, so the privacy setting counts
  // only when authentication is on.
  const bool priv = auth && s.v3PrivacyEnabled != 0;
  session.securityLevel = priv ? SNMP_SEC_LEVEL_AUTHPRIV : auth ? SNMP_SEC_LEVEL_AUTHNOPRIV : SNMP_SEC_LEVEL_NOAUTH;
  if (!auth) return;
  const bool md5 = s.v3AuthenticationStyle == kAuthenticationMd5;
  session.securityAuthProto = md5 ? kMd5Auth : kSha1Auth;
  // The MD5 and SHA identifiers have the same number of arcs, so one length serves both; the same
  // holds for DES and AES below.
  session.securityAuthProtoLen = std::size(kSha1Auth);
  SetKey(call, session, s.v3AuthenticationPassphrase, session.securityAuthKey, session.securityAuthKeyLen);
  if (!priv) return;
  const bool des = s.v3EncryptionStyle == kEncryptionDes;
  session.securityPrivProto = des ? kDesPriv : kAesPriv;
  session.securityPrivProtoLen = std::size(kAesPriv);
  SetKey(call, session, s.v3PrivacyPassphrase, session.securityPrivKey, session.securityPrivKeyLen);
}

// Columns of the interface MIB's ifXTable (64-bit) and ifTable (32-bit). Their order is a contract
// with OnAnalystResponse, which reads the reply by position: a column moved here must be moved
// there as well.
const std::uint32_t kHighCapacityColumns[] = {8, 9, 6, 10, 7, 11, 13, 12};
const std::uint32_t kStandardColumns[] = {12, 10, 16, 11, 17, 18};

}  // namespace

// ---- The session ----

CSnmpDeviceSession::CSnmpDeviceSession(CSnmpChannel& channel, CDevice* device, bool& reported)
    : m_channel(channel), m_device(device), m_id(g_nextSessionId++) {
  // The values the session is built from are kept, so that SettingsDiffer can later compare them
  // with the device's current ones.
  m_attempts = nx::kit::RequestAttempts::Of(*device).Setting();
  m_requestTimeout = device->GetRequestTimeout();
  m_settings = SettingsOf(device);
  m_host = device->GetStringId() != nullptr ? device->GetStringId() : u"";
  if (CChannel* server = channel.Channel()) server->GetNetworkAdapterInfo(&m_adapter);
  const SnmpDeviceSettings& s = m_settings;
  const char* transport = s.snmpProtocol == kProtocolUdp ? "udp" : "tcp";
  const std::u16string channelName = Name(channel.Channel());
  const std::u16string deviceName = Name(device);

  // A dotted address is its own; a name goes to the server's resolver.
  std::uint32_t agent = 0;
  std::u16string first;
  CStringArray addresses;
  // The numeric address is kept besides the text because OnTrap compares it with the source of a
  // trap.
  if (ParseDottedAddress(m_host, agent) == kDottedAddress) {
    first = nx::text::Utf8ToUtf16(std::to_string(agent >> 24) + "." + std::to_string((agent >> 16) & 0xFF) + "." +
                                  std::to_string((agent >> 8) & 0xFF) + "." + std::to_string(agent & 0xFF));
  } else if (FwResolveHostAddresses(m_host.c_str(), static_cast<DWORD>(std::max(m_requestTimeout, 0)), addresses) &&
             addresses.GetSize() > 0) {
    first = addresses.GetAt(0);
    // Only the first resolved address is used. If it is not dotted IPv4 the session still opens,
    // but with 0 as the agent address for matching traps.
    if (ParseDottedAddress(first, agent) != kDottedAddress) agent = 0;
  } else {
    // The caller's flag outlives this object, so repeated attempts log the failure once; a
    // successful open clears it. No handle is open at either throw, so nothing is left to close.
    if (!reported) FwLogMessage(strings::kHostNotResolved, channelName.c_str(), deviceName.c_str(), m_host.c_str());
    reported = true;
    throw std::runtime_error("host not resolved");
  }
  m_agentAddress = agent;

  const std::string peer =
      std::string(transport) + ":" + nx::text::Utf16ToAnsi(first) + ":" + std::to_string(s.snmpPort);
  const std::string community = nx::text::Utf16ToAnsi(std::u16string_view(s.snmpCommunity));
  std::string local;
  // For 0 and 0xFFFFFFFF no local address is set, which leaves the choice of interface to the
  // system.
  if (m_adapter != 0xFFFFFFFFu && m_adapter != 0) {
    local = std::to_string(m_adapter >> 24) + "." + std::to_string((m_adapter >> 16) & 0xFF) + "." +
            std::to_string((m_adapter >> 8) & 0xFF) + "." + std::to_string(m_adapter & 0xFF);
  }
  // The session structure borrows pointers into user, local, peer and community. They are declared
  // outside the lambda so that they live until snmp_open_ex has made its own copy.
  std::string user;
  WithNetSnmp([&](const NetSnmpCalls& call) {
    netsnmp_session session;
    call.snmp_sess_init(&session);
    if (!local.empty()) session.localname = local.data();
    // Any setting other than version 1 or 3 opens an SNMPv2c session.
    session.version = s.snmpVersion == kSnmpVersion1   ? SNMP_VERSION_1
                      : s.snmpVersion == kSnmpVersion3 ? SNMP_VERSION_3
                                                       : SNMP_VERSION_2c;
    session.peername = const_cast<char*>(peer.c_str());
    session.community = reinterpret_cast<u_char*>(const_cast<char*>(community.c_str()));
    session.community_len = community.size();
    // The library sends a request once and then reports the timeout, which OnEvent passes to the
    // transaction.
    session.retries = 0;
    // net-snmp counts in microseconds: 1000 ms become 1000000. A setting of 0 or less is treated
    // as 1 ms.
    session.timeout = static_cast<long>(std::max(m_requestTimeout, 1)) * 1000;
    session.callback = &QueueSessionEvent;
    session.callback_magic = reinterpret_cast<void*>(static_cast<std::uintptr_t>(m_id));
    if (session.version == SNMP_VERSION_3) SetSecurity(call, session, s, user);
    m_handle = call.snmp_open_ex(&session, &AcceptEveryMessage, nullptr, nullptr, nullptr, nullptr, nullptr);
  });
  // The receive thread waits on the session's socket from its next pass on.
  if (m_handle != nullptr) WakeNetSnmpReceiver();
  if (m_handle == nullptr) {
    if (!reported) {
      FwLogMessage(strings::kSessionNotOpened, channelName.c_str(), deviceName.c_str(), m_host.c_str(), s.snmpPort,
                   s.snmpProtocol == kProtocolUdp ? u"udp" : u"tcp");
    }
    reported = true;
    throw std::runtime_error("session not opened");
  }
  reported = false;

  if (s.trapEnabled != 0) {
    const std::string endpoint =
        std::string(s.trapProtocol == kProtocolUdp ? "udp" : "tcp") + ":" + std::to_string(s.trapPort);
    // A missing trap listener does not stop the session, which can still read and write. The
    // endpoint is stored only on success, so the destructor releases only what was acquired.
    if (AcquireTrapListener(endpoint, m_id)) {
      m_trapEndpoint = endpoint;
    } else {
      CSnmpChannel::DeviceFlags& flags = channel.FlagsOf(device);
      if (!flags.trapFailureReported) {
        FwLogMessage(strings::kNoTrapListener, channelName.c_str(), deviceName.c_str(), s.trapPort,
                     s.trapProtocol == kProtocolUdp ? u"udp" : u"tcp");
        flags.trapFailureReported = true;
      }
    }
  }
  m_transactions[0] = std::make_unique<CSnmpTransaction>(channel, *this);
  m_transactions[1] = std::make_unique<CSnmpTransaction>(channel, *this);
}

// The receiver is woken after the close, so that it stops waiting on a socket that is gone.
CSnmpDeviceSession::~CSnmpDeviceSession() {
  if (m_handle != nullptr) {
    WithNetSnmp([&](const NetSnmpCalls& call) { call.snmp_close(m_handle); });
    WakeNetSnmpReceiver();
  }
  if (!m_trapEndpoint.empty()) ReleaseTrapListener(m_trapEndpoint, m_id);
}

bool CSnmpDeviceSession::SettingsDiffer(CDevice* device) {
  // A failed send raises this flag. It is consumed here, so it makes a single call answer true,
  // and a caller that ignores the answer loses it.
  if (m_changed) {
    m_changed = false;
    return true;
  }
  DWORD adapter = 0xFFFFFFFFu;
  if (CChannel* server = m_channel.Channel()) server->GetNetworkAdapterInfo(&adapter);
  const std::u16string host = device->GetStringId() != nullptr ? device->GetStringId() : u"";
  return device != m_device || adapter != m_adapter || host != m_host ||
         device->GetRequestTimeout() != m_requestTimeout ||
         nx::kit::RequestAttempts::Of(*device).Setting() != m_attempts || !(SettingsOf(device) == m_settings);
}

bool CSnmpDeviceSession::CounterKindReported() const {
  return (m_transactions[0] && m_transactions[0]->counterKindReported) ||
         (m_transactions[1] && m_transactions[1]->counterKindReported);
}

// Returns 1 once a request is under way. A 0 has two meanings for the list: with no handle or a
// busy transaction it is untouched, but after a failed Post it has been taken and already
// completed as failed.
int CSnmpDeviceSession::SendTransaction(CSnmpRequestList& list, int pduType) {
  if (m_handle == nullptr) return 0;
  CSnmpTransaction& transaction = *m_transactions[m_nextTransaction];
  if (!transaction.Idle()) return 0;
  // The two transactions take turns: 0, 1, 0 and so on.
  m_nextTransaction = 1 - m_nextTransaction;
  // Carries the flag over from the other transaction, so the kind of counters is logged once per
  // session and not once per transaction.
  if (CounterKindReported()) transaction.counterKindReported = true;
  m_current = &transaction;
  transaction.Start(std::move(list), pduType);
  // Brings the moved-from list back to a defined empty state for the caller.
  list.RemoveAll();
  if (!transaction.Post()) {
    transaction.Complete(false);
    return 0;
  }
  return 1;
}

bool CSnmpDeviceSession::Send(const PduPlan& plan) {
  int requestId = 0;
  std::string error;
  const bool bound = WithNetSnmp([&](const NetSnmpCalls& call) {
    netsnmp_pdu* pdu = call.snmp_pdu_create(plan.type);
    if (pdu == nullptr) return;
    for (const PlannedVar& var : plan.vars) {
      oid name[MAX_OID_LEN];
      // The copy is limited to the library's maximum OID length, the size of the local array.
      const std::size_t length = std::min<std::size_t>(var.name.size(), MAX_OID_LEN);
      std::copy_n(var.name.begin(), length, name);
      if (plan.type == kPduSet) {
        if (call.snmp_add_var(pdu, name, length, var.letter, var.value.c_str()) != 0) {
          // A PDU that was never handed to snmp_send still belongs to this code, so it is freed
          // before leaving.
          call.snmp_free_pdu(pdu);
          error = "bad value";
          return;
        }
      } else {
        call.snmp_add_null_var(pdu, name, length);
      }
    }
    // On success snmp_send takes over the PDU and frees it; on failure it returns 0 and the PDU
    // must be freed here. The returned id is what OnEvent matches replies against.
    requestId = call.snmp_send(m_handle, pdu);
    if (requestId == 0) {
      error = call.snmp_api_errstring(m_handle->s_snmp_errno);
      call.snmp_free_pdu(pdu);
    }
  });
  CSnmpChannel::DeviceFlags& flags = m_channel.FlagsOf(m_device);
  if (requestId != 0) {
    m_requestId = requestId;
    flags.sendFailureReported = false;
    return true;
  }
  if (!flags.sendFailureReported) {
    CString text;
    // When the library calls did not run there is no library error to quote, so a fixed text gives
    // the reason.
    if (!bound) text.LoadString(strings::kSessionNotValid);
    const std::u16string reason = bound ? nx::text::AnsiToUtf16(error) : std::u16string(text);
    FwLogMessage(strings::kTransactionNotSent, reason.c_str());
    flags.sendFailureReported = true;
  }
  // Makes the next SettingsDiffer answer true even though no setting has changed.
  m_changed = true;
  return false;
}

void CSnmpDeviceSession::OnEvent(int operation, int requestId, const SnmpPdu* pdu) {
  // Drops events that belong to another request. With request 12 outstanding, a late reply to 11
  // is ignored instead of being taken for the answer to 12.
  if (requestId != m_requestId || m_current == nullptr || m_current->Idle()) return;
  switch (operation) {
    case NETSNMP_CALLBACK_OP_RECEIVED_MESSAGE:
      if (pdu != nullptr) m_current->OnResponse(*pdu);
      break;
    case NETSNMP_CALLBACK_OP_TIMED_OUT:
      m_current->OnTimeout();
      break;
    case NETSNMP_CALLBACK_OP_SEND_FAILED:
      m_current->Complete(false);
      break;
    default:
      break;
  }
}

void CSnmpDeviceSession::OnTrap(const SnmpPdu& pdu) {
  // Any trap that arrives proves that the listener works, so this comes before the source test and
  // lets a later listener failure be logged again.
  m_channel.FlagsOf(m_device).trapFailureReported = false;
  // Traps from other senders, and those without a known source, are not for this device.
  if (!pdu.hasSource || pdu.source != m_agentAddress) return;
  DispatchTrap(m_device, pdu, m_settings);
}

// ---- The transaction ----

void CSnmpTransaction::Start(CSnmpRequestList list, int pduType) {
  m_list = std::move(list);
  m_cycle.Begin(*m_session.Device());
  m_learningType = false;
  // The first entry decides the kind for the whole list, so a list must not mix kinds. A write
  // request wins over the PDU type passed in.
  CScanTag* first = m_list.entries.empty() ? nullptr : m_list.entries.front().record;
  if (first != nullptr && first->flags.writeRequest) {
    m_kind = Kind::Set;
  } else if (pduType == kPduGetNext) {
    m_kind = Kind::Walk;
    m_walkInstance = 0;
  } else if (first != nullptr && InfoOf(first).kind == TagKind::Analyst) {
    m_kind = Kind::Analyst;
    // The analyst is read one port per request, from 1 to the configured port count, all for the
    // list's single entry.
    m_currentPort = 1;
    m_lastPort = m_session.Settings().networkAnalystNumPorts;
  } else {
    m_kind = Kind::Get;
  }
  if (m_kind == Kind::Walk && first != nullptr) {
    const CSnmpTagInfo& info = InfoOf(first);
    m_walkRoot = OidOf(info);
    m_walkNext = m_walkRoot;
    auto lock = Registry().Hold();
    // The walk stops at the highest instance a tag asks for: tags for [2] and [5] read five rows.
    // A limit of 0 means walking to the end of the column.
    m_walkLimit = info.object != nullptr ? info.object->HighestRequestedInstance() : 0;
  }
}

// Builds the next PDU purely from the transaction's state, so the same call serves a first
// request, the next walk step, the next port and the rest of a partly failed read. False means
// there is nothing to send.
bool CSnmpTransaction::Plan(PduPlan& plan) {
  plan = PduPlan{};
  if (m_kind == Kind::Idle || m_list.entries.empty()) return false;
  switch (m_kind) {
    case Kind::Get:
      for (const RequestEntry& entry : m_list.entries) {
        // Entries already answered are left out, which is how a read goes on after OnErrorStatus
        // has failed one of them.
        if (entry.state == kEntryPending) plan.vars.push_back({OidOf(InfoOf(entry.record))});
      }
      return !plan.vars.empty();
    case Kind::Walk:
      plan.type = kPduGetNext;
      plan.vars.push_back({m_walkNext});
      return true;
    case Kind::Analyst: {
      const auto port = static_cast<std::uint32_t>(m_currentPort);
      if (m_standardCounters) {
        for (std::uint32_t column : kStandardColumns) plan.vars.push_back({{1, 3, 6, 1, 2, 1, 2, 2, 1, column, port}});
      } else {
        for (std::uint32_t column : kHighCapacityColumns) {
          plan.vars.push_back({{1, 3, 6, 1, 2, 1, 31, 1, 1, 1, column, port}});
        }
      }
      // The interface speed comes last in both forms, giving 7 bindings for standard and 9 for
      // high-capacity counters.
      plan.vars.push_back({{1, 3, 6, 1, 2, 1, 2, 2, 1, 5, port}});
      return true;
    }
    case Kind::Set: {
      auto lock = Registry().Hold();
      const CSnmpTagInfo& first = InfoOf(m_list.entries.front().record);
      // '=' means that the object's type is not known yet. A read goes out first, m_learningType
      // tells OnReply to take the type from its answer, and the next Plan then builds the real
      // SET.
      if (first.object == nullptr || first.object->writeType == '=') {
        m_learningType = true;
        plan.vars.push_back({OidOf(first)});
        return true;
      }
      plan.type = kPduSet;
      for (const RequestEntry& entry : m_list.entries) {
        const CSnmpTagInfo& info = InfoOf(entry.record);
        if (info.object == nullptr) return false;
        const char letter = info.object->writeType;
        plan.vars.push_back({OidOf(info), letter, WriteText(entry.record->writeValue, letter)});
      }
      return true;
    }
    case Kind::Idle:
      break;
  }
  return false;
}

// The send is recorded in the cycle only once the library has accepted the PDU.
bool CSnmpTransaction::Post() {
  PduPlan plan;
  if (!Plan(plan) || !m_session.Send(plan)) return false;
  m_cycle.Sent(true);
  return true;
}

void CSnmpTransaction::SendNext() {
  // With nothing left to plan or a failed send no reply will come, so the transaction has to end
  // here.
  if (!Post()) Complete(false);
}

RequestEntry* CSnmpTransaction::EntryOf(const Oid& name) {
  for (RequestEntry& entry : m_list.entries) {
    // Only pending entries match. When two tags ask for the same OID, the first binding answers
    // the first entry and the second binding the next one.
    if (entry.state == kEntryPending && OidOf(InfoOf(entry.record)) == name) return &entry;
  }
  return nullptr;
}

void CSnmpTransaction::OnReply(const SnmpPdu& pdu) {
  // A report (SNMPv3: unknown user, wrong digest, ...) refuses the request.
  if (pdu.command == SNMP_MSG_REPORT) {
    Complete(false);
    return;
  }
  // The analyst sees error statuses itself, because they are its cue to fall back to standard
  // counters.
  if (pdu.errorStatus != 0 && m_kind != Kind::Analyst) {
    OnErrorStatus(pdu);
    return;
  }
  if (m_learningType) {
    char letter = '=';
    if (!pdu.vars.empty()) letter = LearnedLetter(pdu.vars.front());
    {
      // The inner scope releases the lock before SendNext, whose Plan takes it again, and before
      // Complete.
      auto lock = Registry().Hold();
      const CSnmpTagInfo& first = InfoOf(m_list.entries.front().record);
      if (first.object != nullptr && letter != '=') first.object->writeType = letter;
    }
    if (letter == '=') {
      Complete(false);
      return;
    }
    // Must be cleared before SendNext, or the reply to the SET would be taken for another type
    // answer.
    m_learningType = false;
    SendNext();
    return;
  }
  switch (m_kind) {
    case Kind::Analyst: {
      const int result = OnAnalystResponse(pdu);
      if (result == 1) {
        SendNext();
      } else {
        // Also reached when the analyst failed; the entry's own state then carries the failure.
        Complete(true);
      }
      return;
    }
    case Kind::Get:
      OnGetResponse(pdu);
      return;
    case Kind::Set:
      // The reply repeats the bindings that were set. Each entry with a matching name succeeds,
      // duplicates included; an entry that is not named keeps its state.
      for (const SnmpVar& var : pdu.vars) {
        for (RequestEntry& entry : m_list.entries) {
          if (OidOf(InfoOf(entry.record)) == var.name) entry.state = kEntrySucceeded;
        }
      }
      Complete(true);
      return;
    case Kind::Walk:
      OnWalkResponse(pdu);
      return;
    case Kind::Idle:
      return;
  }
}

void CSnmpTransaction::OnErrorStatus(const SnmpPdu& pdu) {
  const long status = pdu.errorStatus;
  // The failing entry: the one at the error index among those asked for, else the first.
  std::vector<RequestEntry*> asked;
  for (RequestEntry& entry : m_list.entries) {
    // The error index counts the bindings of the PDU sent, so this list has to follow Plan's
    // selection and order. With entry A already failed and B and C pending, index 2 means C.
    if (m_kind != Kind::Get || entry.state == kEntryPending) asked.push_back(&entry);
  }
  if (asked.empty()) {
    Complete(false);
    return;
  }
  const long index = pdu.errorIndex;
  // The index is 1-based; 0 or a number past the end falls back to the first entry asked for.
  RequestEntry& failing = *asked[index >= 1 && static_cast<std::size_t>(index) <= asked.size() ? index - 1 : 0];
  CSnmpTagInfo& info = InfoOf(failing.record);
  const std::u16string address = AddressOf(failing.record);
  const std::u16string channelName = Name(m_channel.Channel());
  const std::u16string deviceName = Name(m_session.Device());
  if (status == SNMP_ERR_TOOBIG) {
    FwLogMessage(strings::kFirstErrorStatus, channelName.c_str(), deviceName.c_str());
    // Tells the channel, which receives the list on completion, that the reply did not fit.
    m_list.tooBig = true;
  } else if (status == SNMP_ERR_NOSUCHNAME) {
    // Logged once per tag, and only when the device is set to report missing objects.
    if (m_session.Settings().logErrorForNonExistingTag != 0 && !info.noSuchNameReported) {
      FwLogMessage(strings::kFirstErrorStatus + 1, address.c_str(), channelName.c_str(), deviceName.c_str());
      info.noSuchNameReported = true;
    }
  } else if (status >= 3 && status <= 17) {
    // The message ids are consecutive from status 1 on, so status 5 uses the first id plus 4.
    FwLogMessage(strings::kFirstErrorStatus + static_cast<UINT>(status) - 1, address.c_str(), channelName.c_str(),
                 deviceName.c_str());
    // From now on OnGetResponse logs no missing object or instance for this tag.
    if (status == SNMP_ERR_NOTWRITABLE) info.noSuchReportsSuppressed = true;
  }
  if (status == SNMP_ERR_TOOBIG || m_kind != Kind::Get) {
    Complete(false);
    return;
  }
  // Any other status of a read: the failing tag is answered now, the rest asked again.
  failing.state = kEntryFailed;
  // Each round takes one entry out of the pending ones, so the repeats end after at most as many
  // rounds as there are entries.
  SendNext();
}

void CSnmpTransaction::OnGetResponse(const SnmpPdu& pdu) {
  const std::u16string channelName = Name(m_channel.Channel());
  const std::u16string deviceName = Name(m_session.Device());
  const DWORD now = GetTickCount();
  for (const SnmpVar& var : pdu.vars) {
    RequestEntry* entry = EntryOf(var.name);
    if (entry == nullptr) continue;
    CSnmpTagInfo& info = InfoOf(entry->record);
    // These types are per-binding exceptions: one tag fails while the others in the same reply
    // still get their values.
    if (var.type == kAsnNoSuchObject || var.type == kAsnNoSuchInstance || var.type == kAsnEndOfMibView) {
      const bool object = var.type == kAsnNoSuchObject;
      bool& reported = object ? info.noSuchObjectReported : info.noSuchInstanceReported;
      if (!reported && !info.noSuchReportsSuppressed) {
        const std::u16string address = AddressOf(entry->record);
        FwLogMessage(object ? strings::kNoSuchObject : strings::kNoSuchInstance, address.c_str(), channelName.c_str(),
                     deviceName.c_str());
      }
      // Set even when the message was suppressed. Object and instance have a flag each, so each is
      // logged once per tag.
      reported = true;
      entry->state = kEntryFailed;
      continue;
    }
    if (info.object == nullptr) {
      entry->state = kEntryFailed;
      continue;
    }
    char letter;
    {
      auto lock = Registry().Hold();
      // The first answer teaches the write type, which spares a later SET its preliminary read.
      if (info.object->writeType == '=') info.object->writeType = LearnedLetter(var);
      letter = info.object->writeType;
    }
    const CVariantValue value = ConvertValue(var, ScalarType(static_cast<int>(entry->record->dataType)), letter);
    auto lock = Registry().Hold();
    // Time and value change under one lock, so a reader does not see a new value with an old time.
    info.object->StampSample(now);
    info.object->StoreSample(value);
    entry->state = kEntrySucceeded;
  }
  Complete(true);
}

void CSnmpTransaction::OnWalkResponse(const SnmpPdu& pdu) {
  CScanTag* record = m_list.entries.front().record;
  CSnmpTagInfo& info = InfoOf(record);
  const SnmpVar* var = pdu.vars.empty() ? nullptr : &pdu.vars.front();
  // The reply must lie strictly below the walked OID. For a root ending in 10, a name ending in
  // 10.1 belongs to the column and one ending in 11.1 ends the walk. The size test comes first
  // because the comparison reads as many arcs as the root has.
  const bool inColumn = var != nullptr && var->name.size() > m_walkRoot.size() &&
                        std::equal(m_walkRoot.begin(), m_walkRoot.end(), var->name.begin()) &&
                        var->type != kAsnEndOfMibView && var->type != kAsnNoSuchObject &&
                        var->type != kAsnNoSuchInstance;
  bool done = !inColumn;
  if (inColumn && info.object != nullptr) {
    // The next GETNEXT starts from the name just returned; without this the walk would read the
    // same row again.
    m_walkNext = var->name;
    const CVariantValue value = ConvertValue(*var, ScalarType(static_cast<int>(record->dataType)), 's', false);
    auto lock = Registry().Hold();
    // Instances are numbered in the order found, not by their index in the OID: rows 1, 5 and 9
    // become instances 1, 2 and 3.
    info.object->StoreInstanceSample(m_walkInstance + 1, value);
    info.object->writeType = LearnedLetter(*var);
    ++m_walkInstance;
    // The first test keeps a limit of 0 from being counted down, so it stays unlimited.
    if (m_walkLimit > 0 && --m_walkLimit == 0) done = true;
  } else if (inColumn) {
    done = true;
  }
  if (!done) {
    SendNext();
    return;
  }
  {
    auto lock = Registry().Hold();
    if (info.object != nullptr) {
      // Removes rows left over from a longer walk: after 8 rows earlier and 6 now, 6 histories
      // remain. A walk without rows removes them all and still succeeds.
      info.object->TrimInstances(m_walkInstance);
      // One stamp covers the whole walk, so the time between samples is the time between walks,
      // not between rows.
      info.object->StampSample(GetTickCount());
    }
  }
  m_list.entries.front().state = kEntrySucceeded;
  Complete(true);
}

// Returns 1 when another request must follow, 0 when the last port is done and 2 when the analyst
// has failed.
int CSnmpTransaction::OnAnalystResponse(const SnmpPdu& pdu) {
  CScanTag* first = m_list.entries.front().record;
  CDevice* device = m_session.Device();
  const auto fail = [&](bool logNotSupported) {
    if (logNotSupported) {
      CString name;
      first->GetDeviceName(name);
      FwLogMessage(strings::kAnalystNotSupported, static_cast<const WCHAR*>(name));
    }
    auto lock = Registry().Hold();
    if (CNetworkAnalyst* analyst = Registry().AnalystOf(device)) analyst->MarkFailed();
    m_list.entries.front().state = kEntryFailed;
    return 2;
  };
  const std::size_t expected = m_standardCounters ? 7 : 9;
  bool exception = pdu.vars.size() < expected;
  for (std::size_t i = 0; i < std::min(expected, pdu.vars.size()); ++i) {
    // The three exception types 0x80 to 0x82 have the top bit set; the value types, 0x01 to 0x46,
    // do not.
    if ((pdu.vars[i].type & 0x80) != 0) exception = true;
  }
  if (pdu.errorStatus != 0 || exception) {
    if (!m_standardCounters) {
      // The port number stays as it is, so the same port is asked again with the 32-bit columns.
      // Start does not reset the flag, so this transaction keeps to standard counters afterwards.
      m_standardCounters = true;
      return 1;
    }
    return fail(exception && pdu.errorStatus == 0);
  }
  AnalystCounters c;
  const auto u64 = [&](std::size_t i) {
    const SnmpVar& v = pdu.vars[i];
    // The two halves form one number: high 1 and low 5 give 4294967301. Other types are cut to
    // their low 32 bits.
    return v.type == kAsnCounter64 ? (static_cast<std::uint64_t>(v.high) << 32) | v.low
                                   : static_cast<std::uint64_t>(static_cast<std::uint32_t>(v.integer));
  };
  if (m_standardCounters) {
    c = {u64(0), u64(1), u64(2), u64(3), u64(4), u64(5), static_cast<double>(u64(6))};
  } else {
    // The 64-bit table counts multicast and broadcast packets separately, so these pairs are added
    // to match the single non-unicast columns of the standard table.
    c = {u64(0) + u64(1), u64(2), u64(3), u64(4), u64(5), u64(6) + u64(7), static_cast<double>(u64(8))};
  }
  {
    auto lock = Registry().Hold();
    // The analyst can be gone by now if its last tag was released while the request was under way.
    if (CNetworkAnalyst* analyst = Registry().AnalystOf(device)) analyst->AddSample(m_currentPort, c, GetTickCount());
  }
  if (!counterKindReported) {
    const std::u16string channelName = Name(m_channel.Channel());
    const std::u16string deviceName = Name(device);
    FwLogMessage(strings::kAnalystCounters, channelName.c_str(), deviceName.c_str(),
                 m_standardCounters ? u"Standard-Capacity" : u"High-Capacity");
    counterKindReported = true;
  }
  // The entry succeeds only after the last port; until then it stays pending while further
  // requests follow.
  if (m_currentPort >= m_lastPort) {
    m_list.entries.front().state = kEntrySucceeded;
    return 0;
  }
  ++m_currentPort;
  return 1;
}

void CSnmpTransaction::Complete(bool succeeded) {
  // The list is moved out and the transaction set to idle before the channel is called, so the
  // transaction is already free for new work when the channel handles the result.
  CSnmpRequestList list = std::move(m_list);
  m_list.RemoveAll();
  m_kind = Kind::Idle;
  m_learningType = false;
  m_cycle.Finish();
  m_channel.CompleteTransaction(list, succeeded);
}

}  // namespace nx::snmp
