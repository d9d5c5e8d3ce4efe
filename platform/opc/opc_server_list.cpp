#include "platform/opc/opc_server_list.h"

#include <string>
#include <vector>

#include "platform/com/categories.h"
#include "platform/com/class_registry.h"
#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"
#include "platform/com/enumerators.h"
#include "platform/com/guid.h"
#include "platform/com/task_memory.h"
#include "platform/opc/opc_categories.h"
#include "platform/opc/opc_common.h"
#include "platform/registry/registry.h"
#include "platform/registry/registry_read.h"

namespace nx::opc {
namespace {

using com::ComObject;
using com::ComPtr;

using OpcGuidElements = com::ValueElements<IOPCEnumGUID, GUID, IID_IOPCEnumGUID>;

std::u16string ClassKey(REFCLSID clsid) {
  OLECHAR text[kGuidStringLength];
  StringFromGUID2(clsid, text, kGuidStringLength);
  return u"CLSID\\" + std::u16string(text);
}

LPOLESTR TaskText(const std::u16string& text) {
  auto* copy = static_cast<LPOLESTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(OLECHAR)));
  if (copy != nullptr) std::copy_n(text.c_str(), text.size() + 1, copy);
  return copy;
}

// The classes of the categories, from the standard categories manager.
HRESULT ClassesOf(ULONG implementedCount, const CATID* implemented, ULONG requiredCount, const CATID* required,
                  std::vector<GUID>& classes) {
  ComPtr<ICatInformation> categories;
  HRESULT result = CoCreateInstance(CLSID_StdComponentCategoriesMgr, nullptr, CLSCTX_INPROC_SERVER, IID_ICatInformation,
                                    categories.ReceiveVoid());
  if (FAILED(result)) return result;
  ComPtr<IEnumGUID> found;
  result = categories->EnumClassesOfCategories(implementedCount, implemented, requiredCount, required, found.Receive());
  if (FAILED(result)) return result;
  GUID next{};
  ULONG fetched = 0;
  while (found->Next(1, &next, &fetched) == S_OK && fetched == 1) classes.push_back(next);
  return S_OK;
}

class ServerList final : public ComObject<IOPCServerList, IOPCServerList2> {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IOPCServerList) {
      return com::AnswerInterface(static_cast<IOPCServerList*>(this), object);
    }
    if (iid == IID_IOPCServerList2) return com::AnswerInterface(static_cast<IOPCServerList2*>(this), object);
    return com::AnswerInterface(nullptr, object);
  }

  HRESULT EnumClassesOfCategories(ULONG implementedCount, CATID implemented[], ULONG requiredCount, CATID required[],
                                  IEnumGUID** classes) override {
    if (classes == nullptr) return E_POINTER;
    *classes = nullptr;
    std::vector<GUID> found;
    const HRESULT result = ClassesOf(implementedCount, implemented, requiredCount, required, found);
    if (FAILED(result)) return result;
    return com::Enumerator<com::GuidElements>::Create(nullptr, std::move(found), classes);
  }

  HRESULT EnumClassesOfCategories(ULONG implementedCount, CATID* implemented, ULONG requiredCount, CATID* required,
                                  IOPCEnumGUID** classes) override {
    if (classes == nullptr) return E_POINTER;
    *classes = nullptr;
    std::vector<GUID> found;
    const HRESULT result = ClassesOf(implementedCount, implemented, requiredCount, required, found);
    if (FAILED(result)) return result;
    return com::Enumerator<OpcGuidElements>::Create(nullptr, std::move(found), classes);
  }

  HRESULT GetClassDetails(REFCLSID clsid, LPOLESTR* progId, LPOLESTR* userType) override {
    return Details(clsid, progId, userType, nullptr);
  }

  HRESULT GetClassDetails(REFCLSID clsid, LPOLESTR* progId, LPOLESTR* userType,
                          LPOLESTR* versionIndependentProgId) override {
    if (versionIndependentProgId == nullptr) return E_POINTER;
    return Details(clsid, progId, userType, versionIndependentProgId);
  }

  HRESULT CLSIDFromProgID(LPCOLESTR progId, LPCLSID clsid) override {
    if (progId == nullptr || clsid == nullptr) return E_POINTER;
    return ::CLSIDFromProgID(progId, clsid);
  }

 private:
  ~ServerList() override = default;

  // The ProgID, the class's description and its version-independent ProgID (the ProgID
  // where the class names none), each in task memory.
  static HRESULT Details(REFCLSID clsid, LPOLESTR* progId, LPOLESTR* userType, LPOLESTR* independent) {
    if (progId == nullptr || userType == nullptr) return E_POINTER;
    *progId = nullptr;
    *userType = nullptr;
    if (independent != nullptr) *independent = nullptr;
    LPOLESTR id = nullptr;
    const HRESULT result = ProgIDFromCLSID(clsid, &id);
    if (FAILED(result)) return result;
    const std::u16string key = ClassKey(clsid);
    const std::u16string description = registry::ReadString(HKEY_CLASSES_ROOT, key, u"", u"");
    const std::u16string versionless =
        registry::ReadString(HKEY_CLASSES_ROOT, key + u"\\VersionIndependentProgID", u"", id);
    *userType = TaskText(description);
    if (independent != nullptr) *independent = TaskText(versionless);
    if (*userType == nullptr || (independent != nullptr && *independent == nullptr)) {
      CoTaskMemFree(id);
      CoTaskMemFree(*userType);
      *userType = nullptr;
      if (independent != nullptr) {
        CoTaskMemFree(*independent);
        *independent = nullptr;
      }
      return E_OUTOFMEMORY;
    }
    *progId = id;
    return S_OK;
  }
};

class ServerListFactory final : public IClassFactory {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    return com::AnswerInterface(iid == IID_IUnknown || iid == IID_IClassFactory ? this : nullptr, object);
  }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    auto list = ComPtr<ServerList>::Share(new ServerList);
    return list->QueryInterface(iid, object);
  }
  HRESULT LockServer(BOOL) override { return S_OK; }
};

}  // namespace

IUnknown* ServerListClassObject() {
  static ServerListFactory factory;
  return &factory;
}

HRESULT RegisterServerList(DWORD* cookie) {
  return CoRegisterClassObject(CLSID_OpcServerList, ServerListClassObject(), CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                               REGCLS_MULTIPLEUSE, cookie);
}

}  // namespace nx::opc
