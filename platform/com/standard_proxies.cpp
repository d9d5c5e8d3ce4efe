#include "platform/com/standard_proxies.h"

#include "platform/com/categories.h"
#include "platform/com/class_registry.h"
#include "platform/com/connection_points.h"
#include "platform/com/data_object.h"
#include "platform/com/enumerator_proxies.h"
#include "platform/com/persist_file.h"

namespace nx::com {
namespace {

class ClassFactoryProxy final : public InterfaceProxy<IClassFactory> {
 public:
  using InterfaceProxy::InterfaceProxy;

  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    return ForwardReturning(iid, object, &IClassFactory::CreateInstance, outer, iid, object);
  }
  HRESULT LockServer(BOOL lock) override { return Forward(&IClassFactory::LockServer, lock); }
};

class ConnectionPointContainerProxy final : public InterfaceProxy<IConnectionPointContainer> {
 public:
  using InterfaceProxy::InterfaceProxy;

  HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) override {
    return ForwardReturning(IID_IEnumConnectionPoints, points, &IConnectionPointContainer::EnumConnectionPoints,
                            points);
  }
  HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) override {
    return ForwardReturning(IID_IConnectionPoint, point, &IConnectionPointContainer::FindConnectionPoint, iid, point);
  }
};

class ConnectionPointProxy final : public InterfaceProxy<IConnectionPoint> {
 public:
  using InterfaceProxy::InterfaceProxy;

  HRESULT GetConnectionInterface(IID* iid) override { return Forward(&IConnectionPoint::GetConnectionInterface, iid); }
  HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) override {
    return ForwardReturning(IID_IConnectionPointContainer, container, &IConnectionPoint::GetConnectionPointContainer,
                            container);
  }
  HRESULT Advise(IUnknown* sink, DWORD* cookie) override { return Forward(&IConnectionPoint::Advise, sink, cookie); }
  HRESULT Unadvise(DWORD cookie) override { return Forward(&IConnectionPoint::Unadvise, cookie); }
  HRESULT EnumConnections(IEnumConnections** connections) override {
    return ForwardReturning(IID_IEnumConnections, connections, &IConnectionPoint::EnumConnections, connections);
  }
};

class DataObjectProxy final : public InterfaceProxy<IDataObject> {
 public:
  using InterfaceProxy::InterfaceProxy;

  HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) override {
    return Forward(&IDataObject::GetData, format, medium);
  }
  HRESULT GetDataHere(FORMATETC* format, STGMEDIUM* medium) override {
    return Forward(&IDataObject::GetDataHere, format, medium);
  }
  HRESULT QueryGetData(FORMATETC* format) override { return Forward(&IDataObject::QueryGetData, format); }
  HRESULT GetCanonicalFormatEtc(FORMATETC* format, FORMATETC* canonical) override {
    return Forward(&IDataObject::GetCanonicalFormatEtc, format, canonical);
  }
  HRESULT SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override {
    return Forward(&IDataObject::SetData, format, medium, release);
  }
  HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override {
    return ForwardReturning(IID_IEnumFORMATETC, formats, &IDataObject::EnumFormatEtc, direction, formats);
  }
  HRESULT DAdvise(FORMATETC* format, DWORD advf, IAdviseSink* sink, DWORD* connection) override {
    return Forward(&IDataObject::DAdvise, format, advf, sink, connection);
  }
  HRESULT DUnadvise(DWORD connection) override { return Forward(&IDataObject::DUnadvise, connection); }
  HRESULT EnumDAdvise(IEnumSTATDATA** advises) override {
    return ForwardReturning(IID_IEnumSTATDATA, advises, &IDataObject::EnumDAdvise, advises);
  }
};

class PersistFileProxy final : public InterfaceProxy<IPersistFile> {
 public:
  using InterfaceProxy::InterfaceProxy;

  HRESULT GetClassID(CLSID* classId) override { return Forward(&IPersistFile::GetClassID, classId); }
  HRESULT IsDirty() override { return Forward(&IPersistFile::IsDirty); }
  HRESULT Load(LPCOLESTR fileName, DWORD mode) override { return Forward(&IPersistFile::Load, fileName, mode); }
  HRESULT Save(LPCOLESTR fileName, BOOL remember) override { return Forward(&IPersistFile::Save, fileName, remember); }
  HRESULT SaveCompleted(LPCOLESTR fileName) override { return Forward(&IPersistFile::SaveCompleted, fileName); }
  HRESULT GetCurFile(LPOLESTR* fileName) override { return Forward(&IPersistFile::GetCurFile, fileName); }
};

using EnumStringProxy = EnumProxy<IEnumString, LPOLESTR, IID_IEnumString>;
using EnumGuidProxy = EnumProxy<IEnumGUID, GUID, IID_IEnumGUID>;
using EnumConnectionsProxy = EnumProxy<IEnumConnections, CONNECTDATA, IID_IEnumConnections>;
using EnumCategoryInfoProxy = EnumProxy<IEnumCATEGORYINFO, CATEGORYINFO, IID_IEnumCATEGORYINFO>;
using EnumUnknownProxy = ObjectEnumProxy<IEnumUnknown, IUnknown, IID_IEnumUnknown, IID_IUnknown>;
using EnumConnectionPointsProxy =
    ObjectEnumProxy<IEnumConnectionPoints, IConnectionPoint, IID_IEnumConnectionPoints, IID_IConnectionPoint>;

}  // namespace

std::vector<std::pair<IID, ProxyMaker>> StandardInterfaceProxies() {
  return {
      {IID_IClassFactory, &MakeProxy<ClassFactoryProxy>},
      {IID_IConnectionPointContainer, &MakeProxy<ConnectionPointContainerProxy>},
      {IID_IConnectionPoint, &MakeProxy<ConnectionPointProxy>},
      {IID_IDataObject, &MakeProxy<DataObjectProxy>},
      {IID_IPersistFile, &MakeProxy<PersistFileProxy>},
      {IID_IEnumString, &MakeProxy<EnumStringProxy>},
      {IID_IEnumGUID, &MakeProxy<EnumGuidProxy>},
      {IID_IEnumConnections, &MakeProxy<EnumConnectionsProxy>},
      {IID_IEnumCATEGORYINFO, &MakeProxy<EnumCategoryInfoProxy>},
      {IID_IEnumUnknown, &MakeProxy<EnumUnknownProxy>},
      {IID_IEnumConnectionPoints, &MakeProxy<EnumConnectionPointsProxy>},
  };
}

}  // namespace nx::com
