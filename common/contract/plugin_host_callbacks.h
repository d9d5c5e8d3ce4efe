// The host-callback tables the server hands its plug-ins: the operations a plug-in calls on
// the server's tag database, in slot order. The order of the virtual operations of each
// interface is the binary contract between the server and the plug-in: add nothing in
// between and change no signature. The server's implementations derive from these.
//
// Callbacks are called on the plug-ins' own threads. BOOL results are nonzero for success.
// Texts are UTF-16; a text a callback returns stays valid until the next call of the same
// operation.
#pragma once

#include "common/values/datatype.h"
#include "platform/com/guid.h"
#include "platform/com/variant.h"
#include "platform/mfc/cstring.h"
#include "platform/mfc/cstring_array.h"
#include "platform/win/time.h"
#include "platform/win/types.h"

class CItem;
class CTag;

// A plug-in's handler of client writes into one of its own tags. The plug-in answers each
// write later through the callback's WriteComplete with the same transaction. Never
// deleted through this interface.
class IPlugInTagWriteHandler {
 public:
  virtual int WriteTag(CTag* tag, const VARIANT& value, DWORD transaction) = 0;

 protected:
  ~IPlugInTagWriteHandler() = default;
};

// The data logger's two halves, the runtime object that logs tag values and the applet
// object behind the configuration window, share one table of operations; the runtime gives
// the neutral answer where an operation concerns only the configuration side.
class ITabloggerObject {
 public:
  // Whether there is a configuration at all; *modified: whether it has unsaved changes.
  virtual int HasContent(int* modified) = 0;
  virtual int OpenWindow(HWND* parent, const WCHAR* progId, const CLSID* serverClsid) = 0;
  // The number is not used.
  virtual int Initialize(const WCHAR* configPath, const WCHAR* schemaPath, int number) = 0;
  virtual void Stop() = 0;
  // The object's title, the source name of its events; valid while the object lives.
  virtual const WCHAR* GetTitle() = 0;
  virtual int Load(const WCHAR* configPath) = 0;
  virtual int Save(const WCHAR* configPath) = 0;
  // reload 1: the file was moved or replaced, take it up from `configPath`; 0: write the
  // current configuration to the file.
  virtual void OnConfigFileChange(const WCHAR* configPath, int reload) = 0;
  // An entry of the server's event log.
  virtual void AddEvent(const WCHAR* source, const WCHAR* text, int level) = 0;

 protected:
  ~ITabloggerObject() = default;
};

// The data logger's table (one for each half).
class ILoggerHostCallback {
 public:
  // Each callback is given its half's ITabloggerObject. Returns the object.
  virtual void* Attach(void* object) = 0;
  virtual void LogEvent(const WCHAR* source, const WCHAR* text, int type) = 0;
  virtual BOOL ShowHelp(HWND window, UINT command, DWORD data) = 0;
  virtual BOOL CreateGroupPath(const WCHAR* path) = 0;
  virtual BOOL DeleteGroup(const WCHAR* path) = 0;
  virtual CTag* CreateTag(const WCHAR* groupPath, const WCHAR* name, DATATYPE type, BOOL writable,
                          IPlugInTagWriteHandler* writeHandler) = 0;
  virtual BOOL DeleteTag(CTag* tag) = 0;
  virtual BOOL AddItem(CItem* item, const WCHAR* itemId, VARTYPE* type, DWORD scanRate) = 0;
  virtual BOOL RemoveItem(CItem* item) = 0;
  virtual BOOL ValidateItem(const WCHAR* itemId, VARTYPE* type) = 0;
  virtual BOOL ActivateItem(CItem* item, BOOL active) = 0;
  virtual BOOL WriteItem(CItem* item, VARIANT* value, DWORD transaction) = 0;
  virtual BOOL RefreshItem(CItem* item) = 0;
  virtual void SetStringArray(CTag* tag, const CStringArray& texts) = 0;
  virtual void SetVariant(CTag* tag, const VARIANT* value) = 0;
  virtual void SetFileTime(CTag* tag, FILETIME time) = 0;
  virtual void SetString(CTag* tag, const WCHAR* text) = 0;
  virtual void SetDouble(CTag* tag, double value) = 0;
  virtual void SetFloat(CTag* tag, float value) = 0;
  virtual void SetDWord(CTag* tag, DWORD value) = 0;
  virtual void SetLong(CTag* tag, LONG value) = 0;
  virtual void SetWord(CTag* tag, WORD value) = 0;
  virtual void SetShort(CTag* tag, SHORT value) = 0;
  virtual void SetByte(CTag* tag, BYTE value) = 0;
  virtual void SetChar(CTag* tag, signed char value) = 0;
  virtual void SetBool(CTag* tag, bool value) = 0;
  virtual void WriteComplete(CTag* tag, int result, DWORD transaction) = 0;

