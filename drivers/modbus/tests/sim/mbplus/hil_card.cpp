// The Hilscher card library "peerhilx.edl" of the tests: its driver opens, and the boards a
// test names (none by default, as on a computer without a card) initialise. Each call is
// recorded and may be given another result by the stand-in's call plan. A request message goes
// to the Modbus TCP server its routing is mapped to (master_network.h) and the board's next
// message is the reply: an exception 2 as error 162, another exception as its code, and a
// node that does not answer as error 137. Readying or exiting a board drops its replies.
// Global data messages (functions 101 and 102) are the card's own: a node's words are what a
// test publishes for it (MbplusStandInGlobalData), and 101 keeps the words the card writes. Built a second time
// without HIL_DEVGETTASKPARAMETER (NX_MBPLUS_LACK_ENTRY), a library missing an entry point.
#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <vector>

#include "drivers/modbus/common/mbplus/adapter_api.h"
#include "drivers/modbus/tests/sim/mbplus/adapters.h"
#include "drivers/modbus/tests/sim/mbplus/master_network.h"

using nx::sim::mbplus::AdapterPresent;
using nx::sim::stand_in::Answer;

namespace {

using Message = std::array<BYTE, nx::mbplus::kHilMessageBytes>;

struct Boards {
  std::mutex lock;
  std::condition_variable changed;
  std::array<std::deque<Message>, 4> replies;
  // The words each node 1..64 publishes; empty: none.
  std::array<std::vector<BYTE>, 65> published;
  // Moved on when a board is readied or exited: replies still on their way are dropped.
  std::array<std::uint64_t, 4> generations{};
};

Boards& TheBoards() {
  static Boards boards;
  return boards;
}

void ForgetReplies(int board) {
  if (board < 0 || board > 3) return;
  Boards& boards = TheBoards();
  std::lock_guard lock(boards.lock);
  boards.replies[static_cast<std::size_t>(board)].clear();
  ++boards.generations[static_cast<std::size_t>(board)];
}

std::uint32_t ReferenceBase(BYTE function) {
  if (function == 2) return 10000;
  if (function == 4) return 30000;
  if (function == 3 || function == 6 || function == 16) return 40000;
  return 0;
}

// The Modbus request of a card's request message.
std::vector<BYTE> RequestOf(const Message& m) {
  const BYTE function = m[15];
  const std::uint32_t start = (m[10] | (m[11] << 8)) - ReferenceBase(function);
  const std::size_t data = m[2] >= 16 ? m[2] - 16u : 0;
  std::vector<BYTE> pdu{function, static_cast<BYTE>(start >> 8), static_cast<BYTE>(start)};
  if (function == 5) {
    pdu.insert(pdu.end(), {m[24], 0});
  } else if (function == 6) {
    pdu.insert(pdu.end(), {m[25], m[24]});
  } else if (function == 15 || function == 16) {
    const std::size_t count = function == 16 ? data / 2 : m[13];
    pdu.insert(pdu.end(), {static_cast<BYTE>(count >> 8), static_cast<BYTE>(count), static_cast<BYTE>(data)});
    for (std::size_t i = 0; i < data; ++i) pdu.push_back(m[24 + (function == 16 ? (i ^ 1) : i)]);
  } else {
    pdu.insert(pdu.end(), {0, m[13]});
  }
  return pdu;
}

// The reply message of the request message for the server's reply (none: no answer).
Message ReplyOf(const Message& request, const std::optional<std::vector<BYTE>>& reply) {
  Message m{};
  m[0] = 16;
  m[1] = 1;
  m[3] = request[3];
  m[4] = 18;
  m[10] = request[10];
  m[11] = request[11];
  m[15] = request[15];
  std::copy_n(request.begin() + 16, 5, m.begin() + 16);
  m[2] = 16;
  if (!reply || reply->size() < 2) {
    m[5] = 137;
    return m;
  }
  const BYTE function = (*reply)[0];
  if ((function & 0x80) != 0) {
    m[5] = (*reply)[1] == 2 ? 162 : (*reply)[1];
    return m;
  }
  if (function >= 1 && function <= 4) {
    const std::size_t bytes = std::min<std::size_t>((*reply)[1], reply->size() - 2);
    const bool words = function == 3 || function == 4;
    for (std::size_t i = 0; i < bytes && 24 + i < m.size(); ++i) m[24 + i] = (*reply)[2 + (words ? (i ^ 1) : i)];
    m[2] = static_cast<BYTE>(16 + bytes);
    m[13] = static_cast<BYTE>(bytes / 2);
  }
  return m;
}

}  // namespace

