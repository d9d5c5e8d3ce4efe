// The connection and item dialogs through which a connection or an item is created or edited.
// They check names, references and the expire rate, and hand the values back to the caller,
// which applies them. OK in a dialog nothing was changed in ends it as Cancel does.
#pragma once

#include <map>
#include <vector>

#include "platform/mfc/cstring.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/filter_edit.h"
#include "platform/ui/numeric_edit.h"
#include "plugins/oracle/oralink/model.h"

namespace nx::oralink::config {

class COracleConnectionDlg : public CDialog {
 public:
  // `edited` null for a new connection; the fields start from its values otherwise.
  COracleConnectionDlg(UINT templateId, const CTable& connections, COracleConnection* edited, CWnd* parent);

  bool m_modified = false;
  CString m_name;
  CString m_userName;
  CString m_password;
  CString m_connectString;
  DWORD m_enabled = 1;

  // Sets the common fields of a connection from the dialog.
  void Apply(COracleConnection& connection) const;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(CDataExchange* dx) override;
  // Checks and takes the kind's own fields; false keeps the dialog open.
  virtual bool TakeKindFields() { return true; }
  virtual UINT HelpContext() const = 0;
  void MarkModified() { m_modified = true; }

 private:
  const CTable& m_connections;
  COracleConnection* m_edited;
  CCharSetEdit m_nameEdit{[](WCHAR ch) { return ch != u'.' && ch != u'"'; }};
};

class CHubConnectionDlg final : public COracleConnectionDlg {
 public:
  CHubConnectionDlg(const CTable& connections, CHubConnection* edited, CWnd* parent);

  CString m_timeZone;
  // Index 0: only good-quality updates; 1: all updates.
  int m_dataUpdates = 0;

  void Apply(CHubConnection& connection) const;

 protected:
  BOOL OnInitDialog() override;
  bool TakeKindFields() override;
  UINT HelpContext() const override { return 1000; }

 private:
  std::map<CString, CString> m_zoneKeys;  // display text to key name
  CComboBox m_zones;
  CComboBox m_updates;
};

class CMesConnectionDlg final : public COracleConnectionDlg {
 public:
  CMesConnectionDlg(const CTable& connections, CMesConnection* edited, CWnd* parent);

  CString m_applicationUserId;

  void Apply(CMesConnection& connection) const;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  UINT HelpContext() const override { return 1002; }
};

class COracleItemDlg : public CDialog {
 public:
  COracleItemDlg(UINT templateId, const CTable& items, COracleItem* edited, CWnd* parent);

  bool m_modified = false;
  CString m_reference;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(CDataExchange* dx) override;
  // The host's verdict on the reference: the message when it is refused, else empty.
  virtual CString CheckWithHost(const CString& reference) = 0;
  virtual bool TakeKindFields() { return true; }
  virtual UINT HelpContext() const = 0;
  void MarkModified() { m_modified = true; }

 private:
  void OnBrowse();

  const CTable& m_items;
  COracleItem* m_edited;
};

class CHubItemDlg final : public COracleItemDlg {
 public:
  CHubItemDlg(const CTable& items, CHubItem* edited, CWnd* parent);

 protected:
  CString CheckWithHost(const CString& reference) override;
  UINT HelpContext() const override { return 1001; }
};

class CMesItemDlg final : public COracleItemDlg {
 public:
  CMesItemDlg(const CTable& items, CMesItem* edited, CWnd* parent);

  CRate m_expire;

 protected:
  BOOL OnInitDialog() override;
  CString CheckWithHost(const CString& reference) override;
  bool TakeKindFields() override;
  UINT HelpContext() const override { return 1003; }

 private:
  CNumericEdit m_rate{CNumericEdit::kUnsigned};
  CComboBox m_units;
};

}  // namespace nx::oralink::config
