// The communications page of the PCCC models: the port of the gateway, ENI module or
// MicroLogix, the request size and the MicroLogix block writes of function files.
#include "common/contract/driver_page_entry.h"
#include "drivers/ab_pccc/cipnet/pages/device_pages.h"
#include "drivers/ab_pccc/cipnet/pages/page_ids.h"
#include "drivers/ab_pccc/cipnet/pages/page_lists.h"
#include "drivers/ab_pccc/cipnet/settings/models.h"
#include "drivers/ab_pccc/cipnet/strings.h"
#include "platform/ui/data_exchange.h"

namespace nx::cipnet::pages {

CGatewayCommPage::CGatewayCommPage(CDriverPageEntry* entry)
    : CLogixDevicePage(entry, kGatewayCommWizard, kGatewayCommProperty, kGatewayCommHelp) {
  Load(false);
  HandleNotification(EN_CHANGE, kPort, [this] { OnControlChanged(); });
  HandleNotification(CBN_SELCHANGE, kTransport, [this] { OnControlChanged(); });
  HandleNotification(BN_CLICKED, kBlockWrites, [this] { OnControlChanged(); });
  HandleNotification(CBN_SELCHANGE, kRequestSize, [this] {
    if (UpdateData(TRUE) && IsWizardPage()) Store();
    OnControlChanged();
  });
}

BOOL CGatewayCommPage::OnInitDialog() {
  FillList(*this, kTransport, kTransportNames);
  FillList(*this, kRequestSize, NumberTexts(kRequestSizes));
  return CLogixDevicePage::OnInitDialog();
}

BOOL CGatewayCommPage::OnSetActive() {
  const BOOL result = CLogixDevicePage::OnSetActive();
  if (Applies()) EnableControl(kBlockWrites, IsMicroLogixModel(Model()));
  return result;
}

void CGatewayCommPage::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, kPort, m_port);
  DDV_MinMaxInt(dx, m_port, 0, 65535);
  DDX_CBStringExact(dx, kTransport, m_transport);
  DDX_CBStringExact(dx, kRequestSize, m_requestSize);
  DDX_Check(dx, kBlockWrites, m_blockWrites);
}

void CGatewayCommPage::Load(bool lockedOnly) {
  m_requestSize = NumberText(Prop().GetRequestSize());
  if (lockedOnly) return;
  m_port = Prop().GetGatewayPort();
  m_transport = TransportText(Prop().GetTransportProtocol());
  m_blockWrites = Prop().GetBlockWriteFunctionFiles();
}

void CGatewayCommPage::Store() {
  Prop().SetGatewayPort(m_port);
  Prop().SetRequestSize(static_cast<int>(ListNumber(m_requestSize)));
  Prop().SetBlockWriteFunctionFiles(m_blockWrites);
  Prop().SetTransportProtocol(TransportOf(m_transport));
}

void CGatewayCommPage::ShowInUse() { EnableControl(kRequestSize, false); }

UINT CGatewayCommPage::LockedChange() const {
  return static_cast<int>(ListNumber(m_requestSize)) != Prop().GetRequestSize() ? strings::kBlockSizeInUse : 0;
}

LRESULT CGatewayCommPage::OnWizardBack() { return static_cast<LRESULT>(Entry().previousTemplate); }
LRESULT CGatewayCommPage::OnWizardNext() {
  return IsSlcModularModel(Model()) ? kSlcSlotWizard : static_cast<LRESULT>(Entry().nextTemplate);
}

}  // namespace nx::cipnet::pages
