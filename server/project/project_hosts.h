// What the project asks of the parts of the application that lie above it: the plug-in hosts
// that add branches and tags of their own to the tag namespace (the OPC DX host and the data
// logger host), the client interfaces whose clients the "_System" tags count, and whether the
// application runs the advanced tags at all. The application object fills it in; a project
// without hosts (tests, start-up) sees no plug-in branches and no clients.
#pragma once

#include "platform/win/types.h"

class CStringArray;
class CTag;
class CTagTable;

namespace nx::project {

// A plug-in host's tag tree. Called under the project lock.
class BranchHost {
 public:
  virtual ~BranchHost() = default;
  // Whether the host's branches count now (the OPC DX host: its plug-in is active; the data
  // logger host: it has any branches).
  virtual bool HasBranches() = 0;
  // Appends the names of the branches directly under the dotted path ("" is the root).
  virtual void GetBranches(const WCHAR* path, CStringArray& names) = 0;
  // The tag table at the path, or null.
  virtual CTagTable* GetLeaves(const WCHAR* path) = 0;
  virtual bool IsValidBranch(const WCHAR* path) = 0;
  // The host's tag of that item ID, or null.
  virtual CTag* FindTag(const WCHAR* itemId) = 0;
};

// The number of connected clients of the application's client interfaces (OPC DA, DDE,
// OPC UA, NIO, plus 1 when the FastDDE/SuiteLink host has any client).
class ClientCounter {
 public:
  virtual ~ClientCounter() = default;
  virtual DWORD GetClientCount() = 0;
};

struct ProjectHosts {
  BranchHost* dataExchange = nullptr;  // the OPC DX host
  BranchHost* dataLogger = nullptr;    // the data logger host
  ClientCounter* clients = nullptr;
  // False when the application has no advanced tags component: item IDs of advanced tags
  // then resolve to nothing.
  bool advancedTags = true;
};

}  // namespace nx::project
