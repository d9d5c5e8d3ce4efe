// CChannelPropertySheet: the one dialog through which a channel is made and edited. It runs
//   as the channel wizard (no channel given): it makes a new channel, walks the user through
//     its name, driver and settings and on Finish puts it into the channel table;
//   as the property sheet of a channel of the table, with Apply;
//   as the review sheet of a prepared channel about to be added, without Apply.
// The pages it shows follow the channel's driver: its interface type and the capability
// bits of its flags word; a driver with channel pages adds its own through page entries.
// Apply writes the pages into the channel in a fixed order inside one undo record of the
// project; a page that throws leaves the channel as it was and the sheet open.
#pragma once

#include <memory>
#include <vector>

#include "common/contract/driver_page_entry.h"
#include "platform/ui/property_sheet.h"
#include "server/ui/channel_sheets/encapsulation_pages.h"
#include "server/ui/channel_sheets/identity_pages.h"
#include "server/ui/channel_sheets/modem_page.h"
#include "server/ui/channel_sheets/network_adapter_page.h"
#include "server/ui/channel_sheets/serial_pages.h"
#include "server/ui/channel_sheets/wizard_end_pages.h"
#include "server/ui/channel_sheets/write_optimization_page.h"

class CChannel;
class CChannelTable;
class CCustomProp;
class CDriver;
namespace nx::project::editing {
class CProjectEditor;
}

namespace nx::ui::channels {

using nx::project::editing::CProjectEditor;

class CChannelPropertySheet : public CPropertySheet {
 public:
  // A null channel selects the wizard, `driver` then presets its driver. `editor` keeps the
  // undo records of Apply (the review sheet records nothing). Throws when a driver cannot
  // make the custom properties of the new channel.
  CChannelPropertySheet(CChannelTable* table, CChannel* channel, bool review, CWnd* parent, CDriver* driver,
                        CProjectEditor* editor);
  ~CChannelPropertySheet() override;

  CChannel* GetChannel() const { return m_channel; }
  CChannelTable* GetChannelTable() const { return m_table; }
  bool IsNewChannel() const { return m_newChannel; }
  bool IsReview() const { return m_review; }
  bool HasPresetDriver() const { return m_presetDriver; }

  // Binds the wizard's channel to the driver, with that driver's custom properties.
  void SelectDriver(CDriver* driver);
  // The telephony lines that no other channel of the table uses for its modem.
  int GetFreeModemLineCount() const;
  // Whether the driver already serves as many channels of the table as it allows.
  bool IsDriverFull(CDriver* driver) const;
  const CSerialPage& SerialPage() const { return m_serialPage; }
  // The templates of the first and last page of the channel's driver; 0 without pages.
  UINT FirstDriverPage() const;
  UINT LastDriverPage() const;

 protected:
  // The wizard's steps stay on the route of the channel's driver (driver_page_route.h).
  int WizardTarget(int from, int direction, LRESULT templateId) const override;

 private:
  void AddPropertyPages();
  void AddWizardPages();
  void AddDriverPages(CDriver* driver, CCustomProp* customProp, bool wizard);
  void ReportDuplicateTemplates() const;
  std::vector<CDriverPageEntry*> EntriesOf(const CDriver* driver) const;
  void OnApplyNow();
  void OnOkButton();
  // Runs the pages' OK operations in their order; throws what a page throws.
  void ApplyPages();
  // Creates the page's window by showing it when the user never opened it.
  void EnsurePageWindow(CPropertyPage& page);

  CChannelTable* m_table;
  CChannel* m_channel;
  CProjectEditor* m_editor;
  bool m_review;
  bool m_newChannel;
  bool m_presetDriver = false;

  CNamePage m_namePage{*this};
  CDriverPage m_driverPage{*this};
  CGeneralPage m_generalPage{*this};
  CSerialPage m_serialPage{*this};
  CModemPage m_modemPage{*this};
  CRtsPage m_rtsPage{*this};
  CUnsolicitedPage m_unsolicitedPage{*this};
  CNetworkAdapterPage m_networkAdapterPage{*this};
  CEncapsulationPage m_encapsulationPage{*this};
  CWriteOptimizationPage m_writeOptimizationPage{*this};
  CSummaryPage m_summaryPage{*this};
  CReturnPage m_returnPage{*this};

  std::vector<std::unique_ptr<CDriverPageEntry>> m_entries;
  std::vector<CCustomProp*> m_wizardProps;  // one per driver with pages, in the wizard
};

}  // namespace nx::ui::channels
