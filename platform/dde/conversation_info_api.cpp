// What an application may learn of and keep with its conversations and their asynchronous
// transactions.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/dde/ddeml.h"
#include "platform/dde/state.h"

using nx::dde::Fail;
using nx::dde::State;

namespace nx::dde {
namespace {

// The state of an asynchronous transaction: sent, or answered.
UINT TransactionState(const OutstandingTransaction& transaction) {
  switch (transaction.info.type) {
    case XTYP_REQUEST:
      return transaction.answered ? XST_DATARCVD : XST_REQSENT;
    case XTYP_POKE:
      return transaction.answered ? XST_POKEACKRCVD : XST_POKESENT;
    case XTYP_EXECUTE:
      return transaction.answered ? XST_EXECACKRCVD : XST_EXECSENT;
    case XTYP_ADVSTART:
      return transaction.answered ? XST_ADVACKRCVD : XST_ADVSENT;
    // Every type not named above is reported as an advise stop.
    default:
      return transaction.answered ? XST_UNADVACKRCVD : XST_UNADVSENT;
  }
}

// Flags as this end sees them. The client end of a live conversation with one link gives
// ST_ISLOCAL 0x4, ST_CONNECTED 0x1, ST_CLIENT 0x10 and ST_ADVISE 0x2, together 0x17. ST_ADVISE
// shows on both ends because the links are shared, while ST_BLOCKED depends on this side's own
// hold or on one over its whole instance.
UINT StatusOf(const Conversation& conversation, Side side, const Instance* owner) {
  UINT status = ST_ISLOCAL;
  status |= conversation.terminated ? ST_TERMINATED : ST_CONNECTED;
  if (side == kClient) status |= ST_CLIENT;
  if (conversation.IsSelf()) status |= ST_ISSELF;
  if (!conversation.links.empty()) status |= ST_ADVISE;
  if (conversation.blocked[side] || (owner && owner->blocked)) status |= ST_BLOCKED;
  return status;
}

// Null once the instance is gone, which can happen to the partner of an ended conversation.
HWND WindowOf(DWORD instanceId) {
  auto instance = State::Get().FindInstance(instanceId);
  return instance ? instance->window : nullptr;
}

// The conversation end of a handle and its live instance; both null for an unknown handle.
struct EndOf {
  std::shared_ptr<ConversationEnd> end;
  std::shared_ptr<Instance> owner;
};

// Returns both pointers or neither, so callers test only `end` before they use `owner`.
EndOf Find(HCONV handle) {
  auto& state = State::Get();
  auto end = state.FindConversation(handle);
  if (!end) return {};
  auto owner = state.FindInstance(end->conversation->instance[end->side]);
  if (!owner) return {};
  return EndOf{std::move(end), std::move(owner)};
}

}  // namespace
}  // namespace nx::dde

