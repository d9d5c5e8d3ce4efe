// CSourceServerDialog: a source server's name, server type, server URL (typed, or picked in
// the server browse dialog) and whether it is connected by default. OK is offered while the
// name and the URL are both there, from the first change on.
#pragma once

#include "tools/dxclient/app/small_dialogs.h"
#include "tools/dxclient/core/server_entry.h"

namespace nx::dxclient {

class CSourceServerDialog : public CClientDialog {
 public:
  enum ControlId : UINT {
    kTemplate = 208,
    kName = 1026,
    kServerType = 1021,
    kServerUrl = 1028,
    kDefaultConnected = 1031,
    kBrowse = 1037,
    kHelp = 9,
  };
  static constexpr DWORD kHelpTopic = 1001;
  static constexpr unsigned kBrowseOptions = 3;

  explicit CSourceServerDialog(CClientApp& app, CWnd* parent = nullptr);

  // The values shown when the dialog opens (an existing source server's, to edit it), and
  // after OK the values entered.
  SourceServerAttributes m_values;

  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void Changed();
};

}  // namespace nx::dxclient
