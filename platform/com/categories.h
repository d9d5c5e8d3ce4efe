// Component categories: named groups of classes (all OPC DA 2.0 servers, say) kept in the
// registry store, and the standard manager that registers and looks them up.
//
// Layout under HKEY_CLASSES_ROOT:
//   Component Categories\{catid}          one REG_SZ value per locale, named by the locale in
//                                         lower-case hexadecimal ("409"): the description
//   CLSID\{clsid}\Implemented Categories\{catid}
//   CLSID\{clsid}\Required Categories\{catid}
// Removing a class from categories deletes the {catid} keys and leaves the "Implemented
// Categories" and "Required Categories" keys in place, so that a server's own unregistration
// can delete them itself.
//
// A class matches a category query when it implements at least one of the categories asked
// for and requires none beyond those the caller accepts; a count of (ULONG)-1 skips that test.
#pragma once

#include "platform/com/enumerators.h"
#include "platform/com/guid.h"
#include "platform/com/unknown.h"

using CATID = GUID;
using REFCATID = const GUID&;

struct CATEGORYINFO {
  CATID catid;
  LCID lcid;
  OLECHAR szDescription[128];
};
using LPCATEGORYINFO = CATEGORYINFO*;

// {0002E005-0000-0000-C000-000000000046}
inline constexpr CLSID CLSID_StdComponentCategoriesMgr{
    0x0002E005, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// {0002E011-0000-0000-C000-000000000046}
inline constexpr IID IID_IEnumCATEGORYINFO{
    0x0002E011, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// {0002E012-0000-0000-C000-000000000046}
inline constexpr IID IID_ICatRegister{0x0002E012, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// {0002E013-0000-0000-C000-000000000046}
inline constexpr IID IID_ICatInformation{0x0002E013, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

struct IEnumCATEGORYINFO : IUnknown {
  virtual HRESULT Next(ULONG celt, CATEGORYINFO* rgelt, ULONG* fetched) = 0;
  virtual HRESULT Skip(ULONG celt) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumCATEGORYINFO** copy) = 0;

 protected:
  ~IEnumCATEGORYINFO() = default;
};

struct ICatRegister : IUnknown {
  virtual HRESULT RegisterCategories(ULONG count, CATEGORYINFO categories[]) = 0;
  virtual HRESULT UnRegisterCategories(ULONG count, CATID categories[]) = 0;
  virtual HRESULT RegisterClassImplCategories(REFCLSID clsid, ULONG count, CATID categories[]) = 0;
  virtual HRESULT UnRegisterClassImplCategories(REFCLSID clsid, ULONG count, CATID categories[]) = 0;
  virtual HRESULT RegisterClassReqCategories(REFCLSID clsid, ULONG count, CATID categories[]) = 0;
  virtual HRESULT UnRegisterClassReqCategories(REFCLSID clsid, ULONG count, CATID categories[]) = 0;

 protected:
  ~ICatRegister() = default;
};

struct ICatInformation : IUnknown {
  virtual HRESULT EnumCategories(LCID lcid, IEnumCATEGORYINFO** categories) = 0;
  // CAT_E_CATIDNOEXIST for an unknown category, CAT_E_NODESCRIPTION when it has no text.
  // The text for `lcid`, else the category's first one, in task memory.
  virtual HRESULT GetCategoryDesc(REFCATID catid, LCID lcid, LPWSTR* description) = 0;
  virtual HRESULT EnumClassesOfCategories(ULONG implementedCount, const CATID implemented[], ULONG requiredCount,
                                          const CATID required[], IEnumGUID** classes) = 0;
  // S_OK when the class matches, S_FALSE when not.
  virtual HRESULT IsClassOfCategories(REFCLSID clsid, ULONG implementedCount, const CATID implemented[],
                                      ULONG requiredCount, const CATID required[]) = 0;
  virtual HRESULT EnumImplCategoriesOfClass(REFCLSID clsid, IEnumGUID** categories) = 0;
  virtual HRESULT EnumReqCategoriesOfClass(REFCLSID clsid, IEnumGUID** categories) = 0;

 protected:
  ~ICatInformation() = default;
};

namespace nx::com {

using CategoryInfoElements = ValueElements<IEnumCATEGORYINFO, CATEGORYINFO, IID_IEnumCATEGORYINFO>;

// The class object (an IClassFactory) of CLSID_StdComponentCategoriesMgr: one per process,
// never destroyed, so its reference counting does nothing.
IUnknown* CategoriesClassObject();

}  // namespace nx::com
