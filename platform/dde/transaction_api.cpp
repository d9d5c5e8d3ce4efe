// Client transactions: request, poke, execute, advise start and stop.
#include <chrono>
#include <optional>

#include "platform/dde/conversation.h"
#include "platform/dde/ddeml.h"
#include "platform/dde/dispatch.h"
#include "platform/dde/state.h"

using nx::dde::Fail;
using nx::dde::NumberOf;
using nx::dde::State;

namespace nx::dde {
namespace {

constexpr UINT kLinkFlags = XTYPF_NODATA | XTYPF_ACKREQ;

// What a server's answer means for the client.
struct Outcome {
  std::uintptr_t value = 0;  // a library-owned data handle (requests) or TRUE; 0 on failure
  DWORD status = 0;
  UINT error = DMLERR_NO_ERROR;
};

UINT TimeoutError(UINT type) {
  switch (type) {
    case XTYP_REQUEST:
      return DMLERR_DATAACKTIMEOUT;
    case XTYP_POKE:
      return DMLERR_POKEACKTIMEOUT;
    case XTYP_EXECUTE:
      return DMLERR_EXECACKTIMEOUT;
    case XTYP_ADVSTART:
      return DMLERR_ADVACKTIMEOUT;
    default:
      return DMLERR_UNADVACKTIMEOUT;
  }
}

// The server's answer to a transaction (nothing when the transaction was dropped, as when its
// conversation ended). An accepted advise start makes (or updates) the link.
Outcome Judge(Conversation& conversation, UINT type, UINT linkFlags, std::uintptr_t item, UINT format,
              bool advisesRefused, std::optional<std::uintptr_t> answer) {
  if (!answer || conversation.terminated) {
    if (answer && type == XTYP_REQUEST) DataTable::Instance().Discard(DataTable::Instance().TakeOver(*answer));
    return Outcome{0, 0, DMLERR_NO_CONV_ESTABLISHED};
  }
  switch (type) {
    case XTYP_REQUEST:
      if (const std::uintptr_t data = DataTable::Instance().TakeOver(*answer)) return Outcome{data, DDE_FACK};
      return Outcome{0, 0, DMLERR_NOTPROCESSED};
    case XTYP_POKE:
    case XTYP_EXECUTE: {
      const DWORD status = LOWORD(static_cast<DWORD>(*answer));
      if (status & DDE_FACK) return Outcome{TRUE, status};
      return Outcome{0, status, (status & DDE_FBUSY) ? DMLERR_BUSY : DMLERR_NOTPROCESSED};
    }
    case XTYP_ADVSTART:
      if (*answer == 0) return Outcome{0, 0, DMLERR_NOTPROCESSED};
      AddOrUpdateLink(conversation, item, format, linkFlags & XTYPF_NODATA, linkFlags & XTYPF_ACKREQ);
      return Outcome{TRUE, DDE_FACK};
    default:  // XTYP_ADVSTOP: the link went when the client asked, unless the server refuses advises
      if (advisesRefused) return Outcome{0, DDE_FNOTPROCESSED, DMLERR_NOTPROCESSED};
      return Outcome{TRUE, DDE_FACK};
  }
}

struct Request {
  std::shared_ptr<Conversation> conversation;
  UINT type;
  UINT linkFlags;
  HszRef item;
  UINT format;
  bool advisesRefused;                // the server was made with CBF_FAIL_ADVISES
  DWORD transaction;                  // 0 for a synchronous call
  std::shared_ptr<PendingCall> call;  // null for an asynchronous one
};

// Hands the outcome to the waiting caller, or to the client's callback as XTYP_XACT_COMPLETE.
void Report(const Request& request, std::optional<std::uintptr_t> answer) {
  auto& state = State::Get();
  OutstandingTransaction* outstanding =
      request.call ? nullptr : request.conversation->FindOutstanding(request.transaction);
  const bool abandoned = request.call ? request.call->abandoned : outstanding == nullptr;
  if (abandoned && request.type == XTYP_ADVSTART) answer = 0;  // the caller was told it failed
  Outcome outcome = Judge(*request.conversation, request.type, request.linkFlags, request.item.Number(), request.format,
                          request.advisesRefused, answer);
  const bool isData = request.type == XTYP_REQUEST && outcome.value != 0;
  LentData data(isData ? outcome.value : 0);
  auto client = state.FindInstance(request.conversation->instance[kClient]);
  if (abandoned || !client) return;

  if (request.call) {
    PendingCall& call = *request.call;
    call.value = isData ? data.Release() : outcome.value;
    if (isData) DataTable::Instance().GiveTo(call.value, client->id);
    call.status = outcome.status;
    call.error = outcome.error;
    call.done = true;
    return;
  }
  if (request.conversation->terminated) return;
  outstanding->answered = true;
  Delivery complete;
  complete.type = XTYP_XACT_COMPLETE;
  complete.format = request.format;
  complete.conversation = request.conversation;
  complete.side = kClient;
  complete.hsz1 = request.conversation->topic;
  complete.hsz2 = request.item;
  complete.data = std::move(data);
  complete.plainData = isData ? 0 : outcome.value;
  complete.data1 = request.transaction;
  complete.data2 = outcome.status;
  // The transaction is outstanding until its completion has run (or is dropped).
  complete.finish = [conversation = request.conversation, id = request.transaction](std::optional<std::uintptr_t>) {
    std::erase_if(conversation->outstanding, [&](const OutstandingTransaction& each) { return each.id == id; });
  };
  Deliver(*client, std::move(complete));
}

bool NeedsItem(UINT type) { return type != XTYP_EXECUTE; }
bool CarriesData(UINT type) { return type == XTYP_POKE || type == XTYP_EXECUTE; }

bool IsClientTransaction(UINT type) {
  switch (type) {
    case XTYP_REQUEST:
    case XTYP_POKE:
    case XTYP_EXECUTE:
    case XTYP_ADVSTART:
    case XTYP_ADVSTOP:
      return true;
    default:
      return false;
  }
}

}  // namespace
}  // namespace nx::dde

