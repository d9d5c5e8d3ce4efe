// Packed conversations: many items per DDE transaction in "PackedDDE v1.0" messages.
#include "server/dde/dde_conversation.h"
#include "server/dde/dde_item.h"
#include "server/dde/dde_server.h"

namespace nx::dde {

UINT CDdeServer::PackedPoke(CDdeConversation& /*conversation*/, HDDEDATA /*data*/) { return DDE_FNOTPROCESSED; }

void CDdeServer::SweepPackedConversation(CDdeConversation& /*conversation*/) {}

HDDEDATA CDdeServer::NextPackedMessage(CDdeConversation& conversation) {
  const auto data = conversation.outgoing.Pop();
  return data ? *data : nullptr;
}

}  // namespace nx::dde
