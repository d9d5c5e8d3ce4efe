// Group-less item I/O of the server object (IOPCItemIO): reads from the devices and writes by
// item ID, each through an item that lives for the one call. Nothing is kept between calls.
#pragma once

#include "platform/opc/opc_da.h"
#include "server/opc/server_part.h"

namespace nx::opc {

class COpcItemIO final : public COpcServerPart<IOPCItemIO> {
 public:
  using COpcServerPart::COpcServerPart;

  HRESULT Read(DWORD count, LPCWSTR* itemIds, DWORD* maxAge, VARIANT** values, WORD** qualities, FILETIME** timeStamps,
               HRESULT** errors) override;
  HRESULT WriteVQT(DWORD count, LPCWSTR* itemIds, OPCITEMVQT* values, HRESULT** errors) override;

 private:
  // The write of one value to the item ID: its error.
  HRESULT WriteOne(const char16_t* itemId, const OPCITEMVQT& value);
};

}  // namespace nx::opc