 protected:
  ~ILoggerHostCallback() = default;
};

// The OPC DX runtime's table.
class IDXHostCallback {
 public:
  virtual BOOL CreateGroupPath(const WCHAR* path) = 0;
  virtual CTag* CreateTag(const WCHAR* groupPath, const WCHAR* name, DATATYPE type, BOOL writable,
                          IPlugInTagWriteHandler* writeHandler) = 0;
  virtual BOOL DeleteTag(CTag* tag) = 0;
  virtual BOOL AddItem(CItem* item, const WCHAR* itemId, VARTYPE* type) = 0;
  virtual BOOL RemoveItem(CItem* item) = 0;
  virtual BOOL ValidateItem(const WCHAR* itemId, VARTYPE* type) = 0;
  virtual BOOL WriteItem(CItem* item, VARIANT* value, DWORD transaction) = 0;
  virtual void SetStringArray(CTag* tag, const CStringArray& texts) = 0;
  virtual void SetVariant(CTag* tag, const VARIANT* value) = 0;
  virtual void SetFileTime(CTag* tag, FILETIME time) = 0;
  virtual void SetString(CTag* tag, const WCHAR* text) = 0;
  virtual void SetDouble(CTag* tag, double value) = 0;
  virtual void SetFloat(CTag* tag, float value) = 0;
  virtual void SetDWord(CTag* tag, DWORD value) = 0;
  virtual void SetLong(CTag* tag, LONG value) = 0;
  virtual void SetWord(CTag* tag, WORD value) = 0;
  virtual void SetShort(CTag* tag, SHORT value) = 0;
  virtual void SetByte(CTag* tag, BYTE value) = 0;
  virtual void SetChar(CTag* tag, signed char value) = 0;
  virtual void SetBool(CTag* tag, bool value) = 0;
  virtual void WriteComplete(CTag* tag, int result, DWORD transaction) = 0;

 protected:
  ~IDXHostCallback() = default;
};

// The NIO bridge's table.
class INioHostCallback {
 public:
  // The bridge's own settings category (a CSettingsCategory of the server's settings).
  virtual void RegisterSettingsCategory(void* category) = 0;
  virtual void AddClient() = 0;
  virtual void RemoveClient() = 0;
  virtual void ResetClients() = 0;
  virtual BOOL ValidateItem(const WCHAR* itemId, VARTYPE* type) = 0;
  virtual BOOL AddItem(CItem* item, const WCHAR* itemId, VARTYPE* type, DWORD* scanRate) = 0;
  virtual BOOL ReleaseItem(CItem* item) = 0;
  virtual BOOL ActivateItem(CItem* item, BOOL active) = 0;
  virtual BOOL WriteItem(CItem* item, VARIANT* value, DWORD transaction) = 0;
  // The open project's file path; empty when untitled.
  virtual const WCHAR* GetProjectPath() = 0;
  // Not used by the bridge.
  virtual void* Reserved() = 0;

 protected:
  ~INioHostCallback() = default;
};

