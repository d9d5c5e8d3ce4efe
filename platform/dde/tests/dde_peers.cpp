#include "dde_peers.h"

#include <gtest/gtest.h>

#include <utility>

namespace nx::dde::testing {
namespace {

HDDEDATA Flags(UINT flags) { return reinterpret_cast<HDDEDATA>(static_cast<std::uintptr_t>(flags)); }

}  // namespace

TextServer::TextServer(DWORD commands, bool registersName) : slot_([this](const Transaction& t) { return Answer(t); }) {
  thread_.Run([&] {
    EXPECT_EQ(DdeInitializeW(&id_, slot_.Function(), commands, 0), DMLERR_NO_ERROR);
    service_ = DdeCreateStringHandleW(id_, u"Server", CP_WINUNICODE);
    topic_ = DdeCreateStringHandleW(id_, u"Topic", CP_WINUNICODE);
    if (registersName) {
      EXPECT_TRUE(DdeNameService(id_, service_, nullptr, DNS_REGISTER));
    }
  });
}

std::optional<CONVCONTEXT> TextServer::LastContext() {
  std::lock_guard lock(valueMutex_);
  return lastContext_;
}

TextServer::~TextServer() { Uninitialize(); }

void TextServer::PostAdvise(const char16_t* topic, const char16_t* item) {
  Run([&] {
    const HSZ topicName = DdeCreateStringHandleW(id_, topic, CP_WINUNICODE);
    const HSZ itemName = DdeCreateStringHandleW(id_, item, CP_WINUNICODE);
    EXPECT_TRUE(DdePostAdvise(id_, topicName, itemName));
    if (topicName) DdeFreeStringHandle(id_, topicName);
    if (itemName) DdeFreeStringHandle(id_, itemName);
  });
}

void TextServer::Uninitialize() {
  Run([&] {
    if (id_ != 0) DdeUninitialize(std::exchange(id_, 0));
  });
}

void TextServer::SetValue(std::string value) {
  std::lock_guard lock(valueMutex_);
  value_ = std::move(value);
}

HDDEDATA TextServer::Answer(const Transaction& t) {
  seen_.Record(id_, t);
  switch (t.type) {
    case XTYP_CONNECT: {
      std::lock_guard lock(valueMutex_);
      lastContext_.reset();
      if (t.data1 != 0) lastContext_ = *reinterpret_cast<const CONVCONTEXT*>(t.data1);
      return Flags(DdeCmpStringHandles(t.hsz1, topic_) == 0);
    }
    case XTYP_WILDCONNECT: {
      if (t.hsz1 && DdeCmpStringHandles(t.hsz1, topic_) != 0) return nullptr;
      const HSZPAIR offered[2] = {{service_, topic_}, {nullptr, nullptr}};
      return DdeCreateDataHandle(id_, reinterpret_cast<const BYTE*>(offered), sizeof(offered), 0, nullptr, 0, 0);
    }
    case XTYP_REQUEST:
    case XTYP_ADVREQ: {
      if (t.type == XTYP_REQUEST && blockRequests > 0) {
        --blockRequests;
        return CBR_BLOCK;
      }
      if (beforeAnswer) beforeAnswer();
      std::lock_guard lock(valueMutex_);
      return TextData(id_, value_);
    }
    case XTYP_POKE:
      return Flags(pokeAnswer.load());
    case XTYP_ADVSTART:
      return Flags(TRUE);
    default:
      return nullptr;
  }
}

Client::Client(DWORD commands)
    : slot_([this](const Transaction& t) {
        if (during) during(t);
        seen_.Record(id_, t);
        return t.type == XTYP_ADVDATA ? Flags(DDE_FACK) : nullptr;
      }) {
  EXPECT_EQ(DdeInitializeW(&id_, slot_.Function(), commands, 0), DMLERR_NO_ERROR);
}

Client::~Client() { DdeUninitialize(id_); }

HCONV Client::Connect(const char16_t* service, const char16_t* topic) const {
  return DdeConnect(id_, Name(service), Name(topic), nullptr);
}

HDDEDATA Client::Transact(HCONV conversation, const char16_t* item, UINT type, DWORD timeoutMs, const std::string& data,
                          DWORD* status) const {
  DWORD result = 0;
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
