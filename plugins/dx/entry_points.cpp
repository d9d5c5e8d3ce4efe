/*
 * Carries calls from the server process into the plug-in's one engine. DXInitialize stores the
 * host pointer, creates the engine and publishes it; while no engine is published, the calls that
 * reach for it do nothing or answer E_NOINTERFACE. The two registration calls need no engine: they
 * work on the COM category manager alone.
 */
#include "plugins/dx/entry_points.h"

#include "platform/com/categories.h"
#include "platform/com/class_registry.h"
#include "platform/com/com_ptr.h"
#include "platform/opc/opc_categories.h"
#include "plugins/dx/engine.h"
#include "plugins/dx/host.h"

#define NX_DX_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr LCID kEnglish = 1033;

nx::com::ComPtr<ICatRegister> CategoryManager() {
  nx::com::ComPtr<ICatRegister> manager;
  // The HRESULT is not kept: a failure leaves the pointer empty, which both callers test.
  CoCreateInstance(CLSID_StdComponentCategoriesMgr, nullptr, CLSCTX_INPROC_SERVER, IID_ICatRegister,
                   manager.ReceiveVoid());
  return manager;
}

}  // namespace

NX_DX_EXPORT void DXRegisterServer(const CLSID* serverClsid) {
  nx::com::ComPtr<ICatRegister> manager = CategoryManager();
  if (!manager || serverClsid == nullptr) return;
  CATEGORYINFO category{};
  category.catid = CATID_OPCDXServer10;
  category.lcid = kEnglish;
  manager->RegisterCategories(1, &category);
  CATID implemented = CATID_OPCDXServer10;
  manager->RegisterClassImplCategories(*serverClsid, 1, &implemented);
}

NX_DX_EXPORT void DXUnregisterServer(const CLSID* serverClsid) {
  nx::com::ComPtr<ICatRegister> manager = CategoryManager();
  if (!manager || serverClsid == nullptr) return;
  CATID implemented = CATID_OPCDXServer10;
  manager->UnRegisterClassImplCategories(*serverClsid, 1, &implemented);
}

NX_DX_EXPORT int DXInitialize(IDXHostCallback* callback, const CLSID* serverClsid, const WCHAR* configPath,
                              int maxConnections) {
  using namespace nx::dx;
  // A second call while an engine is published answers 0 and leaves host and engine as they are.
  if (callback == nullptr || serverClsid == nullptr || configPath == nullptr || Engine() != nullptr) return 0;
  // Stored before Create, since DxItem calls through Host() without a null test.
  SetHost(callback);
  CDXEngine* engine = CDXEngine::Create(*serverClsid, CString(configPath), static_cast<DWORD>(maxConnections));
  if (engine == nullptr) return 0;
  // The module's own reference; DXUninitialize gives it back with Release.
  engine->AddRef();
  SetEngine(engine);
  return 1;
}

NX_DX_EXPORT void DXUninitialize() {
  using namespace nx::dx;
  CDXEngine* engine = Engine();
  if (engine == nullptr) return;
  // Unpublished first, so calls that arrive during Stop no longer find the engine.
  SetEngine(nullptr);
  engine->Stop();
  engine->Release();
}

NX_DX_EXPORT HRESULT DXQueryInterface(const IID* iid, void** object) {
  nx::dx::CDXEngine* engine = nx::dx::Engine();
  if (object != nullptr) *object = nullptr;
  if (engine == nullptr || iid == nullptr) return E_NOINTERFACE;
  return engine->QueryInterface(*iid, object);
}

NX_DX_EXPORT void DXOnConfigurationFileChange(const WCHAR* configPath) {
  nx::dx::CDXEngine* engine = nx::dx::Engine();
  if (engine != nullptr && configPath != nullptr) engine->SetConfigurationFile(CString(configPath));
}
