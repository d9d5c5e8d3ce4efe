/*
 * Runs the channel property sheet modally in its three roles and turns the dialog's closing code
 * into what the channel table gets back; the sheet itself is gone when the call returns.
 */
#include "server/ui/channel_sheets/channel_sheet_services.h"

#include "platform/ui/message_box.h"
#include "server/ui/channel_sheets/channel_property_sheet.h"
#include "server/ui/diagnostics/diagnostics_frame.h"

namespace nx::ui::channels {

model::ChannelDiagnosticsWindow* ChannelSheetServices::CreateDiagnosticsWindow(CChannel* channel) {
  return nx::diagnostics::CreateChannelDiagnosticsWindow(channel);
}

CChannel* ChannelSheetServices::RunNewChannelWizard(CChannelTable* table, CWnd* parent, CDriver* driver) {
  CChannelPropertySheet wizard(table, nullptr, false, parent, driver, &m_editor);
  // A finished wizard closes with ID_WIZFINISH, not IDOK; Cancel gives null.
  if (wizard.DoModal() != ID_WIZFINISH) return nullptr;
  return wizard.GetChannel();
}

bool ChannelSheetServices::RunNewChannelProperties(CChannelTable* table, CChannel* channel, CWnd* parent) {
  CChannelPropertySheet sheet(table, channel, true, parent, nullptr, &m_editor);
  return sheet.DoModal() == IDOK;
}

// Gives no result: Apply may have written changes before the user cancelled.
void ChannelSheetServices::EditChannel(CChannelTable* table, CChannel* channel, CWnd* parent) {
  CChannelPropertySheet sheet(table, channel, false, parent, nullptr, &m_editor);
  sheet.DoModal();
}

}  // namespace nx::ui::channels
