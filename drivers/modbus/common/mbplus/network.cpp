/*
 * Loads one adapter library at run time and forwards typed calls to it through a table of resolved
 * addresses. Bind fills the table and then raises a bind count; the wrappers look at that count
 * and at their own slot before each call, and give a fixed idle answer when either is empty.
 * Unbind lowers the count, and at zero shuts the card down and frees the library. Code that runs
 * while the count is zero has to reach the library through At instead of Call.
 */
#include "drivers/modbus/common/mbplus/network.h"

#include <algorithm>

namespace nx::mbplus {
namespace {

// Each list names the entries a library must export to be accepted; one missing name refuses the
// whole library. Entries called through At must stay listed here, because At does not check for
// null.
constexpr std::initializer_list<Entry> kHilEntries = {kHilOpenDriver, kHilCloseDriver,     kHilInitBoard,
                                                      kHilExitBoard,  kHilSetHostState,    kHilPutMessage,
                                                      kHilGetMessage, kHilGetTaskParameter};
constexpr std::initializer_list<Entry> kMbxEntries = {kMbxOpen,
                                                      kMbxClose,
                                                      kMbxOpenMp,
                                                      kMbxCloseMp,
                                                      kMbxWriteMpCmdWait,
                                                      kMbxWriteMpCmd,
                                                      kMbxReadMpReply,
                                                      kMbxAbortMp,
                                                      kMbxOpenSp,
                                                      kMbxCloseSp,
                                                      kMbxReadSpCmdWait,
                                                      kMbxWriteSpReply,
                                                      kMbxReadGlobalDataWait,
                                                      kMbxWriteGlobalData,
                                                      kMbxGetOverlappedResult,
                                                      kMbxGetDeviceStats};
constexpr std::initializer_list<Entry> kNetEntries = {kNcbStatus,          kNcbSend,  kNcbOpen, kNcbReceive, kNcbClose,
                                                      kNcbReceiveDatagram, kNcbCancel};

}  // namespace

CMbpNetwork::~CMbpNetwork() { Unload(); }

// The folder and file are joined with no separator added, so the folder has to bring its own.
bool CMbpNetwork::Load(std::u16string_view folder, const char16_t* file, std::initializer_list<Entry> entries) {
  const std::u16string path = std::u16string(folder) + file;
  HMODULE module = LoadLibrary(path.c_str());
  if (module == nullptr) return false;
  // Addresses gather in a local table, so a failure part way leaves the members as they were.
  // Slots outside `entries` stay null, which is how a wrapper for another kind of library finds
  // nothing to call.
  std::array<FARPROC, kEntryCount> found{};
  for (const Entry entry : entries) {
    found[entry] = GetProcAddress(module, kEntryNames[entry]);
    if (found[entry] == nullptr) {
      FreeLibrary(module);
      return false;
    }
  }
  m_module = module;
  m_entries = found;
  return true;
}

// Also runs when nothing is loaded, and then just resets the fields. Clearing the table matters
// because its addresses point into the freed module.
void CMbpNetwork::Unload() {
  if (m_module != nullptr) FreeLibrary(m_module);
  m_module = nullptr;
  m_entries = {};
  m_count = 0;
  m_kind = AdapterKind::None;
}

// Loading the library is not enough here: at least one board must initialise. If one board answers
// 0 and the rest do not, `boards` ends at 1 and the bind holds.
bool CMbpNetwork::BindHilscher(std::u16string_view folder, const char16_t* file) {
  if (file == nullptr || !Load(folder, file, kHilEntries)) return false;
  int boards = 0;
  // At is needed because the bind count is still 0: Call would answer its idle 0, which would pass
  // for success without reaching the card.
  if (At<HilOpenDriverFunction>(kHilOpenDriver)(0) == 0) {
    for (int board = 0; board < kHilBoards; ++board) {
      if (At<HilInitBoardFunction>(kHilInitBoard)(board, 0) != 0) continue;
      At<HilSetHostStateFunction>(kHilSetHostState)(board, 1, 0);
      ++boards;
    }
  }
  // The library is released here so that Bind can load the next candidate into the same members.
  if (boards == 0) {
    Unload();
    return false;
  }
  return true;
}

// While a library is bound, both arguments are ignored and only the count rises. Two binds
// therefore need two unbinds: the count goes 2, 1, 0, and the library goes at 0.
bool CMbpNetwork::Bind(std::u16string_view folder, const AdapterLibraries& libraries) {
  if (m_count.load() > 0) {
    ++m_count;
    return true;
  }
  // The order sets the preference. A Hilscher library present without a working board falls
  // through to the mailbox library, whereas the other two are accepted as soon as their entries
  // resolve.
  if (BindHilscher(folder, libraries.hilscher)) {
    m_kind = AdapterKind::Hilscher;
  } else if (libraries.mailbox != nullptr && Load(folder, libraries.mailbox, kMbxEntries)) {
    m_kind = AdapterKind::Mailbox;
  } else if (libraries.netlib != nullptr && Load(folder, libraries.netlib, kNetEntries)) {
    m_kind = AdapterKind::Netlib;
  } else {
    return false;
  }
  // Raised last, since a count above 0 is what lets Kind and Call use the kind and table set
  // above.
  m_count = 1;
  return true;
}

void CMbpNetwork::Unbind() {
  // A surplus unbind is ignored, so it cannot take the count below zero and upset a later Bind.
  if (m_count.load() == 0) return;
  if (--m_count > 0) return;
  // The count is already 0, so Call would skip the library; the shutdown goes through At, and has
  // to come before Unload clears the table.
  if (m_kind == AdapterKind::Hilscher) {
    // Which boards were initialised is not recorded, so every number is tried and the exit's
    // answer decides whether the host state is reset.
    for (int board = 0; board < kHilBoards; ++board) {
      if (At<HilExitBoardFunction>(kHilExitBoard)(board) == 0)
        At<HilSetHostStateFunction>(kHilSetHostState)(board, 0, 0);
    }
    At<HilCloseDriverFunction>(kHilCloseDriver)(0);
  }
  Unload();
}

// The netlib idle answer is nonzero, so a caller testing for 0 sees a failure. It is also given
// while a library of another kind is bound.
int CMbpNetwork::NcbStatus(ULONG_PTR adapter, void* status) {
  return Call<netlib::StatusFunction>(kNcbStatus, kNotBound, adapter, status);
}
int CMbpNetwork::NcbSend(netlib::Handle path, USHORT length, const void* frame, int seconds) {
  return Call<netlib::SendFunction>(kNcbSend, kNotBound, path, length, frame, seconds);
}
int CMbpNetwork::NcbReceive(netlib::Handle path, void* buffer) {
  return Call<netlib::ReceiveFunction>(kNcbReceive, kNotBound, path, buffer);
}
int CMbpNetwork::NcbClose(netlib::Handle path) { return Call<netlib::CloseFunction>(kNcbClose, kNotBound, path); }
int CMbpNetwork::NcbReceiveDatagram(netlib::Handle path, ULONG_PTR route, USHORT* length, void* data, int seconds) {
  return Call<netlib::ReceiveDatagramFunction>(kNcbReceiveDatagram, kNotBound, path, route, length, data, seconds);
}
int CMbpNetwork::NcbCancel(netlib::Handle path) { return Call<netlib::CancelFunction>(kNcbCancel, kNotBound, path); }
// The idle value sets the return type of Call, so a handle is passed in place of kNotBound;
// CMbpSlavePath::Open reads the null handle as not opened.
netlib::Handle CMbpNetwork::NcbOpen(const char* pathName, int adapter) {
  return Call<netlib::OpenFunction>(kNcbOpen, netlib::Handle{}, pathName, adapter);
}

// The mailbox idle answer 0 equals the success answer, and `handle` is then left untouched.
// Callers should start from a null handle and check it too, as CMbpSlavePath::Open does.
int CMbpNetwork::MbxOpen(int adapter, MbxHandle* handle) { return Call<MbxOpenFunction>(kMbxOpen, 0, adapter, handle); }
int CMbpNetwork::MbxClose(MbxHandle handle) { return Call<MbxCloseFunction>(kMbxClose, 0, handle); }
int CMbpNetwork::MbxOpenMasterPath(MbxHandle handle, int* path) {
  return Call<MbxOpenMasterPathFunction>(kMbxOpenMp, 0, handle, path);
}
int CMbpNetwork::MbxCloseMasterPath(MbxHandle handle, int path) {
  return Call<MbxClosePathFunction>(kMbxCloseMp, 0, handle, path);
}
// `routing` must point to at least kMbxRoutingBytes bytes, as that size is always passed. A larger
// `replySize` is cut to kMbxReplyBytes, while a smaller one passes unchanged and must fit the
// caller's buffer.
int CMbpNetwork::MbxWriteMasterCommand(MbxHandle handle, int path, const USHORT* routing, const void* request,
                                       DWORD length, void* reply, DWORD timeoutMs, MbxOverlapped* overlapped,
                                       DWORD replySize) {
  return Call<MbxWriteMasterCommandFunction>(kMbxWriteMpCmd, 0, handle, path, routing, kMbxRoutingBytes, request,
                                             length, reply, std::min(replySize, kMbxReplyBytes), timeoutMs, overlapped);
}
int CMbpNetwork::MbxAbortMasterPath(MbxHandle handle, int path) {
  return Call<MbxAbortMasterPathFunction>(kMbxAbortMp, 0, handle, path);
}
int CMbpNetwork::MbxOpenSlavePath(MbxHandle handle, int path) {
  return Call<MbxOpenSlavePathFunction>(kMbxOpenSp, 0, handle, path);
}
// Shares its function type with the master path's close, so the compiler would not notice the two
// entries being swapped.
int CMbpNetwork::MbxCloseSlavePath(MbxHandle handle, int path) {
  return Call<MbxClosePathFunction>(kMbxCloseSp, 0, handle, path);
}
// `length` goes in as the buffer's size and comes back as the command's length;
// CMbpSlavePath::Poll sets it before the call and caps it afterwards.
int CMbpNetwork::MbxReadSlaveCommandWait(MbxHandle handle, int path, void* buffer, DWORD* length, DWORD timeoutMs) {
  return Call<MbxReadSlaveCommandWaitFunction>(kMbxReadSpCmdWait, 0, handle, path, 0, 0, buffer, length, timeoutMs);
}
int CMbpNetwork::MbxWriteSlaveReply(MbxHandle handle, int path, const void* reply, DWORD length) {
  return Call<MbxWriteSlaveReplyFunction>(kMbxWriteSpReply, 0, handle, path, reply, length);
}
int CMbpNetwork::MbxReadGlobalDataWait(MbxHandle handle, int node, void* buffer, DWORD* length, DWORD timeoutMs) {
  return Call<MbxReadGlobalDataWaitFunction>(kMbxReadGlobalDataWait, 0, handle, node, 0, buffer, length, timeoutMs);
}
int CMbpNetwork::MbxWriteGlobalData(MbxHandle handle, DWORD byteOffset, const void* data, DWORD count) {
  return Call<MbxWriteGlobalDataFunction>(kMbxWriteGlobalData, 0, handle, 0, byteOffset, data, count);
}
int CMbpNetwork::MbxGetOverlappedResult(MbxHandle handle, MbxOverlapped* overlapped, DWORD* length) {
  return Call<MbxGetOverlappedResultFunction>(kMbxGetOverlappedResult, 0, handle, overlapped, length, 0);
}
int CMbpNetwork::MbxGetDeviceStats(MbxHandle handle, void* buffer, DWORD* length) {
  return Call<MbxGetDeviceStatsFunction>(kMbxGetDeviceStats, 0, handle, buffer, length);
}

// The message lock is held for the whole library call, so a get that waits out its timeout also
// delays puts and task parameter reads from other threads, on any board.
int CMbpNetwork::HilPutMessage(int board, const void* message, DWORD timeoutMs) {
  return CardMessage<HilPutMessageFunction>(kHilPutMessage, board, message, timeoutMs);
}
int CMbpNetwork::HilGetMessage(int board, DWORD size, void* message, DWORD timeoutMs) {
  return CardMessage<HilGetMessageFunction>(kHilGetMessage, board, size, message, timeoutMs);
}
int CMbpNetwork::HilGetTaskParameter(int board, int task, DWORD size, void* buffer) {
  return CardMessage<HilGetTaskParameterFunction>(kHilGetTaskParameter, board, task, size, buffer);
}

}  // namespace nx::mbplus
