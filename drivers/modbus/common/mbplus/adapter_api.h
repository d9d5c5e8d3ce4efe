// The entry points of the three Modbus Plus adapter libraries, bound by name from the driver
// module's folder: the Hilscher card library "peerhilx.edl", the mailbox library "peermbxx.edl"
// and the netlib library "peernetx.edl" (whose functions are those of netlib_api.h). Result 0
// is success, except NCB_OPEN, which gives a path handle (null = failure). The libraries are
// not part of this system; the tests' stand-ins (drivers/modbus/tests/sim/mbplus) export the same names.
#pragma once

#include <cstddef>

#include "common/contract/netlib_api.h"
#include "platform/win/types.h"

namespace nx::mbplus {

// The size of a card message and of the task parameter block the card library reads.
inline constexpr DWORD kHilMessageBytes = 288;
inline constexpr DWORD kHilTaskParameterBytes = 64;
inline constexpr int kHilBoards = 4;

using HilOpenDriverFunction = int (*)(int device);
using HilCloseDriverFunction = int (*)(int device);
using HilInitBoardFunction = int (*)(int board, int reserved);
using HilExitBoardFunction = int (*)(int board);
using HilSetHostStateFunction = int (*)(int board, int ready, DWORD reserved);
using HilPutMessageFunction = int (*)(int board, const void* message, DWORD timeoutMs);
using HilGetMessageFunction = int (*)(int board, DWORD size, void* message, DWORD timeoutMs);
using HilGetTaskParameterFunction = int (*)(int board, int task, DWORD size, void* buffer);

// A mailbox handle of one adapter.
using MbxHandle = void*;

// The overlapped block of a master command: the library signals `event` (a manual-reset event
// of the platform, HANDLE) when the command has completed; the rest is the library's own.
struct MbxOverlapped {
  ULONG_PTR internal[4] = {};
  HANDLE event = nullptr;
};

inline constexpr DWORD kMbxRoutingBytes = 10;  // five 16-bit routing values
inline constexpr DWORD kMbxReplyBytes = 511;   // the reply buffer a master command fills
inline constexpr DWORD kMbxSlaveCommandBytes = 256;
inline constexpr DWORD kMbxGlobalDataBytes = 64;  // 32 words of one node
inline constexpr DWORD kMbxStatsBytes = 256;

using MbxOpenFunction = int (*)(int adapter, MbxHandle* handle);
using MbxCloseFunction = int (*)(MbxHandle handle);
using MbxOpenMasterPathFunction = int (*)(MbxHandle handle, int* path);
using MbxClosePathFunction = int (*)(MbxHandle handle, int path);
using MbxWriteMasterCommandWaitFunction = int (*)(MbxHandle handle, int path, const USHORT* routing, DWORD routingBytes,
                                                  const void* request, DWORD length, void* reply, DWORD* replyLength,
                                                  DWORD timeoutMs);
using MbxWriteMasterCommandFunction = int (*)(MbxHandle handle, int path, const USHORT* routing, DWORD routingBytes,
                                              const void* request, DWORD length, void* reply, DWORD replySize,
                                              DWORD timeoutMs, MbxOverlapped* overlapped);
using MbxReadMasterReplyFunction = int (*)(MbxHandle handle, int path, void* reply, DWORD* length, DWORD timeoutMs);
using MbxAbortMasterPathFunction = int (*)(MbxHandle handle, int path);
using MbxOpenSlavePathFunction = int (*)(MbxHandle handle, int path);
using MbxReadSlaveCommandWaitFunction = int (*)(MbxHandle handle, int path, int reserved1, int reserved2, void* buffer,
                                                DWORD* length, DWORD timeoutMs);
using MbxWriteSlaveReplyFunction = int (*)(MbxHandle handle, int path, const void* reply, DWORD length);
using MbxReadGlobalDataWaitFunction = int (*)(MbxHandle handle, int node, int reserved, void* buffer, DWORD* length,
                                              DWORD timeoutMs);
using MbxWriteGlobalDataFunction = int (*)(MbxHandle handle, int reserved, DWORD byteOffset, const void* data,
                                           DWORD count);
using MbxGetOverlappedResultFunction = int (*)(MbxHandle handle, MbxOverlapped* overlapped, DWORD* length, int wait);
using MbxGetDeviceStatsFunction = int (*)(MbxHandle handle, void* buffer, DWORD* length);

// Every entry point, in the order of the network layer's table.
enum Entry : std::size_t {
  kNcbStatus,
  kNcbSend,
  kNcbReceive,
  kNcbClose,
  kNcbReceiveDatagram,
  kNcbCancel,
  kNcbOpen,
  kMbxOpen,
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
  kMbxGetDeviceStats,
  kHilOpenDriver,
  kHilCloseDriver,
  kHilInitBoard,
  kHilExitBoard,
  kHilSetHostState,
  kHilPutMessage,
  kHilGetMessage,
  kHilGetTaskParameter,
  kEntryCount,
};

inline constexpr const char* kEntryNames[kEntryCount] = {
    "NCB_STATUS",
    "NCB_SEND",
    "NCB_RECEIVE",
    "NCB_CLOSE",
    "NCB_RECEIVE_DATAGRAM",
    "NCB_CANCEL",
    "NCB_OPEN",
    "MBX_OPEN",
    "MBX_CLOSE",
    "MBX_OPEN_MP",
    "MBX_CLOSE_MP",
    "MBX_WRITE_MP_CMD_WAIT",
    "MBX_WRITE_MP_CMD",
    "MBX_READ_MP_REPLY",
    "MBX_ABORT_MP",
    "MBX_OPEN_SP",
    "MBX_CLOSE_SP",
    "MBX_READ_SP_CMD_WAIT",
    "MBX_WRITE_SP_REPLY",
    "MBX_READ_GLOBAL_DATA_WAIT",
    "MBX_WRITE_GLOBAL_DATA",
    "MBX_GET_OVERLAPPED_RESULT",
    "MBX_GET_DEVICE_STATS",
    "HIL_DEVOPENDRIVER",
    "HIL_DEVCLOSEDRIVER",
    "HIL_DEVINITBOARD",
    "HIL_DEVEXITBOARD",
    "HIL_DEVSETHOSTSTATE",
    "HIL_DEVPUTMESSAGE",
    "HIL_DEVGETMESSAGE",
    "HIL_DEVGETTASKPARAMETER",
};

// The library files, in the order they are tried.
inline constexpr char16_t kHilLibrary[] = u"peerhilx.edl";
inline constexpr char16_t kMbxLibrary[] = u"peermbxx.edl";
inline constexpr char16_t kNetLibrary[] = u"peernetx.edl";

}  // namespace nx::mbplus
