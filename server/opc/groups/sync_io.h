// The synchronous data access of a group (IOPCSyncIO, IOPCSyncIO2): reads from the item cache
// or from the devices, writes that wait for every device's outcome through a request of the
// group's queue, and the reads by maximum age and writes of values alone built on them. An interface object of its
// group: it has no references of its own, and every handle a client passes is looked up in the
// group's items under the group's item lock.
#pragma once

#include <vector>

#include "platform/opc/opc_da.h"

namespace nx::opc {

class CAsyncWriteRequest;
class COpcGroup;
class COpcTrace;

class COpcSyncIO final : public IOPCSyncIO2 {
 public:
  explicit COpcSyncIO(COpcGroup& group) : m_group(group) {}

  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override;
  ULONG Release() override;

  HRESULT Read(OPCDATASOURCE source, DWORD count, OPCHANDLE* serverItems, OPCITEMSTATE** values,
               HRESULT** errors) override;
  HRESULT Write(DWORD count, OPCHANDLE* serverItems, VARIANT* values, HRESULT** errors) override;
  HRESULT ReadMaxAge(DWORD count, OPCHANDLE* serverItems, DWORD* maxAge, VARIANT** values, WORD** qualities,
                     FILETIME** timeStamps, HRESULT** errors) override;
  HRESULT WriteVQT(DWORD count, OPCHANDLE* serverItems, OPCITEMVQT* values, HRESULT** errors) override;

 private:
  // Fill `states` and `errors`; false (traced) when the call as a whole fails.
  bool ReadCache(COpcTrace& trace, DWORD count, const OPCHANDLE* handles, OPCITEMSTATE* states, HRESULT* errors);
  bool ReadDevice(COpcTrace& trace, DWORD count, const OPCHANDLE* handles, OPCITEMSTATE* states, HRESULT* errors);
  // Adds the valid items to the request and starts their writes; `entryOf` gets each valid
  // item's place in the request. False (traced) when the server stops meanwhile.
  bool WriteValues(COpcTrace& trace, DWORD count, const OPCHANDLE* handles, const VARIANT* values,
                   CAsyncWriteRequest& request, std::vector<std::size_t>& entryOf, HRESULT* errors);
  // Takes back the device-read activation of the items that still have one.
  void EndDeviceReads(DWORD count, const OPCHANDLE* handles);

  COpcGroup& m_group;
};

}  // namespace nx::opc
