/*
 * Keeps the table of links and makes the DDEML calls on one thread of its own. A public command
 * such as Connect or Poke wraps its Do method in a Command, queues it and waits, while the DDEML
 * thread runs it between rounds of message dispatch. Answers to asynchronous transactions come
 * back through Callback on that same thread and end up in the links, whose state other threads
 * read under locks. Commands are refused until Start has set the engine running, and Stop sends a
 * last one before it ends the thread.
 */
#include "drivers/clients/ddelink/engine.h"

#include <algorithm>
#include <utility>

#include "drivers/clients/ddelink/strings.h"
#include "drivers/clients/ddelink/value_text.h"
#include "drivers/vallib_3/services.h"
#include "platform/sync/kernel_api.h"
#include "platform/sync/message_queue.h"
#include "platform/text/compare.h"
#include "platform/win/clock.h"

namespace nx::ddelink {
namespace {

using Lock = std::lock_guard<nx::sync::OrderedMutex>;

// The engine whose DDEML thread runs: callbacks reach it (one engine per driver).
std::atomic<DdeEngine*> g_running{nullptr};

// The generations of link handles, never repeated within the process: a handle kept from an
// engine that is gone finds nothing in the next one.
std::atomic<std::uint32_t> g_generations{0};

// How long a waiting caller or the idle DDEML thread waits before it looks at its messages
// (and its abort flag) again.
constexpr DWORD kWaitStepMs = 100;

// DDEML delivers its traffic through window messages, so callbacks arrive only while its thread
// dispatches them.
void DispatchWaiting() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

// The callback returns acknowledgement flags through a result typed as a data handle, hence the
// cast.
HDDEDATA Flags(UINT flags) { return reinterpret_cast<HDDEDATA>(static_cast<std::uintptr_t>(flags)); }

}  // namespace

// ---- links and conversations ----

DdeLink::Value DdeLink::GetValue() const {
  // Text, tick and flag are copied under one lock, so a reader cannot get new text with an old
  // tick.
  Lock lock(m_lock);
  return {m_value, m_valueTick, m_hasValue};
}

// Without text the old value is dropped, yet m_dataReceived is set all the same, so ProcessAdvise
// stops waiting for first data.
void DdeLink::StoreValue(const std::optional<std::string>& text) {
  Lock lock(m_lock);
  m_dataReceived = true;
  if (!text) {
    m_hasValue = false;
    m_value.clear();
    return;
  }
  m_value = *text;
  m_valueTick = GetTickCount();
  m_hasValue = true;
  m_waiting = false;
}

// Hides the value but leaves the link ready and its advise active, so reads invalidate their tags
// without queuing advise work.
void DdeLink::LoseValue() {
  Lock lock(m_lock);
  m_hasValue = false;
}

void DdeLink::AddTag() {
  Lock lock(m_lock);
  ++m_tags;
  m_wanted = true;
}

// The link stays in the tables when its last tag goes. Clearing m_wanted makes the service thread
// and DoReinitialize pass it over, and a later AddTag brings it back.
void DdeLink::ReleaseTag() {
  Lock lock(m_lock);
  if (m_tags > 0 && --m_tags == 0) m_wanted = false;
}

bool DdeLink::Read(bool DdeLink::*field) const {
  Lock lock(m_lock);
  return this->*field;
}

DWORD DdeLink::LastCheck() const {
  Lock lock(m_lock);
  return m_lastCheck;
}

// Ready says that the advise work has come to an end, not that a value exists; readers test for
// the value separately.
void DdeLink::MakeReady(bool waiting) {
  Lock lock(m_lock);
  m_ready = true;
  m_waiting = waiting;
}

void DdeLink::SetWaiting(bool waiting) {
  Lock lock(m_lock);
  m_waiting = waiting;
}

// Returns true only to the caller that set the mark: a second call before ClearQueued gets false.
// The check time moves in both cases and for both queues.
bool DdeLink::MarkQueued(Queue queue, DWORD now) {
  Lock lock(m_lock);
  m_lastCheck = now;
  bool& mark = queue == Queue::kAdvise ? m_adviseQueued : m_checkQueued;
  return !std::exchange(mark, true);
}

void DdeLink::ClearQueued(Queue queue) {
  Lock lock(m_lock);
  (queue == Queue::kAdvise ? m_adviseQueued : m_checkQueued) = false;
}

bool DdeConversation::Connected() const {
  Lock lock(m_lock);
  return m_handle != nullptr;
}

DWORD DdeConversation::LastConnect() const {
  Lock lock(m_lock);
  return m_lastConnect;
}

std::vector<std::shared_ptr<DdeLink>> DdeConversation::Links() const {
  Lock lock(m_lock);
  return m_links;
}

std::shared_ptr<DdeLink> DdeConversation::FindLink(std::u16string_view item) const {
  Lock lock(m_lock);
  for (const auto& link : m_links) {
    if (nx::text::CompareNoCase(link->Item(), item) == 0) return link;
  }
  return nullptr;
}

// ---- the tables ----

DdeEngine::DdeEngine() : m_slots(1) {}

DdeEngine::~DdeEngine() { Stop(); }

LinkHandle DdeEngine::FindOrCreateLink(const std::u16string& service, const std::u16string& topic,
                                       const std::u16string& item) {
  try {
    // Held from the search to the insertion, so two tags naming the same item cannot both create
    // its link. The conversation's lock is taken inside this one; taking them the other way round
    // could deadlock.
    Lock lock(m_tablesLock);
    std::shared_ptr<DdeConversation> conversation;
    for (const auto& each : m_conversations) {
      if (nx::text::CompareNoCase(each->Service() + each->Topic(), service + topic) == 0) conversation = each;
    }
    if (conversation == nullptr) {
      conversation = std::make_shared<DdeConversation>(service, topic);
      m_conversations.push_back(conversation);
    }
    std::shared_ptr<DdeLink> link = conversation->FindLink(item);
    if (link != nullptr) {
      for (std::uint32_t index = 1; index < m_slots.size(); ++index) {
        if (m_slots[index].link == link) return {index, m_slots[index].generation};
      }
    }
    link = std::make_shared<DdeLink>(*conversation, item);
    {
      Lock conversationLock(conversation->m_lock);
      conversation->m_links.push_back(link);
    }
    const std::uint32_t generation = g_generations.fetch_add(1) + 1;
    m_slots.push_back({link, generation});
    return {static_cast<std::uint32_t>(m_slots.size() - 1), generation};
  } catch (...) {
    // A failure such as lack of memory becomes an empty handle, whose index 0 is refused by Find.
    return {};
  }
}

std::shared_ptr<DdeLink> DdeEngine::Find(LinkHandle handle) const {
  Lock lock(m_tablesLock);
  // Slot 0 is a placeholder, which lets index 0 mean no link.
  if (handle.index == 0 || handle.index >= m_slots.size()) return nullptr;
  const Slot& slot = m_slots[handle.index];
  // If one engine gave out index 1 with generation 1, the next engine's index 1 carries a higher
  // generation, so the old handle finds nothing.
  return slot.generation == handle.generation ? slot.link : nullptr;
}

std::vector<std::shared_ptr<DdeConversation>> DdeEngine::Conversations() const {
  Lock lock(m_tablesLock);
  return m_conversations;
}

std::size_t DdeEngine::LinkCount() const {
  Lock lock(m_tablesLock);
  return m_slots.size() - 1;
}

// ---- the DDEML thread and its commands ----

struct DdeEngine::Command {
  // The caller and the queue share the command, so its event and result stay valid when the caller
  // gives up first.
  explicit Command(std::function<bool()> run)
      : work(std::move(run)), done(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}
  ~Command() {
    if (done != nullptr) CloseHandle(done);
  }
  std::function<bool()> work;
  HANDLE done;
  std::atomic<bool> abandoned{false};
  std::atomic<bool> result{false};
};

bool DdeEngine::Start() {
  if (m_running.load()) return true;
  m_commandEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  m_stopEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  DdeEngine* none = nullptr;
  // The chain stops at the first failure, so no thread starts without both events or while another
  // engine runs. The engine is registered before its thread starts, so callbacks can find it from
  // the beginning.
  m_running = m_commandEvent != nullptr && m_stopEvent != nullptr && g_running.compare_exchange_strong(none, this) &&
              m_thread.Start([this] { ThreadMain(); });
  // The DDEML instance belongs to the thread that creates it, so even this first step goes through
  // the queue, which takes commands only once m_running is set.
  const bool started = m_running && RunCommand([this] { return DoInitialize(); }, nullptr);
  if (!started) Stop();
  return started;
}

void DdeEngine::Stop() {
  if (m_thread.Owned()) {
    // Comes first because it needs a thread that still takes commands. Clearing m_running then
    // turns new callers away and releases waiting ones at their next step, and the stop event ends
    // the loop.
    Uninitialize();
    m_running = false;
    SetEvent(m_stopEvent);
    m_thread.Join(INFINITE);
  }
  m_running = false;
  DdeEngine* self = this;
  // Clears the pointer only if it names this engine, so a start that lost to another engine does
  // not unhook that one.
  g_running.compare_exchange_strong(self, nullptr);
  {
    Lock lock(m_commandLock);
    m_commands.clear();
  }
  for (HANDLE* event : {&m_commandEvent, &m_stopEvent}) {
    if (*event != nullptr) CloseHandle(std::exchange(*event, nullptr));
  }
}

bool DdeEngine::RunCommand(std::function<bool()> work, Abort abort) {
  if (!m_running.load() || m_thread.Ended()) return false;
  auto command = std::make_shared<Command>(std::move(work));
  if (command->done == nullptr) return false;
  {
    Lock lock(m_commandLock);
    m_commands.push_back(command);
  }
  SetEvent(m_commandEvent);
  for (;;) {
    // The caller's own messages are dispatched during the wait, so its windows keep responding.
    // The 100 ms step bounds how long an abort goes unnoticed.
    const DWORD woken = MsgWaitForMultipleObjects(1, &command->done, FALSE, kWaitStepMs, QS_ALLINPUT);
    if (woken == WAIT_OBJECT_0) return command->result.load();
    if (woken == WAIT_OBJECT_0 + 1) DispatchWaiting();
    if ((abort != nullptr && abort->load()) || !m_running.load() || m_thread.Ended()) {
      // A command still in the queue is now skipped, but one already running goes on to its end.
      // False therefore does not prove that the work had no effect.
      command->abandoned = true;
      return false;
    }
    std::this_thread::yield();
  }
}

void DdeEngine::ThreadMain() {
  const HANDLE handles[2] = {m_commandEvent, m_stopEvent};
  for (;;) {
    // The wait reports the lowest signalled index, so a queued command is taken before a stop.
    // Messages and timeouts both lead to the dispatch branch.
    const DWORD woken = MsgWaitForMultipleObjects(2, handles, FALSE, kWaitStepMs, QS_ALLINPUT);
    if (woken == WAIT_OBJECT_0) {
      RunQueuedCommands();
    } else if (woken == WAIT_OBJECT_0 + 1) {
      break;
    } else {
      DispatchWaiting();
    }
  }
  // The instance belongs to this thread: it ends with it.
  if (m_instance != 0) DoUninitialize();
}

// One wake of the event may stand for several pushes, so the queue is emptied each time. The lock
// is released before the work runs, so others can queue commands meanwhile.
void DdeEngine::RunQueuedCommands() {
  for (;;) {
    std::shared_ptr<Command> command;
    {
      Lock lock(m_commandLock);
      if (m_commands.empty()) return;
      command = std::move(m_commands.front());
      m_commands.pop_front();
    }
    if (command->abandoned) continue;
    bool result = false;
    try {
      // An exception counts as failure; let through, it would leave the thread function and end
      // the process.
      result = command->work();
    } catch (...) {
      result = false;
    }
    command->result = result;
    SetEvent(command->done);
  }
}

bool DdeEngine::Uninitialize(Abort abort) {
  return RunCommand([this] { return DoUninitialize(); }, abort);
}
bool DdeEngine::Connect(DdeConversation& conversation, Abort abort) {
  return RunCommand([this, &conversation] { return DoConnect(conversation); }, abort);
}
bool DdeEngine::Disconnect(DdeConversation& conversation, Abort abort) {
  return RunCommand([this, &conversation] { return DoDisconnect(conversation); }, abort);
}
bool DdeEngine::StartAdvise(DdeLink& link, Abort abort) {
  return RunCommand([this, &link] { return DoStartAdvise(link); }, abort);
}
bool DdeEngine::StopAdvise(DdeLink& link, Abort abort) {
  return RunCommand([this, &link] { return DoStopAdvise(link); }, abort);
}
bool DdeEngine::Request(DdeLink& link, Abort abort) {
  return RunCommand([this, &link] { return DoRequest(link); }, abort);
}
bool DdeEngine::Poke(DdeLink& link, const std::string& text, const std::shared_ptr<PokeOutcome>& outcome, Abort abort) {
  // Text and outcome are copied into the work, since the caller may have given up and dropped its
  // own before it runs.
  return RunCommand([this, &link, text, outcome] { return DoPoke(link, text, outcome); }, abort);
}
bool DdeEngine::Reinitialize(Abort abort) {
  return RunCommand([this] { return DoReinitialize(); }, abort);
}

// ---- on the DDEML thread ----

bool DdeEngine::DoInitialize() {
  if (m_instance == 0) {
    DWORD instance = 0;
    if (DdeInitializeW(&instance, &DdeEngine::Callback, CBF_SKIP_REGISTRATIONS | APPCMD_CLIENTONLY, 0) ==
        DMLERR_NO_ERROR) {
      m_instance = instance;
    }
  }
  return m_instance != 0;
}

bool DdeEngine::DoUninitialize() {
  if (m_instance == 0) return true;
  bool ok = DdeEnableCallback(m_instance, nullptr, EC_DISABLE) != FALSE;
  // The call stands to the left of the && so that an earlier failure does not keep a conversation
  // from being disconnected.
  for (const auto& conversation : Conversations()) ok = DoDisconnect(*conversation) && ok;
  ok = DdeUninitialize(m_instance) != FALSE && ok;
  m_instance = 0;
  // Pokes still on their way get no completion any more; their writes end by timeout in
  // CompleteWrites.
  m_pokes.clear();
  return ok;
}

HCONV DdeEngine::HandleOf(const DdeConversation& conversation) const {
  Lock lock(conversation.m_lock);
  return conversation.m_handle;
}

HSZ DdeEngine::ItemHandleOf(const DdeLink& link) const {
  Lock lock(link.m_lock);
  return link.m_itemHandle;
}

bool DdeEngine::DoConnect(DdeConversation& conversation) {
  // An open conversation is kept, so this can be called once for each link without harm to the
  // others.
  if (HandleOf(conversation) != nullptr) return true;
  const HSZ service = DdeCreateStringHandleW(m_instance, conversation.Service().c_str(), CP_WINUNICODE);
  const HSZ topic = DdeCreateStringHandleW(m_instance, conversation.Topic().c_str(), CP_WINUNICODE);
  const HCONV handle = m_instance != 0 ? DdeConnect(m_instance, service, topic, nullptr) : nullptr;
  if (service != nullptr) DdeFreeStringHandle(m_instance, service);
  if (topic != nullptr) DdeFreeStringHandle(m_instance, topic);
  bool report = false;
  {
    Lock lock(conversation.m_lock);
    conversation.m_handle = handle;
    // Failed attempts set the time too; ProcessAdvise measures the initial delay from it.
    conversation.m_lastConnect = GetTickCount();
    if (handle != nullptr) {
      conversation.m_connectFailureReported = false;
    } else {
      // The exchange returns the old mark, so the first failure is logged and later ones stay
      // quiet until a connect succeeds.
      report = !std::exchange(conversation.m_connectFailureReported, true);
    }
  }
  if (report) FwLogMessage(strings::kConnectFailed, conversation.Service().c_str(), conversation.Topic().c_str());
  return handle != nullptr;
}

bool DdeEngine::DoDisconnect(DdeConversation& conversation) {
  // Comes before the handle is cleared, since stopping an advise is a transaction that needs the
  // conversation.
  for (const auto& link : conversation.Links()) DoStopAdvise(*link);
  HCONV handle = nullptr;
  {
    Lock lock(conversation.m_lock);
    handle = std::exchange(conversation.m_handle, nullptr);
    conversation.m_lastConnect = 0;
  }
  if (handle != nullptr) DdeDisconnect(handle);
  return true;
}

// True means only that the transaction was started; how it ended comes later as
// XTYP_XACT_COMPLETE. The item handle is made by DoStartAdvise, so requests and pokes are refused
// for a link without one.
bool DdeEngine::Transact(const DdeLink& link, UINT type, const std::string* text, DWORD* transaction) {
  const HCONV conversation = HandleOf(link.Conversation());
  const HSZ item = ItemHandleOf(link);
  if (m_instance == 0 || conversation == nullptr || item == nullptr) return false;
  const BYTE* data = text != nullptr ? reinterpret_cast<const BYTE*>(text->c_str()) : nullptr;
  // CF_TEXT ends with a null, which the size must count: "12" is sent as 3 bytes.
  const DWORD size = text != nullptr ? static_cast<DWORD>(text->size() + 1) : 0;
  DWORD id = 0;
  const bool started =
      DdeClientTransaction(data, size, conversation, item, CF_TEXT, type, TIMEOUT_ASYNC, &id) != nullptr;
  if (transaction != nullptr) *transaction = id;
  return started;
}

bool DdeEngine::DoStartAdvise(DdeLink& link) {
  DdeConversation& conversation = link.Conversation();
  HSZ item = ItemHandleOf(link);
  if (item == nullptr && m_instance != 0) {
    item = DdeCreateStringHandleW(m_instance, link.Item().c_str(), CP_WINUNICODE);
    Lock lock(link.m_lock);
    link.m_itemHandle = item;
  }
  // XTYPF_ACKREQ asks the server to wait for an acknowledgement before it sends the next data;
  // OnCallback gives it as DDE_FACK.
  const bool started = Transact(link, XTYP_ADVSTART | XTYPF_ACKREQ, nullptr, nullptr);
  bool report = false;
  {
    Lock lock(link.m_lock);
    // Whether or not the start worked, the old value is hidden until new data arrives.
    link.m_hasValue = false;
    link.m_adviseActive = started;
    if (started) {
      link.m_dataReceived = false;
      link.m_adviseFailureReported = false;
    } else {
      report = !std::exchange(link.m_adviseFailureReported, true);
      // The handle leaves the link under the lock and is freed below, so a later start creates a
      // new one.
      item = std::exchange(link.m_itemHandle, nullptr);
    }
  }
  if (!started && item != nullptr) DdeFreeStringHandle(m_instance, item);
  if (report) {
    FwLogMessage(strings::kAdviseFailed, conversation.Service().c_str(), conversation.Topic().c_str(),
                 link.Item().c_str());
  }
  return started;
}

bool DdeEngine::DoStopAdvise(DdeLink& link) {
  // Sent before the state is cleared, as it needs the item handle that is taken away below.
  const bool started = Transact(link, XTYP_ADVSTOP, nullptr, nullptr);
  HSZ item = nullptr;
  {
    Lock lock(link.m_lock);
    item = std::exchange(link.m_itemHandle, nullptr);
    link.m_hasValue = false;
    link.m_dataReceived = false;
    link.m_adviseFailureReported = false;
    // Sends the next read back to the advise queue, where the link is built up again.
    link.m_ready = false;
    link.m_adviseActive = false;
  }
  if (item != nullptr && m_instance != 0) DdeFreeStringHandle(m_instance, item);
  return started;
}

bool DdeEngine::DoRequest(DdeLink& link) { return Transact(link, XTYP_REQUEST, nullptr, nullptr); }

bool DdeEngine::DoPoke(DdeLink& link, const std::string& text, const std::shared_ptr<PokeOutcome>& outcome) {
  DWORD transaction = 0;
  if (!Transact(link, XTYP_POKE, &text, &transaction)) return false;
  // The map holds weak references. A write that timed out has dropped its outcome, and its entry
  // is removed here, so completions that do not come cannot make the map grow without end.
  std::erase_if(m_pokes, [](const auto& entry) { return entry.second.expired(); });
  m_pokes[transaction] = outcome;
  return true;
}

bool DdeEngine::DoReinitialize() {
  DoUninitialize();
  if (!DoInitialize()) return false;
  bool ok = true;
  for (const auto& conversation : Conversations()) {
    for (const auto& link : conversation->Links()) {
      if (!link->Wanted()) continue;
      if (DoConnect(*conversation)) {
        // The loop goes on after a failure, so one absent server does not keep other links down,
        // but the result is false if a wanted link failed.
        ok = DoStartAdvise(*link) && ok;
      } else {
        ok = false;
      }
    }
  }
  return ok;
}

// ---- callbacks ----

HDDEDATA DdeEngine::Callback(UINT type, UINT, HCONV conversation, HSZ, HSZ hsz2, HDDEDATA data, ULONG_PTR data1,
                             ULONG_PTR) {
  // The callback gets no pointer to its engine, so it is found through the global.
  DdeEngine* engine = g_running.load();
  if (engine == nullptr) return nullptr;
  try {
    return engine->OnCallback(type, conversation, hsz2, data, data1);
  } catch (...) {
    // An exception must not travel through the DDEML code that called this function.
    return nullptr;
  }
}

std::shared_ptr<DdeConversation> DdeEngine::ConversationOf(HCONV handle) const {
  if (handle == nullptr) return nullptr;
  const auto conversations = Conversations();
  for (auto each = conversations.rbegin(); each != conversations.rend(); ++each) {
    if (HandleOf(**each) == handle) return *each;
  }
  return nullptr;
}

HDDEDATA DdeEngine::OnCallback(UINT type, HCONV handle, HSZ item, HDDEDATA data, ULONG_PTR transaction) {
  if (type == XTYP_XACT_COMPLETE) {
    // Pokes and other transactions complete with the same type, and the transaction id tells them
    // apart. The lookup comes before the conversation's, so a poke is settled even if its
    // conversation is no longer known.
    const auto poke = m_pokes.find(static_cast<DWORD>(transaction));
    if (poke != m_pokes.end()) {
      // The lock gives nothing when the write has already timed out; null data means that the poke
      // failed.
      if (auto outcome = poke->second.lock()) outcome->Set(data != nullptr);
      m_pokes.erase(poke);
      return nullptr;
    }
  }
  const std::shared_ptr<DdeConversation> conversation = ConversationOf(handle);
  if (conversation == nullptr) return nullptr;
  switch (type) {
    case XTYP_ADVDATA:
      // Data for an item without a link is acknowledged too, as StoreData fails only when the data
      // cannot be accessed.
      return data != nullptr && StoreData(*conversation, item, data) ? Flags(DDE_FACK) : nullptr;
    case XTYP_XACT_COMPLETE:
      if (data == nullptr) {
        // A transaction that completes without data leaves the last value unconfirmed, so it is
        // dropped.
        if (auto link = LinkNamed(*conversation, item)) link->LoseValue();
      } else {
        StoreData(*conversation, item, data);
      }
      return nullptr;
    case XTYP_DISCONNECT:
      OnDisconnect(*conversation);
      return nullptr;
    case XTYP_ERROR:
      OnError(*conversation, static_cast<UINT>(LOWORD(transaction)));
      return nullptr;
    default:
      return nullptr;
  }
}

std::shared_ptr<DdeLink> DdeEngine::LinkNamed(DdeConversation& conversation, HSZ item) const {
  WCHAR name[kMaxValueChars + 1] = {};
  if (item == nullptr || DdeQueryStringW(m_instance, item, name, kMaxValueChars + 1, CP_WINUNICODE) == 0) {
    return nullptr;
  }
  return conversation.FindLink(name);
}

bool DdeEngine::StoreData(DdeConversation& conversation, HSZ item, HDDEDATA data) {
  DWORD size = 0;
  const BYTE* bytes = DdeAccessData(data, &size);
  if (bytes == nullptr) return false;
  // The bytes may be read only until DdeUnaccessData, so the text is made from them before that
  // call.
  if (auto link = LinkNamed(conversation, item)) link->StoreValue(ReceivedText(bytes, size));
  DdeUnaccessData(data);
  return true;
}

void DdeEngine::OnDisconnect(DdeConversation& conversation) {
  FwLogMessage(strings::kDisconnected, conversation.Service().c_str(), conversation.Topic().c_str());
  {
    // The conversation is gone already: nothing is left to disconnect.
    Lock lock(conversation.m_lock);
    conversation.m_handle = nullptr;
  }
  // With the handle gone the advise stops are refused as transactions, but each link is still
  // reset and its item handle freed. The links are then not ready, so the next read queues a new
  // connect.
  DoDisconnect(conversation);
}

void DdeEngine::OnError(DdeConversation& conversation, UINT code) {
  if (code == DMLERR_LOW_MEMORY) FwLogMessage(strings::kLowMemory);
  // The error names no item, so each link of the conversation loses its value. The links stay
  // ready, and new values come with later advise data or checks.
  for (const auto& link : conversation.Links()) link->LoseValue();
}

}  // namespace nx::ddelink