NX_STAND_IN_EXPORT int HIL_DEVOPENDRIVER(int a) { return Answer<int>("HIL_DEVOPENDRIVER", 0, a); }
NX_STAND_IN_EXPORT int HIL_DEVCLOSEDRIVER(int a) { return Answer<int>("HIL_DEVCLOSEDRIVER", 0, a); }
NX_STAND_IN_EXPORT int HIL_DEVINITBOARD(int board, int b) {
  ForgetReplies(board);
  return Answer<int>("HIL_DEVINITBOARD", AdapterPresent(board) ? 0 : 1, board, b);
}
NX_STAND_IN_EXPORT int HIL_DEVEXITBOARD(int board) {
  ForgetReplies(board);
  return Answer<int>("HIL_DEVEXITBOARD", AdapterPresent(board) ? 0 : 1, board);
}
NX_STAND_IN_EXPORT int HIL_DEVSETHOSTSTATE(int board, int ready, DWORD c) {
  return Answer<int>("HIL_DEVSETHOSTSTATE", 0, board, ready, c);
}
// Node `node` publishes `length` bytes of `data` (0: nothing).
NX_STAND_IN_EXPORT void MbplusStandInGlobalData(int node, const BYTE* data, int length) {
  if (node < 1 || node > 64) return;
  Boards& boards = TheBoards();
  std::lock_guard lock(boards.lock);
  boards.published[static_cast<std::size_t>(node)].assign(data, data + (length > 0 ? length : 0));
}

// A request message goes to the node of its routing; its reply becomes the board's next message.
NX_STAND_IN_EXPORT int HIL_DEVPUTMESSAGE(int board, const void* message, DWORD ms) {
  const int result = Answer<int>("HIL_DEVPUTMESSAGE", AdapterPresent(board) ? 0 : 1, board, message, ms);
  if (result != 0 || message == nullptr || board < 0 || board > 3) return result;
  Message request{};
  std::memcpy(request.data(), message, request.size());
  if (request[15] == 101 || request[15] == 102) {
    Boards& boards = TheBoards();
    std::lock_guard lock(boards.lock);
    const std::size_t node = request[16] >= 1 && request[16] <= 64 ? request[16] : 0;
    std::vector<BYTE>& words = boards.published[node];
    std::optional<std::vector<BYTE>> reply;
    if (request[15] == 101 && node != 0) {
      const std::size_t bytes = request[2] >= 16 ? request[2] - 16u : 0;
      words.assign(request.begin() + 24, request.begin() + 24 + std::min<std::size_t>(bytes, 64));
      reply = std::vector<BYTE>{101, 0};
    } else if (node != 0 && !words.empty()) {
      reply = std::vector<BYTE>{102, static_cast<BYTE>(words.size())};
      reply->insert(reply->end(), words.begin(), words.end());
    }
    Message answer =
        ReplyOf(request, reply ? reply : std::optional<std::vector<BYTE>>(std::vector<BYTE>{0x80 | 102, 4}));
    if (reply && request[15] == 102) {
      // The words as the card keeps them, low byte first (as published).
      std::copy(words.begin(), words.end(), answer.begin() + 24);
      answer[2] = static_cast<BYTE>(16 + words.size());
    }
    boards.replies[static_cast<std::size_t>(board)].push_back(answer);
    boards.changed.notify_all();
    return result;
  }
  nx::sim::mbplus::Routing routing{};
  std::copy_n(request.begin() + 16, routing.size(), routing.begin());
  std::uint64_t generation = 0;
  {
    Boards& boards = TheBoards();
    std::lock_guard lock(boards.lock);
    generation = boards.generations[static_cast<std::size_t>(board)];
  }
  nx::sim::mbplus::StartMasterCommand(
      routing, RequestOf(request), [board, request, generation](std::optional<std::vector<BYTE>> reply) {
        Boards& boards = TheBoards();
        std::lock_guard lock(boards.lock);
        if (boards.generations[static_cast<std::size_t>(board)] != generation) return;
        boards.replies[static_cast<std::size_t>(board)].push_back(ReplyOf(request, reply));
        boards.changed.notify_all();
      });
  return result;
}
// The board's next message, waiting up to `ms` for it.
NX_STAND_IN_EXPORT int HIL_DEVGETMESSAGE(int board, DWORD size, void* message, DWORD ms) {
  int result = 1;
  if (board >= 0 && board <= 3 && message != nullptr) {
    Boards& boards = TheBoards();
    std::unique_lock lock(boards.lock);
    auto& replies = boards.replies[static_cast<std::size_t>(board)];
    if (boards.changed.wait_for(lock, std::chrono::milliseconds(ms), [&] { return !replies.empty(); })) {
      std::memcpy(message, replies.front().data(), std::min<std::size_t>(size, replies.front().size()));
      replies.pop_front();
      result = 0;
    }
  }
  return Answer<int>("HIL_DEVGETMESSAGE", result, board, size, message, ms);
}
#ifndef NX_MBPLUS_LACK_ENTRY
// The first byte of the task parameters is the card's own node: board + 1.
NX_STAND_IN_EXPORT int HIL_DEVGETTASKPARAMETER(int board, int task, DWORD size, void* buffer) {
  const bool present = AdapterPresent(board);
  if (present && buffer != nullptr && size > 0) {
    std::memset(buffer, 0, size);
    static_cast<BYTE*>(buffer)[0] = static_cast<BYTE>(board + 1);
  }
  return Answer<int>("HIL_DEVGETTASKPARAMETER", present ? 0 : 1, board, task, size, buffer);
}
#endif
