// Dialogs, form views and property pages take their templates from the resource module that
// is current when they are constructed. The plug-in's own are registered under its module, so
// they are made with that module current, and only while they are made: the module is the
// process's, and the server's windows go on with theirs.
#pragma once

#include "platform/ui/resource_module.h"
#include "plugins/tablogger/runtime/host_connection.h"

namespace nx::tablogger {

// What `make` returns, made with the plug-in's module current (a dialog is made in place:
// `CMyDlg dialog = WithPlugInResources([&] { return CMyDlg(...); });`).
template <typename Make>
decltype(auto) WithPlugInResources(Make make) {
  const nx::ui::ScopedResourceModule plugIn(ResourceModule());
  return make();
}

}  // namespace nx::tablogger
