// The OPC UA server interface's host-callback object: browsing, items, writes, the count of
// UA clients (part of the last-client-gone test), logging, and read access to the "OPC UA"
// settings.
#pragma once

#include "common/contract/plugin_host_callbacks.h"
#include "platform/mfc/cstring.h"
#include "server/runtime/plugin_hosts/ua_settings.h"

namespace nx::plugins {

class PlugInServer;
class UaSettings;
struct PlugInClientCounts;

class CUaHostCallback final : public IUaHostCallback {
 public:
  CUaHostCallback(PlugInServer& server, PlugInClientCounts& counts, UaSettings& settings, const WCHAR* displayName)
      : m_server(server), m_counts(counts), m_settings(settings), m_displayName(displayName) {}

  BOOL IsValidNode(const WCHAR* path) override;
  BOOL GetBranches(const WCHAR* path, CStringArray* names) override;
  BOOL GetLeaves(const WCHAR* path, CStringArray* names) override;
  BOOL AddItem(CItem* item, const WCHAR* itemId, DATATYPE* type, int* writable, DWORD scanRate) override;
  BOOL ReleaseItem(CItem* item) override;
  BOOL ActivateItem(CItem* item, BOOL active) override;
  BOOL WriteItem(CItem* item, VARIANT* value, DWORD transaction) override;
  void AddClient() override;
  void RemoveClient() override;
  void LogEvent(int type, const WCHAR* text) override;
  DWORD GetMaxAlloc() override { return m_settings.GetLimit(u"MaxAlloc"); }
  DWORD GetMaxStringLength() override { return m_settings.GetLimit(u"MaxStringLength"); }
  DWORD GetMaxByteStringLength() override { return m_settings.GetLimit(u"MaxByteStringLength"); }
  DWORD GetMaxArrayLength() override { return m_settings.GetLimit(u"MaxArrayLength"); }
  DWORD GetMaxMessageSize() override { return m_settings.GetLimit(u"MaxMessageSize"); }
  DWORD GetMaxSessionCount() override { return m_settings.GetLimit(u"MaxSessionCount"); }
  DWORD GetMinSessionTimeout() override { return m_settings.GetLimit(u"MinSessionTimeout(ms)"); }
  DWORD GetMaxSessionTimeout() override { return m_settings.GetLimit(u"MaxSessionTimeout(ms)"); }
  DWORD GetMinPublishingInterval() override { return m_settings.GetLimit(u"MinPublishingInterval(ms)"); }
  DWORD GetMaxPublishingInterval() override { return m_settings.GetLimit(u"MaxPublishingInterval(ms)"); }
  DWORD GetMinKeepAliveInterval() override { return m_settings.GetLimit(u"MinKeepAliveInterval(ms)"); }
  DWORD GetMinSubscriptionLifetime() override { return m_settings.GetLimit(u"MinSubscriptionLifetime(ms)"); }
  DWORD GetMaxSubscriptionLifetime() override { return m_settings.GetLimit(u"MaxSubscriptionLifetime(ms)"); }
  DWORD GetMaxRetransmitionQueueSize() override { return m_settings.GetLimit(u"MaxRetransmitionQueueSize"); }
  DWORD GetMaxNotificationsPerPublish() override { return m_settings.GetLimit(u"MaxNotificationsPerPublish"); }
  int GetEndpointCount() override;
  void GetEndpointUrl(int index, CString* url) override;
  int GetSecurityPolicyCount(const WCHAR* endpointUrl) override;
  void GetSecurityPolicy(const WCHAR* endpointUrl, int index, CString* policy) override;
  int GetSecurityModeCount(const WCHAR* endpointUrl, const WCHAR* policy) override;
  void GetSecurityMode(const WCHAR* endpointUrl, const WCHAR* policy, int index, CString* mode) override;
  BOOL CheckUser(const WCHAR* name, const WCHAR* password, DWORD* rights) override;

 private:
  PlugInServer& m_server;
  PlugInClientCounts& m_counts;
  UaSettings& m_settings;
  const CString m_displayName;
};

}  // namespace nx::plugins
