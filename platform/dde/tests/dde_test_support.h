// Helpers for the tests of the DDE library: callbacks that forward to test code, a record of
// the transactions an instance saw, a thread that hosts an instance and pumps its messages,
// and pumping the test thread's own messages.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/dde/ddeml.h"
#include "tests/support/pump_until.h"

namespace nx::dde::testing {

using namespace std::chrono_literals;

// The arguments of one callback.
struct Transaction {
  UINT type;
  UINT format;
  HCONV conversation;
  HSZ hsz1;
  HSZ hsz2;
  HDDEDATA data;
  ULONG_PTR data1;
  ULONG_PTR data2;
};

using Handler = std::function<HDDEDATA(const Transaction&)>;

// A plain callback function that forwards to `handler`, for as long as the slot lives.
class CallbackSlot {
 public:
  explicit CallbackSlot(Handler handler);
  ~CallbackSlot();
  CallbackSlot(const CallbackSlot&) = delete;
  CallbackSlot& operator=(const CallbackSlot&) = delete;

  PFNCALLBACK Function() const;

 private:
  int m_index;
};

// What a callback saw, with its texts and data read while it ran.
struct Seen {
  UINT type;
  UINT format;
  HCONV conversation;
  std::u16string hsz1;
  std::u16string hsz2;
  bool hasData;
  std::string data;
  ULONG_PTR data1;
  ULONG_PTR data2;
};

// Records callbacks from any thread; tests wait for them with a deadline.
class Recorder {
 public:
  // Records the transaction; `instanceId` reads its string handles.
  void Record(DWORD instanceId, const Transaction& transaction);
  std::vector<Seen> Of(UINT type) const;
  std::size_t Count(UINT type) const { return Of(type).size(); }
  bool WaitForCount(UINT type, std::size_t count, std::chrono::milliseconds limit = 5s) const;
  // Like WaitForCount, pumping the calling thread's messages meanwhile (for an instance of the
  // calling thread).
  bool PumpForCount(UINT type, std::size_t count, std::chrono::milliseconds limit = 5s) const;

 private:
  mutable std::mutex m_mutex;
  mutable std::condition_variable m_changed;
  std::vector<Seen> m_seen;
};

// A thread that pumps its messages until it ends; work given to Run executes there, in order
// with the messages posted to it before.
class PeerThread {
 public:
  PeerThread();
  ~PeerThread();
  PeerThread(const PeerThread&) = delete;
  PeerThread& operator=(const PeerThread&) = delete;

  void Run(const std::function<void()>& work);

 private:
  HWND m_window = nullptr;
  std::thread m_thread;
};

// Pumps the calling thread's messages until `done` or the limit; returns `done()`.
inline bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 5s) {
  return sync::testing::PumpMessagesUntil(done, limit);
}

std::u16string TextOf(DWORD instanceId, HSZ handle);
// The bytes of a data handle, as a string (a CF_TEXT block keeps its terminating null).
std::string BytesOf(HDDEDATA data);
// A CF_TEXT block: the text and its terminating null.
HDDEDATA TextData(DWORD instanceId, const std::string& text, UINT commands = 0);

}  // namespace nx::dde::testing
