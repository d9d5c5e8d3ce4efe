// The Data Map page of a log group: the server items it logs, how its table is found or
// created (an existing table, a new one at every start, or one made once and appended to)
// and the table's format (narrow: one row per value; wide: every item in every row). Saving
// the page checks the table name: an empty or too long name asks whether to revert, and an
// Oracle data source takes it in upper case. Items chosen in the item browser are added
// unless the group holds one of the same item ID; the duplicates are counted in one prompt.
#pragma once

#include <span>
#include <vector>

#include "platform/ui/drag_drop.h"
#include "platform/ui/list_ctrl.h"
#include "plugins/tablogger/config/config_records.h"
#include "plugins/tablogger/ui/tab_page.h"

namespace nx::tablogger {

class CBrowseNode;
class CTabloggerApplet;

class CItemTabPage final : public CTabPage {
 public:
  static constexpr UINT kTemplate = 1001;
  static constexpr UINT kItemGroup = 53024;
  static constexpr UINT kList = 53011;
  static constexpr UINT kAdd = 53021;
  static constexpr UINT kBrowse = 53026;
  static constexpr UINT kModify = 53022;
  static constexpr UINT kDelete = 53023;
  static constexpr UINT kExistingTable = 53114;
  static constexpr UINT kNewTableEachStart = 53115;
  static constexpr UINT kNewTableOnce = 53116;
  static constexpr UINT kTableName = 53117;
  static constexpr UINT kNarrow = 53126;
  static constexpr UINT kWide = 53129;
  static constexpr UINT kMapFields = 53113;
  static constexpr const char16_t* kSection = u"LogGroupItemView";
  static constexpr int kColumnCount = 3;
  static constexpr int kMaxTableNameLength = 256;
  // Sent by the item browser: wParam, the chosen nodes (const std::vector<CBrowseNode*>*).
  static constexpr UINT kAddNodesMessage = 1025;
  // Posted to the page itself: wParam 0, lParam the count of refused duplicates.
  static constexpr UINT kPromptMessage = 1026;
  static constexpr UINT kIncompleteDataMapPrompt = 52140;
  static constexpr UINT kLongItemNamePrompt = 52237;

  explicit CItemTabPage(CTabloggerApplet& applet);

  void SetLogGroup(CLogGroupObj* group) override;
  CListCtrl& GetList() { return m_list; }
  // Adds the nodes' items that the group does not hold yet (item IDs compared without regard
  // to case) and posts the count of the others to the page.
  void AddNodes(std::span<CBrowseNode* const> nodes);

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void OnShow();
  void RefreshHeader();
  void FillList();
  void MarkModified();
  void SaveTableName(CDataExchange* dx);
  // The checks after the table name: the apply check's prompt, the data map rebuilt for a
  // new format or table mode, the incomplete data map's prompt and the narrow name column
  // widened to the longest item ID.
  void SaveDataMap();
  void OnAdd();
  // Opens the item browser on the local server, which posts its choice to this page.
  void OnBrowse();
  void OnModify();
  void OnMapFields();
  // Fills the table name combo with the data source's tables as its list opens.
  void OnTableNamesDropDown();
  // Offers the item to the group unless it holds one of that item ID already, and shows it.
  bool OfferItem(const CConfigLogItem& item);
  void OnDelete();
  void OnFormatClicked(int format);
  void UpdateButtons();
  // The row selected and focused, or -1.
  int ChosenRow() const;

  // Drops of the item browser's items: copied with Ctrl, moved without, refused with Ctrl
  // and Shift; the items (not the branches) are added as the browser's choice is.
  class DropTarget final : public COleDropTarget {
   public:
    explicit DropTarget(CItemTabPage& page) : m_page(page) {}
    DROPEFFECT OnDragEnter(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point) override;
    DROPEFFECT OnDragOver(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point) override;
    BOOL OnDrop(CWnd* window, COleDataObject* data, DROPEFFECT effect, CPoint point) override;

   private:
    CItemTabPage& m_page;
  };

  CTabloggerApplet& m_applet;
  DropTarget m_dropTarget{*this};
  // False while Map Fields saves the page: no prompt about an incomplete data map then.
  bool m_dataMapPrompt = true;
  CLogGroupObj* m_group = nullptr;
  bool m_initialised = false;
  CListCtrl m_list;
  int m_tableMode = 0;
  CString m_tableName;
  int m_tableFormat = 0;
};

}  // namespace nx::tablogger
