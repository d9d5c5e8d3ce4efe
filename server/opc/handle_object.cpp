#include "server/opc/handle_object.h"

#include "server/opc/server_module.h"

namespace nx::opc {

// An object made or kept after the module is gone (a client that outlived it) has no handle
// and finds none.
namespace {

OPCHANDLE Register(COpcHandleObject* object) {
  COpcServerModule* module = GetOpcModule();
  return module != nullptr ? module->RegisterObject(object) : 0;
}

}  // namespace

COpcHandleObject::COpcHandleObject() : m_handle(Register(this)) {}

COpcHandleObject::~COpcHandleObject() {
  if (COpcServerModule* module = GetOpcModule(); module != nullptr) module->UnregisterObject(m_handle);
}

bool COpcHandleObject::IsValidHandle(OPCHANDLE handle) {
  COpcServerModule* module = GetOpcModule();
  return module != nullptr && module->IsRegisteredObject(handle);
}

COpcHandleObject* COpcHandleObject::Find(OPCHANDLE handle) {
  COpcServerModule* module = GetOpcModule();
  return module != nullptr ? module->FindObject(handle) : nullptr;
}

}  // namespace nx::opc
