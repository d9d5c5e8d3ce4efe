#include "server/runtime/app/network_adapters.h"

#include "server/model/driver_host/ip_address_text.h"

namespace nx::app {
namespace {

constexpr DWORD kNone = static_cast<DWORD>(-1);

bool IsLoopbackOrBroadcast(DWORD address) {
  // Network order: the first byte of the dotted text is the lowest.
  return address == 0xFFFFFFFFu || address == 0x0100007Fu;
}

CString Description(const std::string& name) {
  CString text(std::u16string(name.begin(), name.end()).c_str());
  if (text.GetLength() > kMaxAdapterDescription) text = text.Left(17) + u"...";
  return text;
}

}  // namespace

std::vector<CNetworkAdapterEntry> BuildNetworkAdapterList(const AdapterTexts& texts) {
  return MakeAdapterEntries(net::ListIPv4Interfaces(), texts);
}

std::vector<CNetworkAdapterEntry> MakeAdapterEntries(const std::vector<net::IPv4Interface>& interfaces,
                                                     const AdapterTexts& texts) {
  std::vector<CNetworkAdapterEntry> entries;
  if (interfaces.empty()) return entries;
  entries.push_back({texts.defaultAdapter, kNone});
  for (const net::IPv4Interface& row : interfaces) {
    if (IsLoopbackOrBroadcast(row.address)) continue;
    CString address;
    FormatIPAddress(row.address, address);
    CString name;
    if (!row.name.empty()) {
      name.Format(texts.withDescription, Description(row.name), address);
    } else {
      name.Format(texts.withoutDescription, address);
    }
    entries.push_back({name, row.address != 0 ? row.address : kNone});
  }
  return entries;
}

DWORD FindNetworkAdapter(const std::vector<CNetworkAdapterEntry>& entries, CString& name) {
  for (const CNetworkAdapterEntry& entry : entries) {
    if (entry.name.CompareNoCase(name) == 0 && entry.address != kNone) return entry.address;
  }
  const int open = name.Find(u'[');
  const int close = open >= 0 ? name.Find(u']', open) : -1;
  if (close < 0) return kNone;
  const CString bracketed = name.Mid(open, close - open + 1);
  for (const CNetworkAdapterEntry& entry : entries) {
    if (entry.name.Find(bracketed) >= 0) {
      name = entry.name;
      return entry.address;
    }
  }
  return kNone;
}

}  // namespace nx::app
