// The binary interface of the host-name resolver module "resolver.dll": three entry points
// with C linkage and the result object they hand back. The server loads the module by name
// and keeps a pool of its query objects; the module resolves names.
#pragma once

#include <cstdint>

#include "platform/com/guid.h"
#include "platform/win/types.h"

// An IPv4 socket address: family, port, then the address in network byte order four bytes
// in (the bytes of a.b.c.d in that order), then eight zero bytes.
struct ResolverSocketAddress {
  WORD family = 0;
  WORD port = 0;
  DWORD address = 0;
  BYTE zero[8] = {};
};

struct ResolverAddressItem {
  const ResolverSocketAddress* address = nullptr;
};

// One answer: records, each with its addresses. Made by the module, owned by whoever it
// was handed to, destroyed through its first operation.
class IHostQueryResult {
 public:
  // With 1: frees the object.
  virtual void Destroy(int flags) = 0;
  virtual int GetRecordCount() = 0;
  // 0 for a record that does not exist.
  virtual int GetAddressCount(int record) = 0;
  // Null for an item that does not exist.
  virtual const ResolverAddressItem* GetAddressItem(int record, int index) = 0;

 protected:
  ~IHostQueryResult() = default;
};

// A query object of the module: null when it could not be made.
using CreateHostQueryEntry = ULONG_PTR (*)();
// Resolves the host name with the query. 0 on success; otherwise the module's error (a
// Winsock code). `*result` receives the answer, or null when there is none.
using ResolveHostByNameEntry = int (*)(ULONG_PTR query, DWORD value1, GUID id, const WCHAR* hostName, DWORD value7,
                                       DWORD timeoutMs, IHostQueryResult** result);
// Closes `count` queries; `flags` is -1.
using CloseHostQueryEntry = void (*)(int count, const ULONG_PTR* queries, int flags);

inline constexpr const char* kCreateHostQueryExport = "fn_CreateHostQuery";
inline constexpr const char* kResolveHostByNameExport = "fn_ResolveHostByName";
inline constexpr const char* kCloseHostQueryExport = "fn_CloseHostQuery";
