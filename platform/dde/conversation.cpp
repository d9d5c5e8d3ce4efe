/*
 * Makes and ends conversations and keeps their advise links. One shared Conversation object serves
 * both ends, each with its own handle and both listed in their instances' conversations. Establish
 * publishes it once both handles exist and tells the server. Terminate unlists it, drops what is
 * still queued for it, then queues a single notice for the other end. The functions take no lock
 * themselves: the caller holds the state lock throughout.
 */
#include "platform/dde/conversation.h"

#include <algorithm>

namespace nx::dde {
namespace {

// Ids start at 1 and are not reused, so an advise answer that arrives after its link was removed
// finds nothing, even if a new link for the same item and format exists by then.
std::uint64_t NextLinkId() {
  static std::uint64_t next = 0;  // state lock held
  return ++next;
}

// Both instances of the conversation (one for a conversation with itself) that still exist,
// alive or being uninitialised.
std::vector<std::shared_ptr<Instance>> InstancesOf(const Conversation& conversation) {
  std::vector<std::shared_ptr<Instance>> found;
  for (const auto& instance : State::Get().Instances()) {
    if (instance->id == conversation.instance[kClient] || instance->id == conversation.instance[kServer]) {
      found.push_back(instance);
    }
  }
  return found;
}

}  // namespace

std::shared_ptr<Conversation> Establish(Instance& client, Instance& server, const HszRef& service, const HszRef& topic,
                                        const CONVCONTEXT& context) {
  auto& state = State::Get();
  auto conversation = std::make_shared<Conversation>();
  conversation->instance[kClient] = client.id;
  conversation->instance[kServer] = server.id;
  conversation->service = service;
  conversation->topic = topic;
  conversation->context = context;
  for (const Side side : {kClient, kServer}) {
    conversation->handle[side] = state.AddConversationHandle(conversation, side);
  }
  // Nothing has been listed or queued yet, so giving the handles back is all the undoing a failure
  // needs.
  if (conversation->handle[kClient] == 0 || conversation->handle[kServer] == 0) {
    for (const Side side : {kClient, kServer}) state.RetireConversationHandle(conversation->handle[side]);
    return nullptr;
  }
  client.conversations.push_back(conversation);
  // A conversation with itself is listed once; a second entry would make DdePostAdvise ask for
  // each of its links twice.
  if (&server != &client) server.conversations.push_back(conversation);

  Delivery confirm;
  confirm.type = XTYP_CONNECT_CONFIRM;
  confirm.conversation = conversation;
  confirm.side = kServer;
  confirm.hsz1 = topic;
  confirm.hsz2 = service;
  confirm.data2 = conversation->IsSelf();
  Deliver(server, std::move(confirm), true);
  return conversation;
}

// Order matters here: the flag is set first so that a second call does nothing, and the purge
// comes before the notice is queued, because the purge matches every delivery of this conversation
// and would take the notice with it.
void Terminate(const std::shared_ptr<Conversation>& conversation, Side closer) {
  if (conversation->terminated) return;
  auto& state = State::Get();
  conversation->terminated = true;
  conversation->links.clear();
  conversation->outstanding.clear();
  for (const auto& instance : InstancesOf(*conversation)) {
    std::erase(instance->conversations, conversation);
    Purge(*instance, [&](const Delivery& delivery) { return delivery.conversation == conversation; });
  }
  state.RetireConversationHandle(conversation->handle[closer]);

  const Side partnerSide = Other(closer);
  const std::uintptr_t partnerHandle = conversation->handle[partnerSide];
  auto partner = state.FindInstance(conversation->instance[partnerSide]);
  // With no partner instance left, no callback will run to retire the other handle, so it goes
  // now.
  if (!partner) {
    state.RetireConversationHandle(partnerHandle);
    return;
  }
  Delivery notice;
  notice.type = XTYP_DISCONNECT;
  notice.conversation = conversation;
  notice.side = partnerSide;
  notice.data2 = conversation->IsSelf();
  // The partner's handle must still resolve while its XTYP_DISCONNECT callback runs, for instance
  // for DdeQueryConvInfo, which then reports ST_TERMINATED.
  notice.finish = [partnerHandle](std::optional<std::uintptr_t>) {
    State::Get().RetireConversationHandle(partnerHandle);
  };
  Deliver(*partner, std::move(notice));
}

void AddOrUpdateLink(Conversation& conversation, std::uintptr_t item, UINT format, bool noData, bool ackRequired) {
  // Starting the same item and format again only changes the flags. The link keeps its id, so
  // updates already waiting still belong to it.
  if (Link* link = conversation.FindLink(item, format)) {
    link->noData = noData;
    link->ackRequired = ackRequired;
    return;
  }
  conversation.links.push_back(Link{NextLinkId(), HszRef(item), format, noData, ackRequired});
}

void RemoveLink(const std::shared_ptr<Conversation>& conversation, std::uint64_t linkId) {
  std::erase_if(conversation->links, [&](const Link& link) { return link.id == linkId; });
  for (const auto& instance : InstancesOf(*conversation)) {
    Purge(*instance,
          [&](const Delivery& delivery) { return delivery.conversation == conversation && delivery.linkId == linkId; });
  }
}

}  // namespace nx::dde
