// The binding of one Modbus Plus adapter library (adapter_api.h) and every call into it. Bind
// tries the Hilscher card library, then the mailbox library, then the netlib library, in the
// folder it is given (the driver module's); the kind of the library bound decides every
// transport choice of the channels. The calls of the mailbox and netlib entry points and the
// card's message calls do nothing while nothing is bound (netlib calls answer 3, the others
// 0); the card's message calls are serialised by one lock.
#pragma once

#include <array>
#include <atomic>
#include <string>
#include <string_view>

#include "drivers/modbus/common/mbplus/adapter_api.h"
#include "platform/resources/library.h"
#include "platform/sync/ordered_mutex.h"

namespace nx::mbplus {

enum class AdapterKind : int { None = 0, Mailbox = 1, Netlib = 2, Hilscher = 3 };

// The file names of the adapter libraries a driver binds; a null name is never tried.
struct AdapterLibraries {
  const char16_t* hilscher = kHilLibrary;
  const char16_t* mailbox = kMbxLibrary;
  const char16_t* netlib = kNetLibrary;
};

class CMbpNetwork {
 public:
  // What netlib calls answer while nothing is bound.
  static constexpr int kNotBound = 3;

  CMbpNetwork() = default;
  ~CMbpNetwork();
  CMbpNetwork(const CMbpNetwork&) = delete;
  CMbpNetwork& operator=(const CMbpNetwork&) = delete;

  // Binds one of `libraries` in `folder` (ending in '/'), or counts one more bind of the library
  // bound; false when no library binds.
  bool Bind(std::u16string_view folder, const AdapterLibraries& libraries = {});
  // Counts one bind less; the last exits the card's boards and unloads the library.
  void Unbind();

  AdapterKind Kind() const { return m_count.load() > 0 ? m_kind : AdapterKind::None; }
  int BindCount() const { return m_count.load(); }

  int NcbStatus(ULONG_PTR adapter, void* status);
  int NcbSend(netlib::Handle path, USHORT length, const void* frame, int seconds);
  int NcbReceive(netlib::Handle path, void* buffer);
  int NcbClose(netlib::Handle path);
  int NcbReceiveDatagram(netlib::Handle path, ULONG_PTR route, USHORT* length, void* data, int seconds);
  int NcbCancel(netlib::Handle path);
  netlib::Handle NcbOpen(const char* pathName, int adapter);

  int MbxOpen(int adapter, MbxHandle* handle);
  int MbxClose(MbxHandle handle);
  int MbxOpenMasterPath(MbxHandle handle, int* path);
  int MbxCloseMasterPath(MbxHandle handle, int path);
  // The library fills at most `replySize` bytes of `reply`.
  int MbxWriteMasterCommand(MbxHandle handle, int path, const USHORT* routing, const void* request, DWORD length,
                            void* reply, DWORD timeoutMs, MbxOverlapped* overlapped, DWORD replySize = kMbxReplyBytes);
  int MbxAbortMasterPath(MbxHandle handle, int path);
  int MbxOpenSlavePath(MbxHandle handle, int path);
  int MbxCloseSlavePath(MbxHandle handle, int path);
  int MbxReadSlaveCommandWait(MbxHandle handle, int path, void* buffer, DWORD* length, DWORD timeoutMs);
  int MbxWriteSlaveReply(MbxHandle handle, int path, const void* reply, DWORD length);
  int MbxReadGlobalDataWait(MbxHandle handle, int node, void* buffer, DWORD* length, DWORD timeoutMs);
  int MbxWriteGlobalData(MbxHandle handle, DWORD byteOffset, const void* data, DWORD count);
  int MbxGetOverlappedResult(MbxHandle handle, MbxOverlapped* overlapped, DWORD* length);
  int MbxGetDeviceStats(MbxHandle handle, void* buffer, DWORD* length);

  int HilPutMessage(int board, const void* message, DWORD timeoutMs);
  int HilGetMessage(int board, DWORD size, void* message, DWORD timeoutMs);
  int HilGetTaskParameter(int board, int task, DWORD size, void* buffer);

 private:
  // Loads `file` of the folder and resolves `entries`; false, with nothing kept, when the file
  // or an entry is missing.
  bool Load(std::u16string_view folder, const char16_t* file, std::initializer_list<Entry> entries);
  void Unload();
  bool BindHilscher(std::u16string_view folder, const char16_t* file);

  template <typename Function>
  Function At(Entry entry) const {
    return reinterpret_cast<Function>(m_entries[entry]);
  }
  // The entry's call, or `idle` while nothing is bound.
  template <typename Function, typename Result, typename... Args>
  Result Call(Entry entry, Result idle, Args... args) {
    if (m_count.load() == 0 || m_entries[entry] == nullptr) return idle;
    return At<Function>(entry)(args...);
  }
  template <typename Function, typename... Args>
  int CardMessage(Entry entry, Args... args) {
    std::lock_guard lock(m_messageLock);
    return Call<Function>(entry, 0, args...);
  }

  HMODULE m_module = nullptr;
  AdapterKind m_kind = AdapterKind::None;
  std::atomic<int> m_count{0};
  std::array<FARPROC, kEntryCount> m_entries{};
  nx::sync::OrderedMutex m_messageLock{nx::sync::LockLevel::kDriverLibrary};
};

}  // namespace nx::mbplus
