// What the application object owns, in the order it is made: destroyed in reverse.
#pragma once

#include <memory>

#include "platform/service/instance_lock.h"
#include "platform/service/stop_signals.h"
#include "platform/ui/frame/frame_wnd.h"
#include "platform/ui_web/page_display.h"
#include "server/composition/server_hooks.h"
#include "server/computed/project_services.h"
#include "server/dde/dde_server_thread.h"
#include "server/model/driver_host/driver.h"
#include "server/model/driver_host/driver_table.h"
#include "server/model/driver_host/host_resolver.h"
#include "server/model/driver_host/wrapper_bindings.h"
#include "server/model/modem/tapi_manager.h"
#include "server/nexres/resource_file.h"
#include "server/opc/diagnostics/opc_diagnostics.h"
#include "server/opc/runtime_opc_module.h"
#include "server/project/adapters/computed_project.h"
#include "server/project/adapters/dde_project.h"
#include "server/project/adapters/opc_tag_database.h"
#include "server/project/editing/project_editor.h"
#include "server/project/editing/undo_dialog_services.h"
#include "server/project/files/project_file_operations.h"
#include "server/project/project.h"
#include "server/runtime/app/app_main_frame_host.h"
#include "server/runtime/app/network_adapters.h"
#include "server/runtime/app/off_thread_message_boxes.h"
#include "server/runtime/app/plugin_branches.h"
#include "server/runtime/app/service_settings.h"
#include "server/runtime/event_log/event_log.h"
#include "server/runtime/plugin_hosts/dx_host.h"
#include "server/runtime/plugin_hosts/io_server_host.h"
#include "server/runtime/plugin_hosts/nio_host.h"
#include "server/runtime/plugin_hosts/oracle_host.h"
#include "server/runtime/plugin_hosts/plugin_client_counts.h"
#include "server/runtime/plugin_hosts/plugin_manager.h"
#include "server/runtime/plugin_hosts/tablogger_host.h"
#include "server/runtime/plugin_hosts/ua_host.h"
#include "server/runtime/settings/general_settings.h"
#include "server/runtime/settings/settings_category_list.h"
#include "server/runtime/settings/ua_settings.h"
#include "server/runtime/settings/view_settings.h"
#include "server/runtime/users/user_table.h"
#include "server/ui/channel_sheets/channel_sheet_services.h"
#include "server/ui/device_sheets/device_sheet_services.h"
#include "server/ui/main_window/main_frame.h"
#include "server/ui/opc_diagnostics/diagnostics_window.h"

namespace nx::app {

struct AppParts {
  nexres::CResourceFile resources;
  std::unique_ptr<service::InstanceLock> instanceLock;
  settings::CSettingsCategoryList categories;
  std::unique_ptr<settings::CGeneralSettings> general;
  settings::CViewSettings view;
  CServiceSettings service;
  std::unique_ptr<settings::CUaSettings> ua;
  std::unique_ptr<eventlog::CEventLog> eventLog;
  users::CUserTable users;
  users::CUser* currentUser = nullptr;
  CDriverTable drivers;
  CTapiManager telephony;
  // The HTML help wrapper that drivers' and plug-ins' help goes through.
  std::unique_ptr<CHelpwrapBinding> helpwrap;
  CProject project;
  // Edits of the project and their undo history, for the dialogs and the main window.
  std::unique_ptr<project::editing::CProjectEditor> editor;
  std::unique_ptr<project::editing::CUndoDialogServices> undo;
  // The channel wizard, the channel's sheets and its diagnostics window.
  std::unique_ptr<ui::channels::ChannelSheetServices> channelSheets;
  // The new-device wizard and the device property sheet.
  std::unique_ptr<ui::devices::DeviceSheetServices> deviceSheets;
  std::unique_ptr<project::files::CProjectFileOperations> files;
  std::unique_ptr<project::adapters::OpcProjectTagDatabase> opcTags;
  std::unique_ptr<project::adapters::DdeProject> ddeProject;
  std::unique_ptr<project::adapters::ComputedProject> computedProject;
  std::unique_ptr<PlugInBranches> dxBranches;
  std::unique_ptr<PlugInBranches> loggerBranches;
  project::ProjectHosts projectHosts;
  std::optional<composition::ScopedServerHooks> hooks;
  std::optional<computed::ScopedProjectServices> computedServices;
  // The OPC call capture, made before the OPC module that traces into it and outliving it.
  std::unique_ptr<opc::COpcDiagnostics> opcCapture;
  std::unique_ptr<opc::CRuntimeOpcModule> opc;
  CPlugInManager plugIns;
  plugins::PlugInClientCounts clientCounts;
  std::unique_ptr<plugins::CDXHost> dx;
  std::unique_ptr<plugins::CTabloggerHost> tablogger;
  std::unique_ptr<plugins::COracleHost> oracle;
  std::unique_ptr<plugins::CUaHost> ua_host;
  std::unique_ptr<plugins::CIoServerHost> ioServer;
  std::unique_ptr<dde::CDdeServerThread> dde;
  std::unique_ptr<plugins::CNioHost> nio;
  // The drivers' host-name look-ups; absent without the resolver module.
  std::unique_ptr<CHostResolver> resolver;
  std::unique_ptr<ui::web::PageDisplay> display;
  std::optional<OffThreadMessageBoxes> offThreadBoxes;
  std::unique_ptr<AppMainFrameHost> frameHost;
  std::unique_ptr<ui::main_window::CAppMainFrame> mainFrame;
  // The OPC diagnostics window over the capture, made when the main window's command first
  // opens it; it goes before the main window that owns it.
  std::unique_ptr<opcdiagui::COpcDiagnosticsWindow> opcWindow;
  std::vector<CString> recentFiles;
  std::vector<CNetworkAdapterEntry> adapters;
};

}  // namespace nx::app