// The Oracle connector's table.
class IOracleHostCallback {
 public:
  virtual BOOL BrowseItem(HWND parent, CString* itemId) = 0;
  virtual BOOL GetItemInfo(const WCHAR* itemId, VARTYPE* type, BOOL* unavailable) = 0;
  virtual BOOL AddItem(CItem* item, const WCHAR* itemId, VARTYPE* type, DWORD* scanRate, BOOL* rejected,
                       CString* description) = 0;
  virtual BOOL ReleaseItem(CItem* item) = 0;
  virtual BOOL ActivateItem(CItem* item, BOOL active) = 0;
  virtual BOOL IsComputedTagItem(CItem* item) = 0;
  virtual BOOL GetComplexTagElements(CItem* item, CStringArray* names) = 0;
  virtual void ShowHelp(HWND window, UINT command, DWORD data) = 0;
  // The text's first "%s" stands for the connector's display name; nothing else in it is
  // interpreted.
  virtual void LogEvent(int type, const WCHAR* text) = 0;

 protected:
  ~IOracleHostCallback() = default;
};

// The OPC UA server interface's table.
class IUaHostCallback {
 public:
  virtual BOOL IsValidNode(const WCHAR* path) = 0;
  virtual BOOL GetBranches(const WCHAR* path, CStringArray* names) = 0;
  virtual BOOL GetLeaves(const WCHAR* path, CStringArray* names) = 0;
  virtual BOOL AddItem(CItem* item, const WCHAR* itemId, DATATYPE* type, int* writable, DWORD scanRate) = 0;
  virtual BOOL ReleaseItem(CItem* item) = 0;
  virtual BOOL ActivateItem(CItem* item, BOOL active) = 0;
  virtual BOOL WriteItem(CItem* item, VARIANT* value, DWORD transaction) = 0;
  virtual void AddClient() = 0;
  virtual void RemoveClient() = 0;
  virtual void LogEvent(int type, const WCHAR* text) = 0;
  virtual DWORD GetMaxAlloc() = 0;
  virtual DWORD GetMaxStringLength() = 0;
  virtual DWORD GetMaxByteStringLength() = 0;
  virtual DWORD GetMaxArrayLength() = 0;
  virtual DWORD GetMaxMessageSize() = 0;
  virtual DWORD GetMaxSessionCount() = 0;
  virtual DWORD GetMinSessionTimeout() = 0;
  virtual DWORD GetMaxSessionTimeout() = 0;
  virtual DWORD GetMinPublishingInterval() = 0;
  virtual DWORD GetMaxPublishingInterval() = 0;
  virtual DWORD GetMinKeepAliveInterval() = 0;
  virtual DWORD GetMinSubscriptionLifetime() = 0;
  virtual DWORD GetMaxSubscriptionLifetime() = 0;
  virtual DWORD GetMaxRetransmitionQueueSize() = 0;
  virtual DWORD GetMaxNotificationsPerPublish() = 0;
  virtual int GetEndpointCount() = 0;
  virtual void GetEndpointUrl(int index, CString* url) = 0;
  virtual int GetSecurityPolicyCount(const WCHAR* endpointUrl) = 0;
  virtual void GetSecurityPolicy(const WCHAR* endpointUrl, int index, CString* policy) = 0;
  virtual int GetSecurityModeCount(const WCHAR* endpointUrl, const WCHAR* policy) = 0;
  virtual void GetSecurityMode(const WCHAR* endpointUrl, const WCHAR* policy, int index, CString* mode) = 0;
  // After the table's settings lookups, the server's user manager. With a name: whether the
  // user may log in with the password, and then the user's rights bits in *rights; without a
  // name (null): the rights of nobody logged in (the template user's). FALSE when there is no
  // such user.
  virtual BOOL CheckUser(const WCHAR* name, const WCHAR* password, DWORD* rights) = 0;

 protected:
  ~IUaHostCallback() = default;
};

// The FastDDE/SuiteLink toolkit interface's table.
class IIoServerHostCallback {
 public:
  virtual BOOL IsValidTopic(const WCHAR* topic, BOOL acceptAny) = 0;
  virtual void OnClientDisconnected() = 0;
  virtual BOOL AddItem(CItem* item, const WCHAR* topic, const WCHAR* itemName, VARTYPE* type) = 0;
  virtual BOOL RemoveItem(CItem* item) = 0;
  virtual BOOL ActivateItem(CItem* item, BOOL active) = 0;
  virtual BOOL WriteItem(CItem* item, VARIANT* value, DWORD transaction) = 0;

 protected:
  ~IIoServerHostCallback() = default;
};
