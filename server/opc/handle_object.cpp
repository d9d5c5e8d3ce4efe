#include "server/opc/handle_object.h"

#include "server/opc/server_module.h"

namespace nx::opc {

COpcHandleObject::COpcHandleObject() : handle_(GetOpcModule()->RegisterObject(this)) {}

COpcHandleObject::~COpcHandleObject() { GetOpcModule()->UnregisterObject(handle_); }

bool COpcHandleObject::IsValidHandle(OPCHANDLE handle) { return GetOpcModule()->IsRegisteredObject(handle); }

COpcHandleObject* COpcHandleObject::Find(OPCHANDLE handle) { return GetOpcModule()->FindObject(handle); }

}  // namespace nx::opc
