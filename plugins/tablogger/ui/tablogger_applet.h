// The data logger's configuration object as the host connects it. The configuration window,
// its event store and the saving of the configuration come with the configuration side;
// until then the object answers the host with the neutral results: it comes up, holds no
// data and saves nothing.
#pragma once

#include "common/contract/plugin_host_callbacks.h"
#include "plugins/tablogger/runtime/messages.h"

namespace nx::tablogger {

class CTabloggerApplet final : public ITabloggerObject {
 public:
  int HasContent(int* modified) override;
  int OpenWindow(HWND*, const WCHAR*, const CLSID*) override { return 0; }
  int Initialize(const WCHAR*, const WCHAR*, int) override { return 1; }
  void Stop() override {}
  // The configurator's title.
  const WCHAR* GetTitle() override { return m_title.Get(); }
  int Load(const WCHAR*) override { return 0; }
  int Save(const WCHAR*) override { return 0; }
  void OnConfigFileChange(const WCHAR*, int) override {}
  void AddEvent(const WCHAR*, const WCHAR*, int) override {}

 private:
  LazyPlugInText m_title{kTextConfiguratorTitle};
};

}  // namespace nx::tablogger
