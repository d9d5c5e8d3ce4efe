/*
 * Splits the work between two threads that meet in the shared Service object. On the timer thread
 * a tick starts what is not running yet, completes finished writes, answers reads from stored
 * values and queues link handles and writes. On the service thread each pass empties those queues
 * into engine commands, which block until the DDEML thread has run them. Poke outcomes travel back
 * through objects shared by both sides.
 */
#include "drivers/clients/ddelink/channel.h"

#include <thread>
#include <utility>

#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/clients/ddelink/settings.h"
#include "drivers/clients/ddelink/strings.h"
#include "drivers/clients/ddelink/value_text.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/tag_fields.h"
#include "platform/sync/kernel_api.h"
#include "platform/win/clock.h"

namespace nx::ddelink {
namespace {

using nx::win::TickElapsed;

const WCHAR* AddressOf(const CScanTag& record) {
  const WCHAR* address = record.tag != nullptr ? record.tag->GetAddress() : nullptr;
  return address != nullptr ? address : u"";
}

void LogWriteFailed(CScanTag& record) {
  CString device;
  record.GetDeviceName(device);
  FwLogMessage(strings::kWriteFailed, AddressOf(record), static_cast<const WCHAR*>(device));
}

}  // namespace

DdeChannel::DdeChannel(kit::ChannelSlot slot, std::shared_ptr<DdeEngine> engine)
    : ChannelObject(std::move(slot)), m_service(std::make_shared<Service>(std::move(engine))) {
  m_service->stop = CreateEventW(nullptr, FALSE, FALSE, nullptr);
}

DdeChannel::~DdeChannel() {
  // The flag goes up before the event is set, so a thread waiting inside an engine command gives
  // up as well as one sleeping between passes. Writes are completed after the join, when the
  // service thread has had its chance to set their outcomes.
  m_service->abort = true;
  if (m_service->stop != nullptr) SetEvent(m_service->stop);
  if (!m_thread.JoinOrRetire(kServiceStopMs)) FwLogMessage(strings::kServiceThreadLeft, int{kServiceStopMs});
  CompleteWrites(true);
}

DdeChannel::Service::~Service() {
  if (stop != nullptr) CloseHandle(stop);
}

void DdeChannel::Tick(DWORD) {
  DdeEngine& engine = *m_service->engine;
  if (!engine.Running()) {
    if (!engine.Start()) {
      FwLogMessage(strings::kInitializeFailed);
      return;
    }
  }
  if (!m_thread.Owned()) {
    // The lambda holds the Service and not the channel, so a thread that outlives the channel
    // touches none of its members.
    if (!m_thread.Start([service = m_service] { ServiceMain(service); })) return;
  }
  CompleteWrites(false);
  ServeRequests();
}

void DdeChannel::ServeRequests() {
  for (;;) {
    CScanTag* record = FwGetNextRequest(Context(), 0);
    if (record == nullptr) return;
    const TagLink tag = TagFields<TagLink>(*record);
    if (tag.special) {
      SpecialRequest(*record);
    } else {
      const DeviceSettings settings = DeviceSettingsOf(record->device);
      // Seconds become milliseconds, 5 giving 5000, and pass through atomics because the service
      // thread has no scan tag to read them from.
      m_service->checkIntervalMs = settings.checkIntervalS * 1000;
      m_service->initialDelayMs = settings.initialUpdateDelayS * 1000;
      if (record->flags.writeRequest) {
        WriteRequest(*record, tag);
      } else {
        ReadRequest(*record, tag);
      }
    }
    FwSetDeviceError(record, m_service->waitingLinks.load() > 0, true);
    // A tick that runs out of requests after 20 leaves 12 for the next one before that must end.
    if (++m_served == kRequestsPerRun) {
      m_served = 0;
      std::this_thread::yield();
      return;
    }
  }
}

void DdeChannel::Queue(DdeLink& link, LinkHandle handle, DdeLink::Queue queue) {
  // The mark lets a link stand at most once in each queue, however often its tags are read.
  if (!link.MarkQueued(queue, GetTickCount())) return;
  (queue == DdeLink::Queue::kAdvise ? m_service->advise : m_service->check).Push(handle);
}

void DdeChannel::ReadRequest(CScanTag& record, const TagLink& tag) {
  const std::shared_ptr<DdeLink> link = m_service->engine->Find(tag.link);
  if (link != nullptr && link->Ready()) {
    const DdeLink::Value value = link->GetValue();
    const DWORD now = GetTickCount();
    const DWORD interval = m_service->checkIntervalMs.load();
    // Both ages must exceed the interval. With 5000, a value 6000 ms old is left alone if the link
    // was last queued 2000 ms ago. An interval of 0 turns these checks off.
    if (interval != 0 && TickElapsed(now, link->LastCheck()) > interval && TickElapsed(now, value.tick) > interval) {
      Queue(*link, tag.link, DdeLink::Queue::kCheck);
    }
    if (value.has) {
      // Types without a rule are delivered with the value they hold.
      TextToValue(value.text, record.dataType, record.value);
      FwTagUpdate(&record, false, nullptr, nullptr);
      return;
    }
  } else if (link != nullptr) {
    Queue(*link, tag.link, DdeLink::Queue::kAdvise);
  }
  // Reached for an unknown link, one that is not ready and a ready one without a value.
  FwTagInvalidate(&record, nullptr, nullptr);
}

void DdeChannel::WriteRequest(CScanTag& record, const TagLink& tag) {
  const std::shared_ptr<DdeLink> link = m_service->engine->Find(tag.link);
  if (link == nullptr || !link->Ready()) {
    // The write fails at once, but the queued advise work may make the link ready for a later one.
    if (link != nullptr) Queue(*link, tag.link, DdeLink::Queue::kAdvise);
    FwCompleteWrite(&record, false, true, kOwnWriteHandles, true);
    return;
  }
  std::optional<std::string> text = ValueToWriteText(record.writeValue);
  if (!text) {
    const DdeConversation& conversation = link->Conversation();
    FwLogMessage(strings::kDataError, conversation.Service().c_str(), conversation.Topic().c_str(),
                 link->Item().c_str());
    FwCompleteWrite(&record, false, false, kOwnWriteHandles, true);
    return;
  }
  auto outcome = std::make_shared<PokeOutcome>();
  const int timeout = record.device != nullptr ? record.device->GetRequestTimeout() : 0;
  // A timeout of 0, also used without a device, gives the poke only until the next tick, as
  // CompleteWrites has already run in this one.
  m_pendingWrites.push_back({&record, outcome, GetTickCount(), static_cast<DWORD>(std::max(timeout, 0))});
  m_service->writes.Push({tag.link, std::move(*text), false, std::move(outcome)});
}

void DdeChannel::SpecialRequest(CScanTag& record) {
  if (!record.flags.writeRequest) {
    record.value.SetBool(FALSE);
    FwTagUpdate(&record, false, nullptr, nullptr);
    return;
  }
  // The write completes as soon as the work is queued, so its success does not tell whether the
  // conversations came back. Writing false queues nothing and succeeds too.
  if (record.writeValue.GetBool()) m_service->writes.Push({{}, {}, true, nullptr});
  FwCompleteWrite(&record, true, false, kOwnWriteHandles, false);
}

void DdeChannel::CompleteWrites(bool all) {
  const DWORD now = GetTickCount();
  std::erase_if(m_pendingWrites, [&](const PendingWrite& write) {
    PokeOutcome::State state = write.outcome->Get();
    // An outcome that is already set counts even past the timeout; one still pending by then is
    // completed as failed.
    if (state == PokeOutcome::kPending && !all && TickElapsed(now, write.since) < write.timeoutMs) return false;
    if (state != PokeOutcome::kSucceeded) LogWriteFailed(*write.record);
    FwCompleteWrite(write.record, state == PokeOutcome::kSucceeded, false, kOwnWriteHandles, true);
    return true;
  });
}

// ---- the service thread ----

void DdeChannel::ServiceMain(const std::shared_ptr<Service>& service) {
  Service& s = *service;
  DdeEngine& engine = *s.engine;
  for (int pass = 0; WaitForSingleObjectOnTick(s.stop, kServicePassMs) == WAIT_TIMEOUT; ++pass) {
    if (s.abort) return;
    if (pass % kRecountEvery == 0) CountWaiting(s);
    while (auto write = s.writes.Pop()) {
      if (s.abort) return;
      if (write->reinitialize) {
        Reinitialize(s);
        continue;
      }
      const std::shared_ptr<DdeLink> link = engine.Find(write->link);
      // A poke that could not be started is settled here; a started one is settled by the engine's
      // callback.
      if (link == nullptr || !link->Wanted() || !engine.Poke(*link, write->text, write->outcome, &s.abort)) {
        write->outcome->Set(false);
      }
    }
    while (auto handle = s.check.Pop()) {
      if (s.abort) return;
      if (auto link = engine.Find(*handle)) {
        if (link->Wanted()) Check(s, *link);
        // The mark is cleared after the work, so reads arriving meanwhile do not queue the link
        // again.
        link->ClearQueued(DdeLink::Queue::kCheck);
      }
    }
    while (auto handle = s.advise.Pop()) {
      if (s.abort) return;
      if (auto link = engine.Find(*handle)) {
        if (link->Wanted()) ProcessAdvise(s, *link);
        link->ClearQueued(DdeLink::Queue::kAdvise);
      }
    }
  }
}

void DdeChannel::CountWaiting(Service& service) {
  int waiting = 0;
  for (const auto& conversation : service.engine->Conversations()) {
    for (const auto& link : conversation->Links()) {
      if (link->Wanted() && link->Waiting()) ++waiting;
    }
  }
  service.waitingLinks = waiting;
}

// Takes the link one step further each time a read finds it not ready. The first step connects and
// starts the advise; later ones find it active and look for its first data, which is requested
// once the initial delay has passed.
void DdeChannel::ProcessAdvise(Service& service, DdeLink& link) {
  DdeEngine& engine = *service.engine;
  DdeConversation& conversation = link.Conversation();
  if (conversation.Connected() && link.AdviseActive()) {
    if (link.DataReceived()) {
      link.MakeReady(link.Waiting());
    } else if (TickElapsed(GetTickCount(), conversation.LastConnect()) > service.initialDelayMs.load()) {
      // Until the request's answer comes, the link has no confirmed data.
      engine.Request(link, &service.abort);
      link.MakeReady(true);
    }
    return;
  }
  if (!conversation.Connected() && !engine.Connect(conversation, &service.abort)) {
    // Ready without a value keeps reads from queuing advise work again and again; from here on the
    // interval checks do the retrying.
    link.MakeReady(true);
    return;
  }
  if (!engine.StartAdvise(link, &service.abort)) link.MakeReady(true);
}

void DdeChannel::Check(Service& service, DdeLink& link) {
  DdeEngine& engine = *service.engine;
  const std::atomic<bool>* abort = &service.abort;
  // A started request is enough, as the answer comes later by callback. If it cannot start, the
  // link is built up again first, because a request needs the item handle that StartAdvise
  // creates.
  if (engine.Request(link, abort) ||
      (engine.Connect(link.Conversation(), abort) && engine.StartAdvise(link, abort) && engine.Request(link, abort))) {
    link.SetWaiting(false);
    return;
  }
  link.LoseValue();
  link.SetWaiting(true);
}

void DdeChannel::Reinitialize(Service& service) {
  DdeEngine& engine = *service.engine;
  for (auto* queue : {&service.advise, &service.check}) {
    const auto kind = queue == &service.advise ? DdeLink::Queue::kAdvise : DdeLink::Queue::kCheck;
    for (const LinkHandle& handle : queue->TakeAll()) {
      // With its mark left set, the link could not be queued again.
      if (auto link = engine.Find(handle)) link->ClearQueued(kind);
    }
  }
  for (const WriteRecord& write : service.writes.TakeAll()) {
    // Settles the dropped writes, so the next CompleteWrites fails them without waiting for their
    // timeouts.
    if (write.outcome != nullptr) write.outcome->Set(false);
  }
  FwLogMessage(engine.Reinitialize(&service.abort) ? strings::kReinitialized : strings::kReinitializeFailed);
}

}  // namespace nx::ddelink
