/*
 * Supplies the plumbing under the test peers: callback slots, a recorder and a thread with a
 * message window. A slot turns a plain DDE callback function into a call to a stored handler, and
 * the recorder copies what the handler saw so that other threads can wait for it. The peer thread
 * runs work sent to its window in message order.
 */
#include "dde_test_support.h"

#include <array>
#include <future>
#include <stdexcept>
#include <utility>

#include "platform/sync/message_queue.h"

namespace nx::dde::testing {
namespace {

// Limits how many CallbackSlot objects can exist at the same time; one more throws.
constexpr int kSlots = 8;

std::mutex slotMutex;
std::array<Handler, kSlots> handlers;
std::array<bool, kSlots> slotUsed{};

// A DDE callback has no argument for user data, so the slot number is built into the function:
// each N gives a distinct address.
template <int N>
HDDEDATA Forward(UINT type, UINT format, HCONV conversation, HSZ hsz1, HSZ hsz2, HDDEDATA data, ULONG_PTR data1,
                 ULONG_PTR data2) {
  return handlers[N](Transaction{type, format, conversation, hsz1, hsz2, data, data1, data2});
}

template <std::size_t... N>
constexpr std::array<PFNCALLBACK, kSlots> MakeForwarders(std::index_sequence<N...>) {
  return {&Forward<static_cast<int>(N)>...};
}

constexpr std::array<PFNCALLBACK, kSlots> forwarders = MakeForwarders(std::make_index_sequence<kSlots>());

constexpr UINT kRunMessage = WM_APP;

// Lives on the stack of Run, which waits for done, so posting its bare address is enough.
struct Task {
  const std::function<void()>* work;
  std::promise<void> done;
};

}  // namespace

CallbackSlot::CallbackSlot(Handler handler) {
  std::lock_guard lock(slotMutex);
  // Stops at the first free slot, or at kSlots when there is none.
  for (m_index = 0; m_index < kSlots && slotUsed[m_index]; ++m_index) {
  }
  if (m_index == kSlots) throw std::logic_error("no free callback slot");
  slotUsed[m_index] = true;
  handlers[m_index] = std::move(handler);
}

// The DDE instance must be uninitialised first: a callback arriving later would call an empty
// handler, which throws.
CallbackSlot::~CallbackSlot() {
  std::lock_guard lock(slotMutex);
  handlers[m_index] = nullptr;
  slotUsed[m_index] = false;
}

PFNCALLBACK CallbackSlot::Function() const { return forwarders[m_index]; }

void Recorder::Record(DWORD instanceId, const Transaction& t) {
  // Names and data are copied out now, because the handles may be gone when a test looks at the
  // record.
  Seen seen{t.type, t.format, t.conversation, TextOf(instanceId, t.hsz1), TextOf(instanceId, t.hsz2), false,
            {},     t.data1,  t.data2};
  // Access succeeds only for a real data handle, which tells an empty block from no data at all.
  if (DdeAccessData(t.data, nullptr)) {
    DdeUnaccessData(t.data);
    seen.hasData = true;
    seen.data = BytesOf(t.data);
  }
  std::lock_guard lock(m_mutex);
  m_seen.push_back(std::move(seen));
  m_changed.notify_all();
}

std::vector<Seen> Recorder::Of(UINT type) const {
  std::lock_guard lock(m_mutex);
  std::vector<Seen> found;
  for (const Seen& seen : m_seen) {
    if (seen.type == type) found.push_back(seen);
  }
  return found;
}

bool Recorder::WaitForCount(UINT type, std::size_t count, std::chrono::milliseconds limit) const {
  std::unique_lock lock(m_mutex);
  // Records made before the wait count as well, so an early callback is not missed.
  return m_changed.wait_for(lock, limit, [&] {
    std::size_t n = 0;
    for (const Seen& seen : m_seen) n += seen.type == type;
    return n >= count;
  });
}

bool Recorder::PumpForCount(UINT type, std::size_t count, std::chrono::milliseconds limit) const {
  return PumpUntil([&] { return Count(type) >= count; }, limit);
}

PeerThread::PeerThread() {
  std::promise<HWND> ready;
  auto window = ready.get_future();
  m_thread = std::thread([ready = std::move(ready)]() mutable {
    // The window is created on the new thread because its messages go to the thread that made it.
    ready.set_value(nx::sync::CreateMessageWindow([](HWND, UINT message, WPARAM, LPARAM lParam) -> LRESULT {
      if (message == kRunMessage) {
        auto* task = reinterpret_cast<Task*>(lParam);
        (*task->work)();
        task->done.set_value();
      }
      return 0;
    }));
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0)) DispatchMessageW(&message);
  });
  // Waits for the window, so Run can post as soon as the constructor returns.
  m_window = window.get();
}

PeerThread::~PeerThread() {
  // PostQuitMessage ends the loop of the thread that calls it, so it has to run over there.
  Run([] { PostQuitMessage(0); });
  m_thread.join();
}

void PeerThread::Run(const std::function<void()>& work) {
  Task task{&work, {}};
  auto done = task.done.get_future();
  // Calling Run from the peer thread itself would wait here for ever, since that thread could not
  // dispatch the message.
  if (!PostMessageW(m_window, kRunMessage, 0, reinterpret_cast<LPARAM>(&task))) throw std::logic_error("peer gone");
  done.wait();
}

std::u16string TextOf(DWORD instanceId, HSZ handle) {
  // Holds up to 255 characters and a null; a failed query leaves the empty string.
  WCHAR buffer[256] = {};
  DdeQueryStringW(instanceId, handle, buffer, 256, CP_WINUNICODE);
  return buffer;
}

std::string BytesOf(HDDEDATA data) {
  // The first call asks for the size and the second copies; a handle without data gives an empty
  // string.
  std::string bytes(DdeGetData(data, nullptr, 0, 0), '\0');
  DdeGetData(data, reinterpret_cast<BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()), 0);
  return bytes;
}

HDDEDATA TextData(DWORD instanceId, const std::string& text, UINT commands) {
  // Adds 1 for the terminating null, so "7.5" makes a 4-byte block.
  return DdeCreateDataHandle(instanceId, reinterpret_cast<const BYTE*>(text.c_str()),
                             static_cast<DWORD>(text.size() + 1), 0, nullptr, CF_TEXT, commands);
}

}  // namespace nx::dde::testing
