// Making and ending conversations, and their advise links. Internal; the state lock is held.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/dde/state.h"

namespace nx::dde {

// A conversation between the two instances on the service and topic; the server is told
// with XTYP_CONNECT_CONFIRM before anything else of it. Null when no handle is left.
std::shared_ptr<Conversation> Establish(Instance& client, Instance& server, const HszRef& service, const HszRef& topic,
                                        const CONVCONTEXT& context);

// Ends the conversation from `closer`'s side: its links go, callbacks still waiting for it are
// dropped, `closer`'s handle is retired at once and the other side is told with
// XTYP_DISCONNECT (its handle is retired after that callback). Nothing when it has ended.
void Terminate(const std::shared_ptr<Conversation>& conversation, Side closer);

void AddOrUpdateLink(Conversation& conversation, std::uintptr_t item, UINT format, bool noData, bool ackRequired);

// Removes the link and the advise requests and data still waiting for it.
void RemoveLink(const std::shared_ptr<Conversation>& conversation, std::uint64_t linkId);

}  // namespace nx::dde
