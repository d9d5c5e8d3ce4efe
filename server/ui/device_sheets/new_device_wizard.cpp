/*
 * Builds a working device with the first model's defaults, then steers Next and Back through the
 * pages that apply to it. The working device is shared by the pages, and the model chosen so far
 * decides which ID page is on the route. The route is computed afresh at each step, so a changed
 * model takes effect at the next press. Driver pages appear on it as one block between the server
 * pages and the summary, and steps inside that block are resolved separately. The wizard owns the
 * device until a table takes it.
 */
#include "server/ui/device_sheets/new_device_wizard.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "common/contract/device.h"
#include "common/contract/driver_info.h"
#include "common/contract/model_info.h"
#include "server/model/devices/device_table.h"
#include "server/model/driver_host/driver.h"
#include "server/ui/channel_sheets/channel_page.h"
#include "server/ui/channel_sheets/driver_page_route.h"
#include "server/ui/device_sheets/device_sheet_ids.h"

namespace nx::ui::devices {

// The destructor does not run for an object whose constructor throws, so the handler repeats its
// cleanup. MakeDevice can stay outside the try block: until its last statement a unique_ptr owns
// the device.
CNewDeviceWizard::CNewDeviceWizard(CDeviceTable* table, CWnd* parent) : CDriverPropertySheet(table, nullptr, parent) {
  MakeDevice();
  try {
    AddPages();
  } catch (...) {
    ReleaseDriverPages();
    delete GetDevice();
    throw;
  }
  SetWizardMode();
  m_psh.dwFlags |= PSH_NOAPPLYNOW | PSH_HASHELP;
}

CNewDeviceWizard::~CNewDeviceWizard() {
  ReleaseDriverPages();
  CDevice* device = GetDevice();
  // A device that has a table belongs to that table, so deleting it here would leave the table
  // with a dangling pointer.
  if (device != nullptr && device->GetTable() == nullptr) delete device;
}

void CNewDeviceWizard::MakeDevice() {
  CDriver* driver = GetDriver();
  if (driver == nullptr) throw std::runtime_error("the channel has no driver");
  auto device = std::make_unique<CDevice>(driver);
  CString name = channels::LoadText(kTextNewDeviceName);
  GetDeviceTable()->MakeUniqueName(name);
  device->SetName(name);
  if (driver->GetModelCount() > 0) {
    const CModelInfo& model = *driver->GetModel(0);
    device->SetModel(model.GetName());
    // A model that allows a single device gets no default ID here, and ServerPages offers no ID
    // page for it either.
    if (model.GetMaxDevices() > 1) SetDefaultId(*device, model);
    SetDefaultTiming(*device, model);
  }
  m_modelPage.SetModelName(device->GetModel());
  // Ownership passes to the wizard in the last step, after everything above that could throw.
  SetDevice(device.release());
}

void CNewDeviceWizard::AddPages() {
  AddPage(&m_namePage);
  if (GetDriver()->GetModelCount() > 1) AddPage(&m_modelPage);
  for (CPropertyPage* page :
       std::initializer_list<CPropertyPage*>{&m_idPage, &m_stringIdPage, &m_encapsulationPage, &m_timingPage,
                                             &m_autoDemotionPage, &m_databasePage, &m_summaryPage}) {
    AddPage(page);
  }
  AddDriverPages(true, kBackRouteWizard, kSummaryWizard);
  // The back page is a stop on the way from the driver's pages back to the server's. Without
  // driver pages there is no such way, and the page stays out.
  if (!DriverPages().empty()) AddPage(&m_backPage);
}

CString CNewDeviceWizard::GetModelName() {
  CDriver* driver = GetDriver();
  // With fewer than two models there is no model page to ask, so the single model's name is used,
  // or an empty one when the driver has none.
  if (driver->GetModelCount() < 2) return driver->GetModelCount() > 0 ? driver->GetModel(0)->GetName() : u"";
  return m_modelPage.GetModelName();
}

std::vector<UINT> CNewDeviceWizard::ServerPages() {
  // The name page applies in every case, so the list is not empty and PageBefore may take its last
  // element unchecked.
  std::vector<UINT> pages{kNameWizard};
  if (GetDriver()->GetModelCount() > 1) pages.push_back(kModelWizard);
  const CModelInfo* model = GetModel();
  if (model != nullptr && model->GetMaxDevices() > 1 && !HasDriverFlag(kDriverFlagNoDeviceId)) {
    // A numeric range with one value leaves nothing to choose, so its page is skipped.
    if (model->GetIDType() == CModelInfo::IDTYPE_NUMERIC && model->GetMinID() < model->GetMaxID()) {
      pages.push_back(kNumericIdWizard);
    } else if (model->GetIDType() == CModelInfo::IDTYPE_STRING) {
      pages.push_back(kStringIdWizard);
    }
  }
  if (OffersEncapsulation() && UsesEncapsulationPort()) pages.push_back(kEncapsulationWizard);
  if (HasDriverFlag(kDriverFlagTiming)) pages.push_back(kTimingWizard);
  if (HasDriverFlag(kDriverFlagAutoDemotion)) pages.push_back(kAutoDemotionWizard);
  if (HasDriverFlag(kDriverFlagAutoTagGeneration)) pages.push_back(kDatabaseWizard);
  return pages;
}

int CNewDeviceWizard::WizardTarget(int from, int direction, LRESULT templateId) const {
  const std::vector<CDriverPageEntry*> pages = DriverPages();
  // A vector of pointers does not convert to a vector of pointers to const, hence the copy.
  const std::vector<const CDriverPageEntry*> entries(pages.begin(), pages.end());
  return channels::DriverRouteTarget(*this, entries, GetDriver(), from, direction, templateId);
}

UINT CNewDeviceWizard::FirstDriverPage() const {
  const auto pages = DriverPages();
  return pages.empty() ? 0 : pages.front()->page->GetTemplateId();
}

UINT CNewDeviceWizard::LastDriverPage() const {
  const auto pages = DriverPages();
  return pages.empty() ? 0 : pages.back()->page->GetTemplateId();
}

// The driver's pages are represented by their first one. A driver without pages and a model with
// numeric IDs may give name, model, ID, summary, so the step from the model page yields the ID
// page. The result is 0 when no page follows or the given page is not on the route.
LRESULT CNewDeviceWizard::PageAfter(UINT from) {
  std::vector<UINT> pages = ServerPages();
  if (const UINT first = FirstDriverPage()) pages.push_back(first);
  pages.push_back(kSummaryWizard);
  const auto at = std::find(pages.begin(), pages.end(), from);
  return at == pages.end() || at + 1 == pages.end() ? 0 : static_cast<LRESULT>(*(at + 1));
}

LRESULT CNewDeviceWizard::PageBefore(UINT from) {
  const std::vector<UINT> pages = ServerPages();
  if (from == kSummaryWizard) {
    const UINT last = LastDriverPage();
    // Back from the summary enters the driver's block at its end, or goes to the last server page
    // when the block is empty.
    return last != 0 ? last : pages.back();
  }
  if (from == kBackRouteWizard) return pages.back();
  const auto at = std::find(pages.begin(), pages.end(), from);
  return at == pages.end() || at == pages.begin() ? 0 : static_cast<LRESULT>(*(at - 1));
}

}  // namespace nx::ui::devices
