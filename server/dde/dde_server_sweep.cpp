// The advise sweep: on every tick, the changed items of each conversation are sent, a
// bounded number per conversation, resuming where the last sweep stopped. A packed
// conversation gets one message of values and one of write results per sweep.
#include <algorithm>

#include "server/dde/dde_conversation.h"
#include "server/dde/dde_item.h"
#include "server/dde/dde_server.h"
#include "server/dde/packed_message.h"

namespace nx::dde {

// Walks the item list as a ring, from the saved cursor and back to the head after the last item.
// With items A, B, C, no cursor and a limit of at least three there are four visits, A, B, C, A,
// and the cursor is left on B for the next tick.
template <typename Visit>
void CDdeServer::VisitSweepItems(CDdeConversation& conversation, Visit visit) {
  if (conversation.items == nullptr) return;
  const DWORD visits = std::min(kSweepItemsPerTick, conversation.itemCount) + 1;
  CDdeItem* item = conversation.sweepCursor != nullptr ? conversation.sweepCursor : conversation.items;
  for (DWORD i = 0; i < visits; ++i) {
    // The successor is read before the visit, so the walk does not depend on what the visit does
    // to the item.
    CDdeItem* following = item->GetNextInConversation();
    visit(*item);
    item = following != nullptr ? following : conversation.items;
  }
  conversation.sweepCursor = item;
}

void CDdeServer::AdviseSweep() {
  if (m_instance == 0) return;
  for (CDdeConversation* conversation = m_conversations; conversation != nullptr; conversation = conversation->next) {
    if (conversation->packed) {
      SweepPackedConversation(*conversation);
    } else {
      SweepTextConversation(*conversation);
    }
  }
}

void CDdeServer::SweepTextConversation(CDdeConversation& conversation) {
  VisitSweepItems(conversation, [this, &conversation](CDdeItem& item) {
    // Taking the change consumes it, so an unchanged item is not announced again. The post makes
    // the library ask for the data, which AdviseData answers.
    if (item.TakeChangeToSend()) DdePostAdvise(m_instance, conversation.topic, reinterpret_cast<HSZ>(item.GetKey()));
  });
}

void CDdeServer::SweepPackedConversation(CDdeConversation& conversation) {
  PackedMessageWriter values(PackedType::kValues);
  VisitSweepItems(conversation, [this, &values](CDdeItem& item) {
    // An item due for activation spends this visit on being activated; its value is looked at on a
    // later visit.
    if (item.HasPackedFlags(CDdeItem::kPackedActivateNext)) {
      item.ClearPackedFlags(CDdeItem::kPackedActivateNext);
      Activate(item, true);
      return;
    }
    const auto clientHandle = static_cast<std::uint32_t>(item.GetKey());
    CValue value;
    switch (item.TakePackedChange(value)) {
      case CDdeItem::PackedChange::kNone:
        break;
      case CDdeItem::PackedChange::kNoValue:
        values.Status(clientHandle, kPackedNoValue);
        break;
      case CDdeItem::PackedChange::kChanged:
        values.Status(clientHandle, kPackedOk);
        break;
      case CDdeItem::PackedChange::kValue:
        values.Value(clientHandle, value);
        break;
    }
  });
  if (values.RecordCount() > 0) SendPacked(conversation, values);
  // The conversation's result tells whether the queue is worth opening. Once it is, the queue is
  // drained completely, so all finished writes share one message.
  if (conversation.TakeWriteResult() != CDdeConversation::kNoResult) {
    PackedMessageWriter results(PackedType::kWriteResults);
    while (const auto record = conversation.writeResults.Pop()) {
      results.WriteResult(record->clientHandle, record->succeeded ? kPackedOk : kPackedWriteFailed);
    }
    if (results.RecordCount() > 0) SendPacked(conversation, results);
  }
  // Each advise request of the client's link fetches one queued message.
  if (conversation.outgoing.Count() > 0) DdePostAdvise(m_instance, conversation.topic, m_packedItemName);
}

}  // namespace nx::dde
