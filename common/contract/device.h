// A device as drivers see it: one station on a channel with its model, ID, timing,
// encapsulation and auto-demotion settings, its switches and its driver-defined settings.
//
// Drivers call only the virtual operations; their order (the 25 of CTableObj, then the
// device's own) is part of the server-driver contract and never changes. The server
// implements them.
#pragma once

#include "common/contract/enums.h"
#include "common/tables/table_obj.h"
#include "platform/win/types.h"

class CCustomProp;
class CDriver;

class CDevice : public CTableObj {
 public:
  CDevice(bool tracked, unsigned short version) : CTableObj(kRecordDevice, tracked, version) {}
  ~CDevice() override;
  int Load(CXmlFile* xml, void* element, const WCHAR* prefix) override;
  int Load(CFile* file, bool settingsOnly) override;
  int Save(CXmlFile* xml, void* element, const WCHAR* prefix) override;
  int Save(CFile* file, bool settingsOnly) override;

  virtual const WCHAR* GetModel();
  virtual void SetModel(const WCHAR* model);
  virtual void SetId(int id);
  virtual void SetId(const WCHAR* id);
  virtual const WCHAR* GetStringId();
  virtual int GetIntId();
  virtual void SetEncapsulationIP(const WCHAR* address);
  virtual const WCHAR* GetEncapsulationIP();
  virtual void SetEncapsulationPort(int port);
  virtual int GetEncapsulationPort();
  virtual void SetEncapsulationProtocol(ETHERNET_PROTOCOL protocol);
  virtual ETHERNET_PROTOCOL GetEncapsulationProtocol();
  virtual void SetAttempts(int attempts);
  virtual int GetAttempts();
  // Milliseconds.
  virtual void SetRequestTimeout(int ms);
  virtual int GetRequestTimeout();
  // Seconds.
  virtual void SetConnectTimeout(int seconds);
  virtual int GetConnectTimeout();
  virtual void SetInterRequestDelayMS(int ms);
  virtual int GetInterRequestDelayMS();
  virtual void SetAutoDemotionEnabled(bool enabled);
  virtual bool GetAutoDemotionEnabled();
  virtual void SetAutoDemotionCount(int failures);
  virtual int GetAutoDemotionCount();
  virtual void SetAutoDemotionIntervalMS(int ms);
  virtual int GetAutoDemotionIntervalMS();
  virtual void SetAutoDemotionDiscardWrites(bool discard);
  virtual bool GetAutoDemotionDiscardWrites();
  virtual CCustomProp* GetCustomProp();
  virtual void SetCustomProp(CCustomProp* prop);
  virtual void SetErrorState(bool error);
  virtual bool GetErrorState();
  // The device's number within its channel.
  virtual int GetDriverNum();
  virtual bool IsEnabled();
  virtual void SetEnabled(bool enabled);
  virtual bool IsSimulated();
  virtual void SetSimulated(bool simulated);
  virtual bool IsDemoted();
  virtual void StartDemotionPeriod();
  virtual void StopDemotionPeriod();

 protected:
  // Called once by the constructor.
  virtual void CreateInternalTags(CDriver* driver);
};
