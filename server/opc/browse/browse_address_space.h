// The OPC DA 2.0 address-space browser of the server object (IOPCBrowseServerAddressSpace): a
// browse position per server object, moved up, down or to a branch, and the names or item IDs
// listed below it. The position and its depth are guarded by the part's lock, which is never
// held while the tag database is asked or a trace line written. An interface part of its
// server: it has no references of its own.
#pragma once

#include <mutex>
#include <string>

#include "platform/opc/opc_da.h"
#include "platform/sync/ordered_mutex.h"
#include "server/opc/server_part.h"

namespace nx::opc {

class COpcBrowseAddressSpace final : public COpcServerPart<IOPCBrowseServerAddressSpace> {
 public:
  using COpcServerPart::COpcServerPart;

  HRESULT QueryOrganization(OPCNAMESPACETYPE* nameSpaceType) override;
  HRESULT ChangeBrowsePosition(OPCBROWSEDIRECTION direction, LPCWSTR position) override;
  HRESULT BrowseOPCItemIDs(OPCBROWSETYPE filterType, LPCWSTR filterCriteria, VARTYPE dataTypeFilter,
                           DWORD accessRightsFilter, LPENUMSTRING* itemIds) override;
  HRESULT GetItemID(LPWSTR itemDataId, LPWSTR* itemId) override;
  HRESULT BrowseAccessPaths(LPCWSTR itemId, LPENUMSTRING* accessPaths) override;

 private:
  struct Position {
    std::u16string path;  // the branch's item ID; empty at the root
    LONG depth = 0;       // levels below the root
  };
  Position CurrentPosition() const;
  // Traces the position as "CurrentlySelectedBranch = ..." ("\" at the root).
  void TracePosition(class COpcTrace& trace) const;

  mutable nx::sync::OrderedMutex m_lock{nx::sync::LockLevel::kServerState};
  Position m_position;
};

}  // namespace nx::opc
