// The channel services of the configuration window, for the channel table to use: the
// channel wizard, the channel's property sheets and its diagnostics window. The pause before
// generated tags is the application's.
#pragma once

#include <functional>
#include <utility>

#include "server/model/channel_runtime/channel_runtime_services.h"

namespace nx::project::editing {
class CProjectEditor;
}

namespace nx::ui::channels {

using nx::project::editing::CProjectEditor;

class ChannelSheetServices final : public model::ChannelServices {
 public:
  using PauseFunction = std::function<void(DWORD milliseconds)>;

  // `editor` keeps the undo records of the sheets' Apply.
  ChannelSheetServices(CProjectEditor& editor, PauseFunction pause) : m_editor(editor), m_pause(std::move(pause)) {}

  // On the user-interface thread, with the server's resource file as the resource handle.
  model::ChannelDiagnosticsWindow* CreateDiagnosticsWindow(CChannel* channel) override;
  void Pause(DWORD milliseconds) override { m_pause(milliseconds); }
  // A driver that cannot make the new channel's custom properties throws out of here; the
  // channel table logs that and adds nothing.
  CChannel* RunNewChannelWizard(CChannelTable* table, CWnd* parent, CDriver* driver) override;
  bool RunNewChannelProperties(CChannelTable* table, CChannel* channel, CWnd* parent) override;
  void EditChannel(CChannelTable* table, CChannel* channel, CWnd* parent) override;

 private:
  CProjectEditor& m_editor;
  PauseFunction m_pause;
};

}  // namespace nx::ui::channels
