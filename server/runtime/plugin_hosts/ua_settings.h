// What the OPC UA host reads of the server's "OPC UA" settings category: its limits as
// loaded, and its endpoints with their security policies and modes. The category itself
// belongs to the server's settings; out-of-range lookups answer as it specifies.
#pragma once

#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

namespace nx::plugins {

class UaSettings {
 public:
  virtual ~UaSettings() = default;
  // Joins the category to the server's settings, which loads it.
  virtual void Register() = 0;
  // The limit of that key ("MaxAlloc", "MaxSessionCount", ...).
  virtual DWORD GetLimit(const WCHAR* key) = 0;
  virtual int GetEndpointCount() = 0;
  virtual CString GetEndpointUrl(int index) = 0;
  virtual int GetSecurityPolicyCount(const WCHAR* endpointUrl) = 0;
  virtual CString GetSecurityPolicy(const WCHAR* endpointUrl, int index) = 0;
  virtual int GetSecurityModeCount(const WCHAR* endpointUrl, const WCHAR* policy) = 0;
  virtual CString GetSecurityMode(const WCHAR* endpointUrl, const WCHAR* policy, int index) = 0;
};

}  // namespace nx::plugins
