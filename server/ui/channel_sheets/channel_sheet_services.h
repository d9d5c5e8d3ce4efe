// The channel services that open the channel wizard and the channel's property sheets, for
// the channel table to use. The diagnostics window and the pause before generated tags are
// not dialogs of these sheets: they go on to the services given for them.
#pragma once

#include "server/model/channel_runtime/channel_runtime_services.h"

namespace nx::project::editing {
class CProjectEditor;
}

namespace nx::ui::channels {

using nx::project::editing::CProjectEditor;

class ChannelSheetServices final : public model::ChannelServices {
 public:
  // `editor` keeps the undo records of the sheets' Apply.
  ChannelSheetServices(CProjectEditor& editor, model::ChannelServices& others) : m_editor(editor), m_others(others) {}

  model::ChannelDiagnosticsWindow* CreateDiagnosticsWindow(CChannel* channel) override {
    return m_others.CreateDiagnosticsWindow(channel);
  }
  void Pause(DWORD milliseconds) override { m_others.Pause(milliseconds); }
  // A driver that cannot make the new channel's custom properties throws out of here; the
  // channel table logs that and adds nothing.
  CChannel* RunNewChannelWizard(CChannelTable* table, CWnd* parent, CDriver* driver) override;
  bool RunNewChannelProperties(CChannelTable* table, CChannel* channel, CWnd* parent) override;
  void EditChannel(CChannelTable* table, CChannel* channel, CWnd* parent) override;

 private:
  CProjectEditor& m_editor;
  model::ChannelServices& m_others;
};

}  // namespace nx::ui::channels
