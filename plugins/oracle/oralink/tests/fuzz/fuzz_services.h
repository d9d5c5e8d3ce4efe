// The services the connector's fuzz targets run with: no host, and passwords "sealed" as
// they are, so that a loaded configuration can be saved again.
#pragma once

#include "plugins/oracle/oralink/model.h"

namespace nx::oralink::fuzz {

class PlainServices final : public ConnectorServices {
 public:
  PlainServices() { SetServices(this); }
  ~PlainServices() override { SetServices(nullptr); }
  IOracleHostCallback* Host() override { return nullptr; }
  void LogError(const CString&) override {}
  bool SealPassword(const CString& clear, CString& sealed) override {
    sealed = clear;
    return true;
  }
  CString UnsealPassword(const CString& stored) override { return stored; }
};

}  // namespace nx::oralink::fuzz