// Builds the whole answer in a local structure, first for the conversation, then with the fields
// of the chosen transaction laid over it, and copies it out last. A failed call therefore leaves
// the caller's structure untouched.
UINT DdeQueryConvInfo(HCONV conversation, DWORD transaction, CONVINFO* info) {
  using namespace nx::dde;
  auto lock = State::Get().Lock();
  const EndOf found = Find(conversation);
  if (!found.end) return 0;
  Instance& owner = *found.owner;
  if (!info || info->cb == 0) return Fail(owner, DMLERR_INVALIDPARAMETER, 0u);
  Conversation& talk = *found.end->conversation;
  const Side side = found.end->side;
  const Side partner = Other(side);

  CONVINFO result{};
  result.cb = sizeof(CONVINFO);
  result.hUser = talk.user[side];
  result.hConvPartner = AsConv(talk.handle[partner]);
  result.hszSvcPartner = side == kClient ? AsHsz(talk.service.Number()) : nullptr;
  result.hszServiceReq = AsHsz(talk.service.Number());
  result.hszTopic = AsHsz(talk.topic.Number());
  result.wStatus = StatusOf(talk, side, &owner);
  result.wConvst = talk.terminated ? XST_NULL : XST_CONNECTED;
  result.wLastError = owner.lastError;
  result.ConvCtxt = talk.context;
  result.hwnd = owner.window;
  result.hwndPartner = WindowOf(talk.instance[partner]);
  // For QID_SYNC the item, format and type come from the transaction running on this side.
  const TransactionInfo* current = &talk.running[side];
  if (transaction != QID_SYNC) {
    // Outstanding transactions belong to the client end, though both ends share the object that
    // holds them; the server end gets DMLERR_UNFOUND_QUEUE_ID for any number. So does the client
    // once the conversation has ended, since Terminate clears the list.
    const OutstandingTransaction* outstanding = side == kClient ? talk.FindOutstanding(transaction) : nullptr;
    if (!outstanding) return Fail(owner, DMLERR_UNFOUND_QUEUE_ID, 0u);
    current = &outstanding->info;
    // A transaction has its own user value and state, which replace those of the conversation set
    // above.
    result.hUser = outstanding->user;
    result.wConvst = TransactionState(*outstanding);
  }
  result.hszItem = AsHsz(current->item.Number());
  result.wFmt = current->format;
  result.wType = current->type;

  // A caller with less room gets only the leading bytes: with cb 16, 16 bytes are copied and 16 is
  // returned, while the cb field written back holds the full structure size.
  const UINT bytes = std::min<UINT>(info->cb, sizeof(CONVINFO));
  std::memcpy(info, &result, bytes);
  return bytes;
}

BOOL DdeSetUserHandle(HCONV conversation, DWORD transaction, DWORD_PTR user) {
  using namespace nx::dde;
  auto lock = State::Get().Lock();
  const EndOf found = Find(conversation);
  if (!found.end) return FALSE;
  Conversation& talk = *found.end->conversation;
  // Each side has its own value, so the two ends do not overwrite each other's.
  if (transaction == QID_SYNC) {
    talk.user[found.end->side] = user;
    return TRUE;
  }
  OutstandingTransaction* outstanding = found.end->side == kClient ? talk.FindOutstanding(transaction) : nullptr;
  if (!outstanding) return Fail(*found.owner, DMLERR_UNFOUND_QUEUE_ID, FALSE);
  outstanding->user = user;
  return TRUE;
}

BOOL DdeAbandonTransaction(DWORD instanceId, HCONV conversation, DWORD transaction) {
  using namespace nx::dde;
  auto& state = State::Get();
  auto lock = state.Lock();
  auto client = state.FindOwnInstance(instanceId);
  if (!client) return FALSE;
  std::vector<std::shared_ptr<Conversation>> conversations;
  if (conversation) {
    auto end = state.FindConversation(conversation);
    // Only the client end will do: the server's handle is refused even when the instance talks to
    // itself and owns both.
    if (!end || end->side != kClient || end->conversation->instance[kClient] != instanceId) {
      return Fail(*client, DMLERR_INVALIDPARAMETER, FALSE);
    }
    conversations.push_back(end->conversation);
  } else {
    // Without a conversation the transaction number is ignored and everything outstanding is
    // abandoned.
    transaction = 0;
    for (const auto& each : client->conversations) {
      // The instance's list also holds conversations in which it is the server; those are left
      // alone.
      if (each->instance[kClient] == instanceId) conversations.push_back(each);
    }
  }
  const auto abandons = [&](const OutstandingTransaction& each) { return transaction == 0 || each.id == transaction; };
  // A non-zero number implies that a conversation was given, so the list holds exactly one entry
  // and front() is valid.
  if (transaction != 0 && !conversations.front()->FindOutstanding(transaction)) {
    return Fail(*client, DMLERR_UNFOUND_QUEUE_ID, FALSE);
  }
  for (const auto& each : conversations) {
    std::erase_if(each->outstanding, abandons);
    // Completions already on their way are dropped too.
    Purge(*client, [&](const Delivery& delivery) {
      // A completion carries its transaction number in data1, which limits the purge to the one
      // abandoned.
      return delivery.type == XTYP_XACT_COMPLETE && delivery.conversation == each &&
             (transaction == 0 || delivery.data1 == transaction);
    });
  }
  return TRUE;
}
