// The data logger's configuration object as the host connects it. The configuration window,
// its event store and the saving of the configuration come with the configuration side;
// until then the object answers the host with the neutral results: it comes up, holds no
// data and saves nothing.
#pragma once

#include "common/contract/plugin_host_callbacks.h"

namespace nx::tablogger {

class CTabloggerApplet final : public ITabloggerApplet {
 public:
  int HasData(int* modified) override;
  int ShowConfiguration(HWND*, const WCHAR*, const CLSID*) override { return 0; }
  int Initialize(const WCHAR*, const WCHAR*, int) override { return 1; }
  void Stop() override {}
  int Save(const WCHAR*) override { return 0; }
  void OnConfigFileChange(const WCHAR*, int) override {}
  void OnLogEvent(const WCHAR*, const WCHAR*, int) override {}
};

}  // namespace nx::tablogger
