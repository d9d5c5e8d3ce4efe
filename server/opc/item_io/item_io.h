// Group-less item I/O of the server object (IOPCItemIO): reads from the devices and writes by
// item ID, each through an item that lives for the one call. Nothing is kept between calls.
// The writes of one call wait for their outcomes together, up to the synchronous wait period.
#pragma once

#include <memory>

#include "platform/opc/opc_da.h"
#include "server/opc/server_part.h"

namespace nx::opc {

class WriteTarget;

class COpcItemIO final : public COpcServerPart<IOPCItemIO> {
 public:
  using COpcServerPart::COpcServerPart;

  HRESULT Read(DWORD count, LPCWSTR* itemIds, DWORD* maxAge, VARIANT** values, WORD** qualities, FILETIME** timeStamps,
               HRESULT** errors) override;
  HRESULT WriteVQT(DWORD count, LPCWSTR* itemIds, OPCITEMVQT* values, HRESULT** errors) override;

 private:
  // Starts the write of one value to the item ID through `target`: its error.
  HRESULT StartWrite(const char16_t* itemId, const OPCITEMVQT& value, std::unique_ptr<WriteTarget>& target);
};

}  // namespace nx::opc