HDDEDATA DdeClientTransaction(const BYTE* data, DWORD size, HCONV conversation, HSZ item, UINT format, UINT type,
                              DWORD timeoutMs, DWORD* result) {
  using namespace nx::dde;
  auto& state = State::Get();
  auto lock = state.Lock();
  auto end = state.FindConversation(conversation);
  if (!end) return nullptr;
  auto client = state.FindOwnInstance(end->conversation->instance[end->side]);
  if (!client) return nullptr;
  const UINT baseType = type & ~kLinkFlags;
  const UINT linkFlags = type & kLinkFlags;
  HszRef itemName(NumberOf(item));
  const bool badItem = NeedsItem(baseType) && (!itemName || format == 0);
  const bool badData = CarriesData(baseType) && (!data || size == 0xFFFFFFFFu);
  if (end->side != kClient || !IsClientTransaction(baseType) || (linkFlags && baseType != XTYP_ADVSTART) || badItem ||
      badData) {
    return Fail(*client, DMLERR_INVALIDPARAMETER, nullptr);
  }
  const auto& talk = end->conversation;
  auto server = state.FindInstance(talk->instance[kServer]);
  if (talk->terminated || !server) return Fail(*client, DMLERR_NO_CONV_ESTABLISHED, nullptr);
  const bool async = timeoutMs == TIMEOUT_ASYNC;
  if (!async && client->inSyncCall) return Fail(*client, DMLERR_REENTRANCY, nullptr);
  // A server that refuses advises answers every advise stop; otherwise the link must exist,
  // and goes at once.
  const bool advisesRefused = (server->commands & CBF_FAIL_ADVISES) != 0;
  if (baseType == XTYP_ADVSTOP && !advisesRefused) {
    Link* link = talk->FindLink(itemName.Number(), format);
    if (!link) return Fail(*client, DMLERR_NOTPROCESSED, nullptr);
    RemoveLink(talk, link->id);
  }

  Request request{talk,
                  baseType,
                  linkFlags,
                  itemName,
                  format,
                  advisesRefused,
                  async ? client->nextTransaction++ : 0,
                  async ? nullptr : std::make_shared<PendingCall>()};
  Delivery ask;
  ask.type = baseType;
  ask.format = format;
  ask.conversation = talk;
  ask.side = kServer;
  ask.hsz1 = talk->topic;
  ask.hsz2 = itemName;
  if (CarriesData(baseType)) ask.data = LentData(DataTable::Instance().Create(0, data, size, false));
  ask.call = request.call;
  ask.finish = [request](std::optional<std::uintptr_t> answer) { Report(request, answer); };
  if (CarriesData(baseType) && ask.data.Number() == 0) return Fail(*client, DMLERR_MEMORY_ERROR, nullptr);
  if (!Deliver(*server, std::move(ask))) {
    if (request.call) Withdraw(*server, *request.call);
    return Fail(*client, DMLERR_POSTMSG_FAILED, nullptr);
  }
  if (async) {
    talk->outstanding.push_back(OutstandingTransaction{request.transaction, {baseType, itemName, format}});
    if (result) *result = request.transaction;
    return AsData(TRUE);
  }

  PendingCall& call = *request.call;
  client->inSyncCall = true;
  const bool done = WaitForCall(lock, call, Clock::now() + std::chrono::milliseconds(timeoutMs));
  client->inSyncCall = false;
  if (!done) {
    call.abandoned = true;
    Withdraw(*server, call);
    return Fail(*client, TimeoutError(baseType), nullptr);
  }
  if (result) *result = call.status;
  if (call.value == 0) return Fail(*client, call.error, nullptr);
  return AsData(call.value);
}
