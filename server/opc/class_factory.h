// The class object of the OPC server: creates one server object per client connection while
// the server runs. Owned by the module; Release never deletes it.
#pragma once

#include <atomic>

#include "platform/com/class_registry.h"

namespace nx::opc {

class COpcServerModule;

class COpcClassFactory final : public IClassFactory {
 public:
  explicit COpcClassFactory(COpcServerModule& module) : m_module(module) {}

  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override;
  HRESULT LockServer(BOOL lock) override;

 private:
  COpcServerModule& m_module;
  std::atomic<LONG> m_references{0};
  std::atomic<LONG> m_locks{0};
};

}  // namespace nx::opc
