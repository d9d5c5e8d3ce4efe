/*
 * Gives the tests a server and a client whose callbacks are recorded and answered. The server's
 * DDE calls are handed to its own thread with Run, and its callbacks arrive there in Answer, which
 * records the transaction, lets the planned call site override the outcome, and otherwise builds
 * the usual answer. The value and the last context are shared between threads under one mutex.
 */
#include "dde_peers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <utility>

namespace nx::dde::testing {
namespace {

// Callbacks return every kind of answer as HDDEDATA, so flags and booleans travel in the handle's
// bits.
HDDEDATA Flags(UINT flags) { return reinterpret_cast<HDDEDATA>(static_cast<std::uintptr_t>(flags)); }

}  // namespace

TextServer::TextServer(DWORD commands, bool registersName)
    : m_slot([this](const Transaction& t) { return Answer(t); }) {
  // DDEML ties an instance to the thread that initialises it, so this must run on the server's
  // thread for callbacks to arrive there. Run blocks, so the id is set when the constructor
  // returns.
  m_thread.Run([&] {
    EXPECT_EQ(DdeInitializeW(&m_id, m_slot.Function(), commands, 0), DMLERR_NO_ERROR);
    m_service = DdeCreateStringHandleW(m_id, u"Server", CP_WINUNICODE);
    m_topic = DdeCreateStringHandleW(m_id, u"Topic", CP_WINUNICODE);
    if (registersName) {
      EXPECT_TRUE(DdeNameService(m_id, m_service, nullptr, DNS_REGISTER));
    }
  });
}

std::optional<CONVCONTEXT> TextServer::LastContext() {
  std::lock_guard lock(m_valueMutex);
  return m_lastContext;
}

TextServer::~TextServer() {
  calls.Close();  // a transaction hung in the server's thread returns, so that it can stop
  Uninitialize();
}

void TextServer::PostAdvise(const char16_t* topic, const char16_t* item) {
  Run([&] {
    // A null text gives a null handle, which DdePostAdvise takes as any topic or item; hence the
    // checks before freeing.
    const HSZ topicName = DdeCreateStringHandleW(m_id, topic, CP_WINUNICODE);
    const HSZ itemName = DdeCreateStringHandleW(m_id, item, CP_WINUNICODE);
    EXPECT_TRUE(DdePostAdvise(m_id, topicName, itemName));
    if (topicName) DdeFreeStringHandle(m_id, topicName);
    if (itemName) DdeFreeStringHandle(m_id, itemName);
  });
}

void TextServer::Uninitialize() {
  Run([&] {
    // The id is cleared before the call, so uninitialising twice, as after an explicit call and
    // then the destructor, has no further effect.
    if (m_id != 0) DdeUninitialize(std::exchange(m_id, 0));
  });
}

void TextServer::SetValue(std::string value) {
  std::lock_guard lock(m_valueMutex);
  m_value = std::move(value);
}

HDDEDATA TextServer::Answer(const Transaction& t) {
  // Recording comes first, so transactions that are refused or hang are counted too.
  m_seen.Record(m_id, t);
  const auto planned = [&](const char* name) {
    // The item is in hsz2, as in "Request Item"; for a connect hsz2 is the service, giving
    // "Connect Server". The narrowing to char suits ASCII names.
    const std::u16string item = t.hsz2 ? TextOf(m_id, t.hsz2) : TextOf(m_id, t.hsz1);
    return calls.Enter(name, std::string(name) + " " + std::string(item.begin(), item.end()));
  };
  switch (t.type) {
    case XTYP_CONNECT: {
      if (const auto result = planned("Connect").result) return Flags(static_cast<UINT>(*result));
      std::lock_guard lock(m_valueMutex);
      m_lastContext.reset();
      // data1 points at a context that is valid during the callback, so it is copied.
      if (t.data1 != 0) m_lastContext = *reinterpret_cast<const CONVCONTEXT*>(t.data1);
      return Flags(DdeCmpStringHandles(t.hsz1, m_topic) == 0);
    }
    case XTYP_WILDCONNECT: {
      if (t.hsz1 && DdeCmpStringHandles(t.hsz1, m_topic) != 0) return nullptr;
      // A pair of null handles ends the list.
      const HSZPAIR offered[2] = {{m_service, m_topic}, {nullptr, nullptr}};
      return DdeCreateDataHandle(m_id, reinterpret_cast<const BYTE*>(offered), sizeof(offered), 0, nullptr, 0, 0);
    }
    case XTYP_REQUEST:
    case XTYP_ADVREQ: {
      const sim::CallOutcome outcome = planned(t.type == XTYP_REQUEST ? "Request" : "AdviseRequest");
      // Going through the signed type keeps -1 as all bits set, which is CBR_BLOCK.
      if (outcome.result) return reinterpret_cast<HDDEDATA>(static_cast<std::intptr_t>(*outcome.result));
      if (!outcome.callback) return nullptr;
      if (t.type == XTYP_REQUEST && blockRequests > 0) {
        // DDEML presents a blocked transaction again once callbacks are enabled, so the countdown
        // lets it be answered then.
        --blockRequests;
        return CBR_BLOCK;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(outcome.callbackAfterMs));
      // Runs before the lock is taken, so it may call SetValue without deadlock.
      if (beforeAnswer) beforeAnswer();
      std::lock_guard lock(m_valueMutex);
      return TextData(m_id, m_value);
    }
    case XTYP_POKE:
      return Flags(static_cast<UINT>(planned("Poke").result.value_or(pokeAnswer.load())));
    case XTYP_ADVSTART:
      return Flags(static_cast<UINT>(planned("AdviseStart").result.value_or(TRUE)));
    default:
      return nullptr;
  }
}

Client::Client(DWORD commands)
    : m_slot([this](const Transaction& t) {
        // Runs before the record is made, so whoever waits for the count knows this has finished.
        if (during) during(t);
        m_seen.Record(m_id, t);
        return t.type == XTYP_ADVDATA ? Flags(DDE_FACK) : nullptr;
      }) {
  EXPECT_EQ(DdeInitializeW(&m_id, m_slot.Function(), commands, 0), DMLERR_NO_ERROR);
}

Client::~Client() { DdeUninitialize(m_id); }

HCONV Client::Connect(const char16_t* service, const char16_t* topic) const {
  return DdeConnect(m_id, Name(service), Name(topic), nullptr);
}

HDDEDATA Client::Transact(HCONV conversation, const char16_t* item, UINT type, DWORD timeoutMs, const std::string& data,
                          DWORD* status) const {
  DWORD result = 0;
  // Empty data becomes a null pointer with size 0, as requests and advise transactions need. Other
  // text includes its null: "17" is sent as 3 bytes.
  const BYTE* bytes = data.empty() ? nullptr : reinterpret_cast<const BYTE*>(data.c_str());
  const DWORD size = data.empty() ? 0 : static_cast<DWORD>(data.size() + 1);
  HDDEDATA answer = DdeClientTransaction(bytes, size, conversation, Name(item), CF_TEXT, type, timeoutMs, &result);
  if (status) *status = result;
  return answer;
}

std::optional<std::string> Client::Request(HCONV conversation, const char16_t* item, DWORD timeoutMs) const {
  HDDEDATA answer = Transact(conversation, item, XTYP_REQUEST, timeoutMs);
  if (!answer) return std::nullopt;
  std::string text = BytesOf(answer);
  // The handle from a synchronous request is the client's to free, once the bytes are copied out.
  DdeFreeDataHandle(answer);
  if (!text.empty() && text.back() == '\0') text.pop_back();
  return text;
}

DWORD Client::TransactLater(HCONV conversation, const char16_t* item, UINT type) const {
  DWORD id = 0;
  if (!DdeClientTransaction(nullptr, 0, conversation, Name(item), CF_TEXT, type, TIMEOUT_ASYNC, &id)) return 0;
  return id;
}

}  // namespace nx::dde::testing
