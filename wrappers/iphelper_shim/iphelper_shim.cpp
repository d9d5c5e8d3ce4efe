// The IP helper wrapper's exports: the computer's IPv4 address table and the row of one
// interface, from the system's interface list.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "platform/bytes/byte_order.h"
#include "platform/net/interfaces.h"
#include "wrappers/iphelper_shim/ip_helper_api.h"
#include "wrappers/wrapper_support/wrapper_export.h"

namespace {

using namespace iphelper;
using nx::net::IPv4Interface;

constexpr DWORD kLargestReassembly = 65535;

// For sorting: the address as a number, most significant byte first.
std::uint32_t Numeric(DWORD networkOrder) {
  std::uint8_t bytes[4];
  std::memcpy(bytes, &networkOrder, sizeof bytes);
  return nx::bytes::LoadUnsigned<nx::bytes::ByteOrder::Big, std::uint32_t>(bytes);
}

}  // namespace

NX_WRAPPER_EXPORT DWORD GETIPADDRTABLE(MIB_IPADDRTABLE* table, ULONG* size, BOOL sorted) {
  if (size == nullptr) return ERROR_INVALID_PARAMETER;
  std::vector<IPv4Interface> addresses = nx::net::ListIPv4Interfaces();
  const std::size_t rows = std::max<std::size_t>(addresses.size(), 1);
  const ULONG needed = static_cast<ULONG>(offsetof(MIB_IPADDRTABLE, table) + rows * sizeof(MIB_IPADDRROW));
  if (table == nullptr || *size < needed) {
    *size = needed;
    return ERROR_INSUFFICIENT_BUFFER;
  }
  if (sorted) {
    std::stable_sort(addresses.begin(), addresses.end(), [](const IPv4Interface& a, const IPv4Interface& b) {
      return Numeric(a.address) < Numeric(b.address);
    });
  }
  table->dwNumEntries = static_cast<DWORD>(addresses.size());
  for (std::size_t i = 0; i < addresses.size(); ++i) {
    const MIB_IPADDRROW row{.dwAddr = addresses[i].address,
                            .dwIndex = addresses[i].index,
                            .dwMask = addresses[i].mask,
                            .dwBCastAddr = addresses[i].broadcast,
                            .dwReasmSize = kLargestReassembly,
                            .unused1 = 0,
                            .wType = kPrimaryAddress};
    std::memcpy(reinterpret_cast<BYTE*>(table->table) + i * sizeof row, &row, sizeof row);
  }
  return ERROR_SUCCESS;
}

NX_WRAPPER_EXPORT DWORD GETIFENTRY(MIB_IFROW* row) {
  if (row == nullptr) return ERROR_INVALID_PARAMETER;
  nx::net::LinkInterface info;
  if (!nx::net::FindInterface(row->dwIndex, info)) return ERROR_INVALID_DATA;
  const DWORD index = row->dwIndex;
  *row = {};
  row->dwIndex = index;
  const std::size_t nameLength = std::min<std::size_t>(info.name.size(), kMaxInterfaceNameLength - 1);
  std::copy_n(info.name.begin(), nameLength, row->wszName);  // interface names are ASCII
  row->dwType = info.flags.loopback ? kTypeLoopback : kTypeEthernet;
  row->dwPhysAddrLen = static_cast<DWORD>(std::min<std::size_t>(info.linkAddress.size(), kMaxPhysicalAddressLength));
  std::copy_n(info.linkAddress.begin(), row->dwPhysAddrLen, row->bPhysAddr);
  row->dwAdminStatus = info.flags.up ? kAdminStatusUp : kAdminStatusDown;
  row->dwOperStatus = info.flags.running ? kOperStatusOperational : kOperStatusNonOperational;
  const std::size_t descriptionLength = std::min<std::size_t>(info.name.size(), kMaxDescriptionLength - 1);
  std::copy_n(info.name.begin(), descriptionLength, row->bDescr);
  row->dwDescrLen = static_cast<DWORD>(descriptionLength + 1);
  return ERROR_SUCCESS;
}

NX_WRAPPER_EXPORT BOOL DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }

static_assert(std::is_same_v<decltype(&GETIPADDRTABLE), GetIpAddrTableFunction>);
static_assert(std::is_same_v<decltype(&GETIFENTRY), GetIfEntryFunction>);
