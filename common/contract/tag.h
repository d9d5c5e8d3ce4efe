// A tag as drivers see it: one data point of a device with its address, raw data type, scan
// rate and access, and the operations through which a driver reports values, invalid values
// and write results and keeps its own handle for the tag.
//
// Drivers call only the virtual operations; their order (the 25 of CTableObj, then the tag's
// own) is part of the server-driver contract and never changes. The server implements them.
#pragma once

#include "common/tables/table_obj.h"
#include "common/values/datatype.h"
#include "platform/com/variant.h"
#include "platform/win/time.h"
#include "platform/win/types.h"

class CDevice;

class CTag : public CTableObj {
 public:
  CTag(bool tracked, unsigned short version) : CTableObj(kRecordTag, tracked, version) {}
  ~CTag() override;
  int Load(CXmlFile* xml, void* element, const WCHAR* prefix) override;
  int Load(CFile* file, bool settingsOnly) override;
  int Save(CXmlFile* xml, void* element, const WCHAR* prefix) override;
  int Save(CFile* file, bool settingsOnly) override;

  virtual const WCHAR* GetDescription();
  virtual const WCHAR* GetAddress();
  virtual DATATYPE GetRawDataType();
  // Milliseconds.
  virtual DWORD GetScanRate();
  // 1 read/write, 0 read only.
  virtual int GetReadWrite();
  virtual int GetRespectGUIDataType();
  // A completed read. The quality and time stamp may be null; the value stays the caller's.
  virtual void OnUpdate(const VARIANT& value, const WORD* quality, const FILETIME* timestamp);
  // A finished write, with the transaction that came with it.
  virtual void OnWriteComplete(int result, DWORD transaction);
  // A failed read.
  virtual void OnInvalidate(const WORD* quality, const FILETIME* timestamp);
  // The driver's handle for the tag, kept until OnDriverRelease.
  virtual void OnDriverAttach(ULONG_PTR handle);
  virtual void OnDriverRelease();
  virtual ULONG_PTR GetDriverID();
  // The device the tag belongs to, null when none.
  virtual CDevice* GetDevice();
};
