// Advise loops: the server's updates reach the client once per link.
#include <vector>

#include "platform/dde/ddeml.h"
#include "platform/dde/dispatch.h"
#include "platform/dde/state.h"

using nx::dde::Fail;
using nx::dde::NumberOf;
using nx::dde::State;

namespace nx::dde {
namespace {

// A link found when the call began; the link itself may go while callbacks run.
struct DueLink {
  std::shared_ptr<Conversation> conversation;
  std::uint64_t id;
  HszRef item;
  UINT format;
};

// Hands the server's answer to XTYP_ADVREQ to the client as XTYP_ADVDATA: with the data on a
// hot link, without it on a warm one. While an update of a link that wants acknowledgement
// still waits for the client, the newer data takes its place instead of queueing behind it.
void ForwardUpdate(const std::shared_ptr<Conversation>& conversation, std::uint64_t linkId,
                   std::optional<std::uintptr_t> answer) {
  if (!answer || *answer == 0) return;
  LentData data(DataTable::Instance().TakeOver(*answer));
  const Link* link = conversation->FindLink(linkId);
  auto client = State::Get().FindInstance(conversation->instance[kClient]);
  if (data.Number() == 0 || !link || !client) return;
  if (link->noData) data = LentData();
  if (link->ackRequired) {
    for (Delivery& waiting : client->inbox) {
      if (waiting.type == XTYP_ADVDATA && waiting.conversation == conversation && waiting.linkId == linkId) {
        waiting.data = std::move(data);
        return;
      }
    }
  }
  Delivery update;
  update.type = XTYP_ADVDATA;
  update.format = link->format;
  update.conversation = conversation;
  update.side = kClient;
  update.hsz1 = conversation->topic;
  update.hsz2 = link->item;
  update.data = std::move(data);
  update.linkId = linkId;
  Deliver(*client, std::move(update));
}

}  // namespace
}  // namespace nx::dde

BOOL DdePostAdvise(DWORD instanceId, HSZ topic, HSZ item) {
  using namespace nx::dde;
  auto& state = State::Get();
  auto lock = state.Lock();
  auto server = state.FindOwnInstance(instanceId);
  if (!server) return FALSE;
  if (server->IsClientOnly()) return Fail(*server, DMLERR_DLL_USAGE, FALSE);

  std::vector<DueLink> due;
  for (const auto& conversation : server->conversations) {
    if (conversation->instance[kServer] != instanceId || conversation->terminated) continue;
    if (topic && conversation->topic.Number() != NumberOf(topic)) continue;
    for (const Link& link : conversation->links) {
      if (!item || link.item.Number() == NumberOf(item)) {
        due.push_back(DueLink{conversation, link.id, link.item, link.format});
      }
    }
  }
  for (std::size_t i = 0; i < due.size(); ++i) {
    const DueLink& link = due[i];
    // The link may have gone while an earlier callback ran.
    if (link.conversation->terminated || !link.conversation->FindLink(link.id)) continue;
    // The callback learns how many requests for the same topic, item and format follow.
    ULONG_PTR following = 0;
    for (std::size_t j = i + 1; j < due.size(); ++j) {
      following += due[j].conversation->topic.Number() == link.conversation->topic.Number() &&
                   due[j].item.Number() == link.item.Number() && due[j].format == link.format;
    }
    Delivery request;
    request.type = XTYP_ADVREQ;
    request.format = link.format;
    request.conversation = link.conversation;
    request.side = kServer;
    request.hsz1 = link.conversation->topic;
    request.hsz2 = link.item;
    request.data1 = following;
    request.linkId = link.id;
    request.finish = [conversation = link.conversation, linkId = link.id](std::optional<std::uintptr_t> answer) {
      ForwardUpdate(conversation, linkId, answer);
    };
    RunNow(lock, server, std::move(request));
  }
  return TRUE;
}
