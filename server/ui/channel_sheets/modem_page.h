// The modem page: the telephony line through which a serial channel dials, with the line's
// dialling properties and device configuration, and the channel's phone book. The page
// works on copies of the channel's modem configuration and phone book and writes them back
// only while the serial page has the modem in use.
#pragma once

#include "common/contract/modem_config.h"
#include "server/model/modem/phone_book.h"
#include "server/ui/channel_sheets/channel_page.h"

class CListCtrl;

namespace nx::ui::channels {

class CModemPage : public CChannelPropertyPage {
 public:
  explicit CModemPage(CChannelPropertySheet& sheet);
  void OnOK() override;
  BOOL OnSetActive() override;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  LRESULT NextPage() override;
  LRESULT BackPage() override;

 private:
  CListCtrl* LineList();
  void FillLineList();
  // The list and its buttons work only while the serial page uses the modem.
  void EnableControls();
  void OnLineSelected(NMHDR* header);
  // The line of the selected item, or CModemConfig::kNoLine.
  DWORD SelectedLine();
  // Whether another channel of the table uses its modem on the line.
  bool LineUsedElsewhere(DWORD line);
  void OnDialingProperties();
  void OnLineConfiguration();
  void OnPhoneBook();

  CModemConfig m_config;
  CPhoneBook m_phoneBook;
  bool m_phoneBookChanged = false;
  DWORD m_line = CModemConfig::kNoLine;
};

}  // namespace nx::ui::channels
