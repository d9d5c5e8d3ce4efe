#include "server/opc/handle_object.h"

#include "server/opc/server_module.h"

namespace nx::opc {

COpcHandleObject::COpcHandleObject() : m_handle(GetOpcModule()->RegisterObject(this)) {}

COpcHandleObject::~COpcHandleObject() { GetOpcModule()->UnregisterObject(m_handle); }

bool COpcHandleObject::IsValidHandle(OPCHANDLE handle) { return GetOpcModule()->IsRegisteredObject(handle); }

COpcHandleObject* COpcHandleObject::Find(OPCHANDLE handle) { return GetOpcModule()->FindObject(handle); }

}  // namespace nx::opc
