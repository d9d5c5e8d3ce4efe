// The base of the server's groups and items: registered in the module's handle table for
// exactly as long as the object exists. Its handle is the server handle clients use; every
// handle a client passes is looked up before the object behind it is touched.
#pragma once

#include <cstdint>

#include "platform/opc/opc_types.h"

namespace nx::opc {

class COpcHandleObject {
 public:
  COpcHandleObject();
  virtual ~COpcHandleObject();
  COpcHandleObject(const COpcHandleObject&) = delete;
  COpcHandleObject& operator=(const COpcHandleObject&) = delete;

  OPCHANDLE ServerHandle() const { return m_handle; }

  // True when the handle names a live group or item.
  static bool IsValidHandle(OPCHANDLE handle);
  // The live object of a handle, else null (a snapshot: the caller keeps it alive).
  static COpcHandleObject* Find(OPCHANDLE handle);

 private:
  const OPCHANDLE m_handle;
};

}  // namespace nx::opc
