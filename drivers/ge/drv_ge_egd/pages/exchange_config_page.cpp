#include "drivers/ge/drv_ge_egd/pages/exchange_config_page.h"

#include <tuple>
#include <unordered_set>

#include "drivers/ge/drv_ge_egd/pages/dialogs.h"
#include "drivers/ge/drv_ge_egd/references.h"
#include "drivers/ge/drv_ge_egd/strings.h"
#include "drivers/vallib_3/services.h"
#include "platform/ui/list_view_messages.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tab_ctrl.h"

namespace nx::ge::egd::pages {
namespace {

constexpr std::int32_t kHighestId = 99999;

struct TabLists {
  UINT exchanges;
  UINT ranges;
};
constexpr TabLists kLists[] = {{kConsumerList, kConsumerRangeList}, {kProducerList, kProducerRangeList}};

// The smallest ID from the list's size on that no exchange of the list has.
template <class List>
std::int32_t ProposeId(const List& list) {
  std::unordered_set<std::int32_t> used;
  for (const auto& exchange : list) used.insert(exchange->id);
  for (auto id = static_cast<std::int32_t>(list.size()); id <= kHighestId; ++id) {
    if (!used.contains(id)) return id;
  }
  return 0;
}

bool SameFields(const CEgdConsumerExchange& a, const CEgdConsumerExchange& b) {
  return std::tie(a.id, a.exchangeNumber, a.groupId, a.consumedPeriod, a.updateTimeout) ==
             std::tie(b.id, b.exchangeNumber, b.groupId, b.consumedPeriod, b.updateTimeout) &&
         a.producerId == b.producerId;
}

bool SameFields(const CEgdProducerExchange& a, const CEgdProducerExchange& b) {
  return std::tie(a.id, a.exchangeNumber, a.consumedType, a.producerInterval) ==
             std::tie(b.id, b.exchangeNumber, b.consumedType, b.producerInterval) &&
         a.consumedAddress == b.consumedAddress;
}

}  // namespace

CExchangeConfigPage::CExchangeConfigPage(CDriverPageEntry* entry)
    : CEgdDevicePage(entry, kExchangesWizard, kExchangesSheet, kExchangesHelp),
      m_consumers(prop_.CopyConsumers()),
      m_producers(prop_.CopyProducers()) {
  for (const int tab : {kConsumers, kProducers}) {
    const TabLists lists = kLists[tab];
    HandleCells(
        lists.exchanges, [this, tab] { return Count(tab); },
        [this, tab](std::size_t row, int column) { return ExchangeCell(tab, row, column); });
    HandleCells(
        lists.ranges,
        [this, tab] {
          const CEgdExchange* exchange = SelectedExchange(tab);
          return exchange != nullptr ? exchange->Ranges().size() : 0;
        },
        [this, tab](std::size_t row, int column) { return RangeCell(tab, row, column); });
    HandleNotify(LVN_ITEMCHANGED, lists.exchanges, [this, tab, lists](NMHDR*, LRESULT*) {
      const CEgdExchange* exchange = SelectedExchange(tab);
      ShowRows(lists.ranges, exchange != nullptr ? exchange->Ranges().size() : 0, -1);
      ApplyControlRules();
    });
    HandleNotify(LVN_ITEMCHANGED, lists.ranges, [this](NMHDR*, LRESULT*) { ApplyControlRules(); });
    HandleNotify(NM_DBLCLK, lists.exchanges, [this](NMHDR*, LRESULT*) { EditExchange(); });
    HandleNotify(NM_DBLCLK, lists.ranges, [this](NMHDR*, LRESULT*) { EditRange(); });
  }
  HandleNotify(TCN_SELCHANGE, kExchangeTabs, [this](NMHDR*, LRESULT*) { ShowTab(); });
  HandleCommand(kAddExchange, [this] { AddExchange(); });
  HandleCommand(kDeleteExchange, [this] { DeleteExchange(); });
  HandleCommand(kAddRange, [this] { AddRange(false); });
  HandleCommand(kInsertRange, [this] { AddRange(true); });
  HandleCommand(kDeleteRange, [this] { DeleteRange(); });
}

BOOL CExchangeConfigPage::OnInitDialog() {
  CEgdDevicePage::OnInitDialog();
  if (auto* tabs = GetDlgItemAs<CTabCtrl>(static_cast<int>(kExchangeTabs))) {
    for (const UINT title : {strings::kConsumerTab, strings::kProducerTab}) {
      CString text;
      text.LoadString(title);
      tabs->InsertItem(tabs->GetItemCount(), text);
    }
    tabs->SetCurSel(m_tab);
  }
  constexpr UINT kConsumerColumns[] = {strings::kColumnId,      strings::kColumnNumber, strings::kColumnProducerId,
                                       strings::kColumnGroupId, strings::kColumnPeriod, strings::kColumnTimeout};
  constexpr UINT kProducerColumns[] = {strings::kColumnId,      strings::kColumnNumber,   strings::kColumnType,
                                       strings::kColumnAddress, strings::kColumnInterval, strings::kColumnReplyRate};
  constexpr UINT kRangeColumns[] = {strings::kColumnNumber, strings::kColumnOffset, strings::kColumnReference,
                                    strings::kColumnLowPoint, strings::kColumnHighPoint};
  SetUpList(kConsumerList, kConsumerColumns, 1.0 / 6);
  SetUpList(kProducerList, kProducerColumns, 1.0 / 6);
  SetUpList(kConsumerRangeList, kRangeColumns, 1.0 / 5);
  SetUpList(kProducerRangeList, kRangeColumns, 1.0 / 5);
  ShowTab();
  return TRUE;
}

void CExchangeConfigPage::ReloadSettings() {
  m_consumers = prop_.CopyConsumers();
  m_producers = prop_.CopyProducers();
  if (GetSafeHwnd() != nullptr) ShowTab();
}

void CExchangeConfigPage::StoreSettings() {
  prop_.SetConsumers(m_consumers);
  prop_.SetProducers(m_producers);
}

void CExchangeConfigPage::ApplyControlRules() {
  const bool exchange = Selected(kLists[m_tab].exchanges) >= 0;
  const bool range = exchange && Selected(kLists[m_tab].ranges) >= 0;
  EnableControl(kAddExchange, true);
  EnableControl(kDeleteExchange, exchange);
  EnableControl(kAddRange, exchange);
  EnableControl(kInsertRange, range);
  EnableControl(kDeleteRange, range);
}

std::size_t CExchangeConfigPage::Count(int tab) const {
  return tab == kConsumers ? m_consumers.size() : m_producers.size();
}

CEgdExchange* CExchangeConfigPage::ExchangeAt(int tab, int row) {
  if (row < 0 || static_cast<std::size_t>(row) >= Count(tab)) return nullptr;
  const auto at = static_cast<std::size_t>(row);
  return tab == kConsumers ? static_cast<CEgdExchange*>(m_consumers[at].get()) : m_producers[at].get();
}

CEgdExchange* CExchangeConfigPage::SelectedExchange(int tab) {
  return ExchangeAt(tab, Selected(kLists[tab].exchanges));
}

CString CExchangeConfigPage::ExchangeCell(int tab, std::size_t row, int column) const {
  if (tab == kConsumers) {
    const CEgdConsumerExchange& c = *m_consumers[row];
    switch (column) {
      case 0:
        return NumberText(c.id);
      case 1:
        return NumberText(c.exchangeNumber);
      case 2:
        return c.producerId;
      case 3:
        return NumberText(c.groupId);
      case 4:
        return NumberText(c.consumedPeriod);
      default:
        return NumberText(c.updateTimeout);
    }
  }
  const CEgdProducerExchange& p = *m_producers[row];
  switch (column) {
    case 0:
      return NumberText(p.id);
    case 1:
      return NumberText(p.exchangeNumber);
    case 2:
      return CString(ConsumedTypeText(p.consumedType));
    case 3:
      return p.consumedAddress;
    case 4:
      return NumberText(p.producerInterval);
    default:
      return NumberText(p.replyRate);
  }
}

CString CExchangeConfigPage::RangeCell(int tab, std::size_t row, int column) {
  const CEgdExchange* exchange = SelectedExchange(tab);
  if (exchange == nullptr || row >= exchange->Ranges().size()) return {};
  const CEgdRange& range = exchange->Ranges()[row];
  switch (column) {
    case 0:
      return NumberText(static_cast<long long>(row) + 1);
    case 1:
      return NumberText(range.offset);
    case 2:
      return CString(std::u16string(ReferenceText(range.reference)).c_str());
    case 3:
      return NumberText(range.low);
    default:
      return NumberText(range.high);
  }
}

void CExchangeConfigPage::ShowTab() {
  if (auto* tabs = GetDlgItemAs<CTabCtrl>(static_cast<int>(kExchangeTabs))) {
    m_tab = tabs->GetCurSel() == kProducers ? kProducers : kConsumers;
  }
  for (const int tab : {kConsumers, kProducers}) {
    for (const UINT id : {kLists[tab].exchanges, kLists[tab].ranges}) {
      if (CWnd* list = GetDlgItem(static_cast<int>(id))) list->ShowWindow(tab == m_tab ? SW_SHOW : SW_HIDE);
    }
  }
  Refresh(Selected(kLists[m_tab].exchanges), -1);
}

void CExchangeConfigPage::Refresh(int exchange, int range) {
  const TabLists lists = kLists[m_tab];
  ShowRows(lists.exchanges, Count(m_tab), exchange);
  const CEgdExchange* selected = ExchangeAt(m_tab, exchange);
  ShowRows(lists.ranges, selected != nullptr ? selected->Ranges().size() : 0, range);
  ApplyControlRules();
}

void CExchangeConfigPage::Changed(int exchange, int range) {
  Refresh(exchange, range);
  SetModifiedFlag(TRUE);
}

void CExchangeConfigPage::AddExchange() {
  if (Count(m_tab) >= kMaxExchanges) {
    FwMessageBox(strings::kExchangeListFull);
    return;
  }
  if (m_tab == kConsumers) {
    CEgdConsumerExchange fresh;
    fresh.id = ProposeId(m_consumers);
    fresh.exchangeNumber = 0;
    fresh.groupId = 0;
    fresh.consumedPeriod = 10;
    fresh.updateTimeout = 10;
    const DriverResources resources;
    CConsumerExchangeDlg dialog(m_consumers, -1, fresh, this);
    if (dialog.DoModal() != IDOK) return;
    m_consumers.push_back(dialog.Values().Clone());
  } else {
    CEgdProducerExchange fresh;
    fresh.id = ProposeId(m_producers);
    fresh.exchangeNumber = 0;
    fresh.producerInterval = 10;
    fresh.replyRate = 0;
    const DriverResources resources;
    CProducerExchangeDlg dialog(prop_, m_producers, -1, fresh, this);
    if (dialog.DoModal() != IDOK) return;
    m_producers.push_back(dialog.Values().Clone());
  }
  Changed(static_cast<int>(Count(m_tab)) - 1, -1);
}

void CExchangeConfigPage::EditExchange() {
  const int row = Selected(kLists[m_tab].exchanges);
  if (ExchangeAt(m_tab, row) == nullptr) return;
  const auto at = static_cast<std::size_t>(row);
  if (m_tab == kConsumers) {
    const DriverResources resources;
    CConsumerExchangeDlg dialog(m_consumers, row, *m_consumers[at], this);
    if (dialog.DoModal() != IDOK || SameFields(dialog.Values(), *m_consumers[at])) return;
    m_consumers[at] = dialog.Values().Clone();
  } else {
    const DriverResources resources;
    CProducerExchangeDlg dialog(prop_, m_producers, row, *m_producers[at], this);
    if (dialog.DoModal() != IDOK || SameFields(dialog.Values(), *m_producers[at])) return;
    m_producers[at] = dialog.Values().Clone();
  }
  Changed(row, -1);
}

void CExchangeConfigPage::DeleteExchange() {
  const int row = Selected(kLists[m_tab].exchanges);
  if (ExchangeAt(m_tab, row) == nullptr) return;
  if (m_tab == kConsumers) {
    m_consumers.erase(m_consumers.begin() + row);
  } else {
    m_producers.erase(m_producers.begin() + row);
  }
  Changed(-1, -1);
}

void CExchangeConfigPage::AddRange(bool beforeSelected) {
  const int row = Selected(kLists[m_tab].exchanges);
  CEgdExchange* exchange = ExchangeAt(m_tab, row);
  if (exchange == nullptr) return;
  const int index = beforeSelected ? Selected(kLists[m_tab].ranges) : static_cast<int>(exchange->Ranges().size());
  if (index < 0) return;
  const DriverResources resources;
  CRangeDlg dialog({.reference = 0}, this);  // %AI first
  if (dialog.DoModal() != IDOK) return;
  const CEgdRange& range = dialog.Values();
  if (!exchange->InsertRange(range.reference, index, range.low, range.high)) {
    FwMessageBox(beforeSelected ? strings::kCannotInsertRange : strings::kCannotAddRange);
    return;
  }
  Changed(row, index);
}

void CExchangeConfigPage::EditRange() {
  const int row = Selected(kLists[m_tab].exchanges);
  CEgdExchange* exchange = ExchangeAt(m_tab, row);
  const int index = Selected(kLists[m_tab].ranges);
  const std::optional<CEgdRange> old = exchange != nullptr ? exchange->GetRange(index) : std::nullopt;
  if (!old) return;
  const DriverResources resources;
  CRangeDlg dialog(*old, this);
  if (dialog.DoModal() != IDOK) return;
  const CEgdRange& range = dialog.Values();
  if (std::tie(range.reference, range.low, range.high) == std::tie(old->reference, old->low, old->high)) return;
  exchange->DeleteRange(index);
  if (!exchange->InsertRange(range.reference, index, range.low, range.high)) {
    FwMessageBox(strings::kCannotEditRange);
    exchange->InsertRange(old->reference, index, old->low, old->high);
    Refresh(row, index);
    return;
  }
  Changed(row, index);
}

void CExchangeConfigPage::DeleteRange() {
  const int row = Selected(kLists[m_tab].exchanges);
  CEgdExchange* exchange = ExchangeAt(m_tab, row);
  if (exchange == nullptr) return;
  if (!exchange->DeleteRange(Selected(kLists[m_tab].ranges))) {
    FwMessageBox(strings::kCannotDeleteRange);
    return;
  }
  Changed(row, -1);
}

}  // namespace nx::ge::egd::pages
