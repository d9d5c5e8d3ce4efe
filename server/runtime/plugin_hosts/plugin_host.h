// A plug-in host as the plug-in manager sees it: the operations through which a host takes
// part in project load and save, in this order.
#pragma once

#include "platform/win/types.h"

class CFile;
class CXmlFile;

class CPlugInHost {
 public:
  virtual ~CPlugInHost() = default;

  // Full path of the plug-in module; null for a host without one.
  virtual const WCHAR* GetModulePath() = 0;
  // The key by which the manager finds the host.
  virtual const WCHAR* GetDisplayName() = 0;
  // Namespace prefix and schema name of the host's project data; empty when it keeps none.
  virtual const WCHAR* GetName() = 0;
  // Reads the plug-in's data from its "CustomPlugInProperties" element.
  virtual BOOL LoadXml(CXmlFile* xml, void* element, const WCHAR* prefix) = 0;
  // Reads the plug-in's data from the binary project at the current position.
  virtual BOOL LoadBinary(CFile* file, int reserved) = 0;
  virtual BOOL SaveXml(CXmlFile* xml, void* element, const WCHAR* prefix) = 0;
  virtual BOOL SaveBinary(CFile* file, int reserved) = 0;
  // True when there is data to store; *modified nonzero when it changed since last loaded
  // or saved.
  virtual BOOL HasData(int* modified) = 0;
  // Called instead of the save operations when HasData is false.
  virtual void DiscardData(int reserved) = 0;
};

// A host that keeps no project data: every load, save and HasData answers false.
class CNoDataPlugInHost : public CPlugInHost {
 public:
  const WCHAR* GetName() override { return u""; }
  BOOL LoadXml(CXmlFile*, void*, const WCHAR*) override { return FALSE; }
  BOOL LoadBinary(CFile*, int) override { return FALSE; }
  BOOL SaveXml(CXmlFile*, void*, const WCHAR*) override { return FALSE; }
  BOOL SaveBinary(CFile*, int) override { return FALSE; }
  BOOL HasData(int* modified) override {
    if (modified != nullptr) *modified = 0;
    return FALSE;
  }
  void DiscardData(int) override {}
};
