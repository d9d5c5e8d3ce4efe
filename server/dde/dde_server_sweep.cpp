// The advise sweep: on every tick, the changed items of each conversation are sent, a
// bounded number per conversation, resuming where the last sweep stopped.
#include <algorithm>

#include "server/dde/dde_conversation.h"
#include "server/dde/dde_item.h"
#include "server/dde/dde_server.h"

namespace nx::dde {

template <typename Visit>
void CDdeServer::VisitSweepItems(CDdeConversation& conversation, Visit visit) {
  if (conversation.items == nullptr) return;
  const DWORD visits = std::min(kSweepItemsPerTick, conversation.itemCount) + 1;
  CDdeItem* item = conversation.sweepCursor != nullptr ? conversation.sweepCursor : conversation.items;
  for (DWORD i = 0; i < visits; ++i) {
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
    if (item.TakeChangeToSend()) DdePostAdvise(m_instance, conversation.topic, reinterpret_cast<HSZ>(item.GetKey()));
  });
}

}  // namespace nx::dde
