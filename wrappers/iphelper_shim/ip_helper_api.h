// The exports of the IP helper wrapper "iphelper_shim.dll" and the tables they fill, in
// the layout the IP helper functions give them: the computer's IPv4 address table and one
// network interface's row.
#pragma once

#include "platform/win/types.h"

namespace iphelper {

// One IPv4 address of the computer. Addresses and masks are in network byte order (the
// bytes of a.b.c.d in that order).
struct MIB_IPADDRROW {
  DWORD dwAddr;
  DWORD dwIndex;  // the interface's index
  DWORD dwMask;
  DWORD dwBCastAddr;
  DWORD dwReasmSize;
  USHORT unused1;
  USHORT wType;
};
static_assert(sizeof(MIB_IPADDRROW) == 24);

// A count, then that many rows.
struct MIB_IPADDRTABLE {
  DWORD dwNumEntries;
  MIB_IPADDRROW table[1];
};

inline constexpr int kMaxInterfaceNameLength = 256;
inline constexpr int kMaxPhysicalAddressLength = 8;
inline constexpr int kMaxDescriptionLength = 256;

// One network interface. The wrapper fills the name, index, type, link-layer address, the
// status words and the description (the interface's name as 8-bit text, with its zero);
// the sizes, speeds and counters are 0.
struct MIB_IFROW {
  WCHAR wszName[kMaxInterfaceNameLength];
  DWORD dwIndex;
  DWORD dwType;
  DWORD dwMtu;
  DWORD dwSpeed;
  DWORD dwPhysAddrLen;
  BYTE bPhysAddr[kMaxPhysicalAddressLength];
  DWORD dwAdminStatus;
  DWORD dwOperStatus;
  DWORD dwLastChange;
  DWORD dwInOctets;
  DWORD dwInUcastPkts;
  DWORD dwInNUcastPkts;
  DWORD dwInDiscards;
  DWORD dwInErrors;
  DWORD dwInUnknownProtos;
  DWORD dwOutOctets;
  DWORD dwOutUcastPkts;
  DWORD dwOutNUcastPkts;
  DWORD dwOutDiscards;
  DWORD dwOutErrors;
  DWORD dwOutQLen;
  DWORD dwDescrLen;
  BYTE bDescr[kMaxDescriptionLength];
};

inline constexpr USHORT kPrimaryAddress = 0x0001;
inline constexpr DWORD kTypeEthernet = 6;
inline constexpr DWORD kTypeLoopback = 24;
inline constexpr DWORD kAdminStatusUp = 1;
inline constexpr DWORD kAdminStatusDown = 2;
inline constexpr DWORD kOperStatusNonOperational = 0;
inline constexpr DWORD kOperStatusOperational = 5;

// GETIPADDRTABLE (table or null, size in bytes in and out, sorted): fills the table, in
// ascending address order when asked; ERROR_INSUFFICIENT_BUFFER with the size needed when
// the table does not fit.
using GetIpAddrTableFunction = DWORD (*)(MIB_IPADDRTABLE* table, ULONG* size, BOOL sorted);
// GETIFENTRY (row with dwIndex set): fills the row of that interface; ERROR_INVALID_DATA for
// an index no interface has.
using GetIfEntryFunction = DWORD (*)(MIB_IFROW* row);

}  // namespace iphelper
