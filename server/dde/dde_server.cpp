/*
 * Runs the server's life cycle and routes the DDE library's callbacks. Start opens a library
 * instance, registers the names and may publish network shares; Stop undoes this and does nothing
 * if no instance is open. In between, the library calls ServerCallback, which finds the server
 * through g_runningServer and passes the transaction to Dispatch. Dispatch looks up the
 * conversation and hands the work to the method for that transaction type.
 */
#include "server/dde/dde_server.h"

#include "platform/ui/clipboard_formats.h"
#include "server/dde/dde_conversation.h"
#include "server/dde/dde_item.h"
#include "server/dde/dde_server_formats.h"
#include "server/dde/dde_server_host.h"
#include "server/model/driver_host/server_messages.h"

namespace nx::dde {
namespace {

// The running server, which the library's callback reaches.
std::atomic<CDdeServer*> g_runningServer{nullptr};

HDDEDATA ServerCallback(UINT type, UINT format, HCONV conversation, HSZ hsz1, HSZ hsz2, HDDEDATA data,
                        ULONG_PTR /*data1*/, ULONG_PTR /*data2*/) {
  CDdeServer* server = g_runningServer.load();
  return server != nullptr ? server->Dispatch(type, format, conversation, hsz1, hsz2, data) : nullptr;
}

constexpr DWORD kInstanceCommands = APPCLASS_STANDARD | CBF_FAIL_SELFCONNECTIONS | CBF_FAIL_EXECUTES |
                                    CBF_SKIP_REGISTRATIONS | CBF_SKIP_UNREGISTRATIONS;

// The library takes every callback result as a data handle, so flags such as TRUE have to travel
// as one.
HDDEDATA AsAnswer(UINT value) { return reinterpret_cast<HDDEDATA>(static_cast<std::uintptr_t>(value)); }

}  // namespace

CDdeServer::CDdeServer(IDdeServerHost& host, const CString& defaultServiceName)
    : m_host(host),
      m_defaultServiceName(defaultServiceName),
      m_working(defaultServiceName),
      m_registered(defaultServiceName) {
  XlTableFormat();
  PackedFormat();
  m_host.RegisterSettings(m_registered);
  m_working.CopyFrom(m_registered);
}

CDdeServer::~CDdeServer() { Stop(); }

void CDdeServer::Start(const std::vector<CString>& topics) {
  // Settings changed through GetRegisteredSettings while the server runs take effect here, at the
  // next start, because the rest of the code reads m_working.
  m_working.CopyFrom(m_registered);
  m_abandonWaits = false;
  if (!m_working.enabled) return;
  DWORD instance = 0;
  const UINT error = DdeInitializeW(&instance, &ServerCallback, kInstanceCommands, 0);
  if (error != DMLERR_NO_ERROR) {
    m_instance = 0;
    throw error;
  }
  m_instance = instance;
  g_runningServer = this;
  // Callbacks stay off until names, topics and shares are in place, so no client can connect to a
  // half-prepared server.
  DdeEnableCallback(m_instance, nullptr, EC_DISABLE);
  m_serviceName = DdeCreateStringHandleW(m_instance, m_working.serviceName, CP_WINUNICODE);
  m_defaultServiceNameHandle = DdeCreateStringHandleW(m_instance, m_defaultServiceName, CP_WINUNICODE);
  m_dataTopic = DdeCreateStringHandleW(m_instance, kDataTopic, CP_WINUNICODE);
  m_packedItemName = DdeCreateStringHandleW(m_instance, kPackedItem, CP_WINUNICODE);
  DdeNameService(m_instance, m_defaultServiceNameHandle, nullptr, DNS_REGISTER);
  // Equal names yield the same string handle, and registering it once is enough. Both creations
  // are still counted, which is why Stop frees both handles.
  if (m_serviceName != m_defaultServiceNameHandle) DdeNameService(m_instance, m_serviceName, nullptr, DNS_REGISTER);
  m_topics = topics;
  if (m_working.useNetDde) MakeShares(topics);
  DdeEnableCallback(m_instance, nullptr, EC_ENABLEALL);
}

void CDdeServer::Stop() {
  if (m_instance == 0) return;
  if (m_sharesMade) DeleteShares();
  // No new transaction may come in while the conversations are being taken apart. Each
  // EndConversation unlinks the head of the list, which ends the loop that follows.
  DdeEnableCallback(m_instance, nullptr, EC_DISABLE);
  while (m_conversations != nullptr) EndConversation(*m_conversations, true);
  DdeNameService(m_instance, m_defaultServiceNameHandle, nullptr, DNS_UNREGISTER);
  if (m_serviceName != m_defaultServiceNameHandle) DdeNameService(m_instance, m_serviceName, nullptr, DNS_UNREGISTER);
  for (HSZ* name : {&m_serviceName, &m_defaultServiceNameHandle, &m_dataTopic, &m_packedItemName}) {
    DdeFreeStringHandle(m_instance, *name);
    *name = nullptr;
  }
  // The names, string handles and shares depend on the instance, so they go before the library is
  // left.
  m_shares.Withdraw();
  DdeUninitialize(m_instance);
  m_instance = 0;
  CDdeServer* self = this;
  // Clears the pointer only if it still refers to this server, leaving another server's entry
  // alone.
  g_runningServer.compare_exchange_strong(self, nullptr);
}

void CDdeServer::MakeShares(const std::vector<CString>& topics) {
  bool ready = m_shares.IsPrepared() || m_shares.Prepare(m_instance);
  if (ready) ready = m_shares.EnsureNetDdeRunning();
  if (ready) {
    m_sharesMade = m_shares.AddShare(m_defaultServiceName, kDataTopic);
    // AddShare stands left of the || so that it runs for every topic, even after one has
    // succeeded. A single success makes m_sharesMade true; the event is logged only when no share
    // was made.
    for (const CString& topic : topics) m_sharesMade = m_shares.AddShare(m_defaultServiceName, topic) || m_sharesMade;
  }
  if (!m_sharesMade) LogEventById(kEventNoNetDdeShares);
}

void CDdeServer::DeleteShares() {
  m_shares.DeleteShare(kDataTopic);
  for (const CString& topic : m_topics) m_shares.DeleteShare(topic);
  m_sharesMade = false;
}

bool CDdeServer::IsFormatEnabled(UINT format) const {
  if (format == CF_TEXT) return m_working.textAllowed;
  if (format == XlTableFormat()) return m_working.xlTableAllowed;
  if (format == PackedFormat()) return m_working.packedAllowed;
  return false;
}

bool CDdeServer::IsPackedFormat(UINT format) const { return format == PackedFormat(); }

// The function-level try turns any exception into a null answer, as none may pass through the
// library that called.
HDDEDATA CDdeServer::Dispatch(UINT type, UINT format, HCONV conversation, HSZ hsz1, HSZ hsz2, HDDEDATA data) try {
  switch (type) {
    case XTYP_CONNECT:
      return AsAnswer(IsService(hsz2) && IsTopic(hsz1) ? TRUE : FALSE);
    case XTYP_CONNECT_CONFIRM:
      // The names are tested again because this is a separate callback, and it is the one that
      // brings the conversation handle.
      if (IsService(hsz2) && IsTopic(hsz1)) CreateConversation(conversation, hsz1);
      return nullptr;
    case XTYP_DISCONNECT:
      if (CDdeConversation* ended = FindConversation(conversation)) EndConversation(*ended, false);
      return nullptr;
    case XTYP_REQUEST:
    case XTYP_ADVSTART:
    case XTYP_ADVREQ:
    case XTYP_ADVSTOP:
    case XTYP_POKE:
      break;
    default:
      return nullptr;
  }
  // Transactions in a disabled or unknown format are declined before they can fix the
  // conversation's format.
  if (!IsFormatEnabled(format) || conversation == nullptr) return nullptr;
  CDdeConversation* found = FindConversation(conversation);
  if (found == nullptr) return nullptr;
  // The first data transaction sets the format, and with it whether items are kept by name or by
  // server handle. It stays set even if that transaction then fails, until the conversation is
  // reset.
  if (found->format == 0) {
    found->format = format;
    found->packed = IsPackedFormat(format);
  }
  switch (type) {
    case XTYP_REQUEST:
      return Request(*found, hsz2, format);
    case XTYP_ADVSTART:
      return AsAnswer(AdviseStart(*found, hsz2, format) ? TRUE : FALSE);
    case XTYP_ADVREQ:
      return AdviseData(*found, hsz2, format);
    case XTYP_ADVSTOP:
      AdviseStop(*found, hsz2);
      return AsAnswer(TRUE);
    default:
      return AsAnswer(Poke(*found, hsz2, format, data));
  }
} catch (...) {
  return nullptr;
}

}  // namespace nx::dde
