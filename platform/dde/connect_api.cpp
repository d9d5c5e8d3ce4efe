// Connecting and disconnecting.
#include <chrono>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "platform/dde/conversation.h"
#include "platform/dde/ddeml.h"
#include "platform/dde/dispatch.h"
#include "platform/dde/state.h"
#include "platform/sync/current_thread.h"

using nx::dde::Fail;
using nx::dde::HszRef;
using nx::dde::NumberOf;
using nx::dde::State;

namespace nx::dde {
namespace {

// How long a client waits for one server's thread to answer a connection.
constexpr auto kConnectTimeout = std::chrono::seconds(10);

// The instances that may take the connection, in the order they were made: not client-only
// and not kept from it by their service-name filter. Held callbacks do not matter:
// connections are not blockable.
std::vector<std::shared_ptr<Instance>> Candidates(std::uintptr_t service) {
  std::vector<std::shared_ptr<Instance>> found;
  for (const auto& instance : State::Get().Instances()) {
    if (!instance->IsClientOnly() && !instance->FiltersOut(service)) found.push_back(instance);
  }
  return found;
}

// What a client that names no context passes.
CONVCONTEXT DefaultContext() {
  CONVCONTEXT context{};
  context.cb = sizeof(CONVCONTEXT);
  context.iCodePage = CP_WINUNICODE;
  context.qos.Length = sizeof(SECURITY_QUALITY_OF_SERVICE);
  context.qos.ImpersonationLevel = SecurityImpersonation;
  context.qos.EffectiveOnly = TRUE;
  return context;
}

// The first pair of an XTYP_WILDCONNECT answer (an array of HSZPAIR ended by two nulls) whose
// names are both live string handles. The answer is freed.
std::optional<std::pair<HszRef, HszRef>> FirstOfferedPair(std::uintptr_t answer) {
  auto& data = DataTable::Instance();
  const LentData block(data.TakeOver(answer));
  const DWORD size = data.Read(block.Number(), nullptr, 0, 0).value_or(0);
  std::vector<BYTE> bytes(size);
  data.Read(block.Number(), bytes.data(), size, 0);
  for (std::size_t offset = 0; offset + sizeof(HSZPAIR) <= bytes.size(); offset += sizeof(HSZPAIR)) {
    HSZPAIR pair;
    std::memcpy(&pair, bytes.data() + offset, sizeof(pair));
    if (!pair.hszSvc && !pair.hszTopic) break;
    HszRef service(NumberOf(pair.hszSvc));
    HszRef topic(NumberOf(pair.hszTopic));
    if (service && topic) return std::pair(std::move(service), std::move(topic));
  }
  return std::nullopt;
}

// XTYP_CONNECT for a named service and topic, XTYP_WILDCONNECT otherwise. When the server
// accepts (and the client still waits), the conversation is made and its client handle
// becomes the call's value.
Delivery AskServer(const Instance& client, const Instance& server, const HszRef& service, const HszRef& topic,
                   const CONVCONTEXT& context, const std::shared_ptr<PendingCall>& call) {
  const bool wild = !service || !topic;
  Delivery ask;
  ask.type = wild ? XTYP_WILDCONNECT : XTYP_CONNECT;
  ask.hsz1 = topic;
  ask.hsz2 = service;
  ask.context = context;
  ask.data2 = &client == &server;
  ask.call = call;
  ask.finish = [call, wild, service, topic, context, clientId = client.id,
                serverId = server.id](std::optional<std::uintptr_t> answer) {
    std::optional<std::pair<HszRef, HszRef>> names;
    if (answer && *answer != 0) names = wild ? FirstOfferedPair(*answer) : std::pair(service, topic);
    auto& state = State::Get();
    auto client = state.FindInstance(clientId);
    auto server = state.FindInstance(serverId);
    if (names && !call->abandoned && client && server) {
      if (auto conversation = Establish(*client, *server, names->first, names->second, context)) {
        call->value = conversation->handle[kClient];
      }
    }
    call->done = true;
  };
  return ask;
}

}  // namespace
}  // namespace nx::dde

HCONV DdeConnect(DWORD instanceId, HSZ service, HSZ topic, const CONVCONTEXT* context) {
  auto& state = State::Get();
  auto lock = state.Lock();
  auto client = state.FindOwnInstance(instanceId);
  if (!client) return nullptr;
  const HszRef serviceName(NumberOf(service));
  const HszRef topicName(NumberOf(topic));
  if ((service && !serviceName) || (topic && !topicName)) return Fail(*client, DMLERR_INVALIDPARAMETER, nullptr);
  const CONVCONTEXT conversationContext = context ? *context : nx::dde::DefaultContext();
  if (client->inSyncCall) return Fail(*client, DMLERR_REENTRANCY, nullptr);

  client->inSyncCall = true;
  std::uintptr_t connected = 0;
  for (const auto& server : nx::dde::Candidates(NumberOf(service))) {
    if (!server->alive) continue;  // ended while an earlier server was asked
    auto call = std::make_shared<nx::dde::PendingCall>();
    const bool told = nx::dde::Deliver(
        *server, nx::dde::AskServer(*client, *server, serviceName, topicName, conversationContext, call));
    if (!told || !nx::dde::WaitForCall(lock, *call, nx::dde::Clock::now() + nx::dde::kConnectTimeout)) {
      call->abandoned = true;
      nx::dde::Withdraw(*server, *call);
      continue;
    }
    if (call->value != 0) {
      connected = call->value;
      break;
    }
  }
  client->inSyncCall = false;
  if (connected == 0) return Fail(*client, DMLERR_NO_CONV_ESTABLISHED, nullptr);
  return nx::dde::AsConv(connected);
}

BOOL DdeDisconnect(HCONV conversation) {
  auto& state = State::Get();
  auto lock = state.Lock();
  auto end = state.FindConversation(conversation);
  if (!end) return FALSE;
  auto owner = state.FindOwnInstance(end->conversation->instance[end->side]);
  if (!owner) return FALSE;
  if (end->conversation->terminated) return Fail(*owner, DMLERR_NO_CONV_ESTABLISHED, FALSE);
  nx::dde::Terminate(end->conversation, end->side);
  return TRUE;
}
