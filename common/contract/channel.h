// A channel as drivers see it: the communication path of a driver to its devices, with its
// serial, encapsulation and write settings, its devices, its diagnostics and the hand-over of
// generated tags.
//
// Drivers call only the virtual operations; their order (the 25 of CTableObj, then the
// channel's own) is part of the server-driver contract and never changes. The server
// implements them.
#pragma once

#include "common/contract/com_params.h"
#include "common/contract/enums.h"
#include "common/tables/table_obj.h"
#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

class CCustomProp;
class CDevice;
class CTagDatabaseContainer;

class CChannel : public CTableObj {
 public:
  CChannel(bool tracked, unsigned short version) : CTableObj(kRecordChannel, tracked, version) {}
  ~CChannel() override;
  int Load(CXmlFile* xml, void* element, const WCHAR* prefix) override;
  int Load(CFile* file, bool settingsOnly) override;
  int Save(CXmlFile* xml, void* element, const WCHAR* prefix) override;
  int Save(CFile* file, bool settingsOnly) override;

  virtual const WCHAR* GetDriverName();
  virtual void SetCommParams(const _tagCOMPARAMS& params);
  virtual void GetCommParams(_tagCOMPARAMS& params);
  virtual void EnableDiagnostics(bool enable);
  virtual bool AreDiagnosticsEnabled();
  virtual _tagWRITEOPTIMIZATIONMETHOD GetWriteOptimizationMethod();
  virtual void SetWriteOptimizationMethod(_tagWRITEOPTIMIZATIONMETHOD method);
  virtual int GetMaxConsecutiveWrites();
  virtual void SetMaxConsecutiveWrites(int writes);
  virtual DWORD GetModemLineID();
  // The port handle of the channel's modem line, opening the line first when asked;
  // (void*)-1 when there is none.
  virtual void* GetModemPort(bool open);
  // 1 when the ID suits the device and the model on this channel, else 0 (explained in a
  // message box when showMessages is set).
  virtual int IsDeviceIDValid(CDevice* device, const WCHAR* model, int id, bool showMessages);
  virtual int IsDeviceIDValid(CDevice* device, const WCHAR* model, CString& id, bool showMessages);
  virtual CCustomProp* GetCustomProp();
  virtual void SetCustomProp(CCustomProp* prop);
  // RTS Manual timings, milliseconds.
  virtual void SetRTSRaise(DWORD ms);
  virtual DWORD GetRTSRaise();
  virtual void SetRTSWait(DWORD ms);
  virtual DWORD GetRTSWait();
  virtual void SetRTSDrop(DWORD ms);
  virtual DWORD GetRTSDrop();
  // Null outside the device table.
  virtual CDevice* GetDevice(int index);
  virtual void SetEncapsulationIP(const WCHAR* address);
  virtual const WCHAR* GetEncapsulationIP();
  virtual void SetEncapsulationPort(int port);
  virtual int GetEncapsulationPort();
  virtual void SetEncapsulationProtocol(ETHERNET_PROTOCOL protocol);
  virtual ETHERNET_PROTOCOL GetEncapsulationProtocol();
  // Seconds.
  virtual void SetEncapsulationConnectTimeout(int seconds);
  virtual int GetEncapsulationConnectTimeout();
  virtual void SetNetworkAdapterInfo(const WCHAR* name, DWORD address);
  // The adapter's name; its address goes to `address` when that is not null.
  virtual const WCHAR* GetNetworkAdapterInfo(DWORD* address);
  virtual void SetUnsolicitedEncapsulationPort(int port);
  virtual int GetUnsolicitedEncapsulationPort();
  virtual void SetUnsolicitedEncapsulationProtocol(ETHERNET_PROTOCOL protocol);
  virtual ETHERNET_PROTOCOL GetUnsolicitedEncapsulationProtocol();
  // True for a driver whose port the framework owns; `isEncapsulation`, when given, tells
  // whether that port is an Ethernet encapsulation client or listener.
  virtual bool IsSerial(bool* isEncapsulation);
  virtual bool IsUsingModem();
  virtual bool IsMaster();
  virtual void ShowDiagnostics();
  virtual void HideDiagnostics();
  virtual bool AreDiagnosticsActive();
  virtual void ResetDiagnostics();
  // Frames sent and received, counted and shown while diagnostics are enabled.
  virtual void OnTxFrame(const BYTE* bytes, DWORD length);
  virtual void OnRxFrame(const BYTE* bytes, DWORD length);
  virtual void OnBlockRead(bool success);
  virtual void OnTagWrite(bool success);
  virtual DWORD GetTx();
  virtual DWORD GetRx();
  virtual DWORD GetReads(bool success);
  virtual DWORD GetWrites(bool success);
  // Takes in the result of an automatic tag generation; blocks the calling driver thread
  // while the tags are inserted.
  virtual void OnAddTags(CTagDatabaseContainer* container);
};
