// CPropertySheet: pages (property_page.h) with the sheet's buttons as child windows of the
// sheet, each a command that reaches the sheet's handlers first (HandleCommand) and the
// sheet's default behaviour when no handler takes it, or when the handler calls Default():
//
//   property sheet  OK (IDOK), Cancel (IDCANCEL), Apply (ID_APPLY_NOW, unless
//                   PSH_NOAPPLYNOW; enabled while a page is modified), Help (IDHELP, with
//                   PSH_HASHELP; enabled for pages with PSP_HASHELP)
//   wizard          Back (ID_WIZBACK), Next (ID_WIZNEXT), Finish (ID_WIZFINISH, shown
//                   instead of Next when the buttons ask for it), Cancel, Help
//
// A property sheet shows a tab per page above the pages (a tab control,
// AFX_IDC_TAB_CONTROL); the sheet is sized for its largest page and opens centred on its
// owner.
//
// The sheet tells its pages through PSN_ notices (WM_NOTIFY), and asks a page to activate
// before it shows it. Defaults: Apply leaves the active page (OnKillActive) and applies
// every page whose window exists (OnApply); OK does the same and ends the sheet with IDOK;
// Cancel asks the active page (OnQueryCancel), resets the pages and ends with IDCANCEL;
// Help sends WM_COMMAND IDHELP to the active page. In a wizard, Next and Back ask the
// active page where to go (by template ID), leave it (OnKillActive) and show the target,
// skipping pages that refuse in the direction of travel; Finish ends with ID_WIZFINISH
// when the page agrees. The sheet
// also answers the PSM_ messages pages send or post to it (PSM_SETWIZBUTTONS,
// PSM_PRESSBUTTON, PSM_CHANGED, ...).
#pragma once

#include <optional>
#include <set>
#include <vector>

#include "platform/ui/property_page.h"
#include "platform/ui/window.h"

inline constexpr DWORD PSH_DEFAULT = 0x0000;
inline constexpr DWORD PSH_WIZARD = 0x0020;
inline constexpr DWORD PSH_NOAPPLYNOW = 0x0080;
inline constexpr DWORD PSH_HASHELP = 0x0200;

inline constexpr UINT PSM_SETCURSEL = WM_USER + 101;
inline constexpr UINT PSM_CHANGED = WM_USER + 104;
inline constexpr UINT PSM_CANCELTOCLOSE = WM_USER + 107;
inline constexpr UINT PSM_UNCHANGED = WM_USER + 109;
inline constexpr UINT PSM_SETWIZBUTTONS = WM_USER + 112;
inline constexpr UINT PSM_PRESSBUTTON = WM_USER + 113;
inline constexpr UINT PSM_SETTITLEW = WM_USER + 120;

inline constexpr DWORD PSWIZB_BACK = 0x1;
inline constexpr DWORD PSWIZB_NEXT = 0x2;
inline constexpr DWORD PSWIZB_FINISH = 0x4;
inline constexpr DWORD PSWIZB_DISABLEDFINISH = 0x8;

inline constexpr int PSBTN_BACK = 0;
inline constexpr int PSBTN_NEXT = 1;
inline constexpr int PSBTN_FINISH = 2;
inline constexpr int PSBTN_OK = 3;
inline constexpr int PSBTN_APPLYNOW = 4;
inline constexpr int PSBTN_CANCEL = 5;
inline constexpr int PSBTN_HELP = 6;

inline constexpr int AFX_IDC_TAB_CONTROL = 0x3020;
inline constexpr int ID_APPLY_NOW = 0x3021;
inline constexpr int ID_WIZBACK = 0x3023;
inline constexpr int ID_WIZNEXT = 0x3024;
inline constexpr int ID_WIZFINISH = 0x3025;

struct PROPSHEETHEADERW {
  DWORD dwFlags;
  UINT nStartPage;
};

class CPropertySheet : public CWnd {
 public:
  // The caption is loaded from the resource module current now.
  explicit CPropertySheet(UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0);
  explicit CPropertySheet(LPCWSTR caption = nullptr, CWnd* parent = nullptr, UINT selectPage = 0);

  PROPSHEETHEADERW m_psh;

  // Pages are not owned; they must outlive the sheet's window.
  void AddPage(CPropertyPage* page);
  void RemovePage(CPropertyPage* page);
  void RemovePage(int index);
  int GetPageCount() const { return static_cast<int>(m_pages.size()); }
  CPropertyPage* GetPage(int index) const;
  int GetPageIndex(const CPropertyPage* page) const;
  CPropertyPage* GetActivePage() const { return GetPage(m_active); }
  int GetActiveIndex() const { return m_active; }
  // Before the window exists, the page shown first; after, a change of page that the
  // active page may refuse.
  BOOL SetActivePage(int index);
  BOOL SetActivePage(CPropertyPage* page);

  void SetWizardMode() { m_psh.dwFlags |= PSH_WIZARD; }
  bool IsWizard() const { return (m_psh.dwFlags & PSH_WIZARD) != 0; }
  void SetWizardButtons(DWORD flags);
  void SetTitle(LPCWSTR title, UINT style = 0);
  // As a click on the button (PSBTN_...); FALSE when the button is missing or disabled.
  BOOL PressButton(int button);

  // IDOK, IDCANCEL, ID_WIZFINISH or what EndDialog gave; -1 when the sheet could not be made
  // (no pages, or the first page's template is missing).
  virtual INT_PTR DoModal();
  using CWnd::Create;
  BOOL Create(CWnd* parent = nullptr);
  // With WS_CHILD in `style`, a sheet inside `parent` (a page of another sheet, say): its
  // tabs and pages without buttons, at the parent's origin; else as Create above.
  BOOL Create(CWnd* parent, DWORD style, DWORD exStyle = 0);
  void EndDialog(int result);
  std::optional<INT_PTR> EndResult() const { return m_result; }

  // Keyboard navigation through the buttons, the tabs and the active page's controls.
  BOOL PreTranslateMessage(MSG* message) override;

 protected:
  // Once the window, its buttons and its first page exist.
  virtual BOOL OnInitDialog() { return TRUE; }
  // In a wizard, the index of the page a step goes to from the page at `from` in `direction`
  // (1 Next, -1 Back) when that page answered `templateId` (0: the sheet's order), or when it
  // refused to be shown and the step passes it on (0 too); -1 for none. By default the
  // neighbouring page in the sheet's order, or the first page of that template. A sheet whose
  // pages are several routes (pages of several drivers side by side) keeps a step on one.
  virtual int WizardTarget(int from, int direction, LRESULT templateId) const;
  // The first page of the template, -1 when the sheet has none.
  int IndexOfTemplate(LRESULT templateId) const;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  CWnd* m_pParentWnd;

 private:
  // Sends the page a PSN_ notice (property_page.h) and returns its answer.
  LRESULT NotifyPage(CPropertyPage& page, UINT code);
  bool MakeWindow(CWnd* parent, DWORD style = 0, DWORD exStyle = 0);
  void MakeButtons();
  // The tab strip of a property sheet (none in a wizard), a tab per page, and the places of
  // the tabs, the pages and the buttons, sized for the largest page (property_sheet_layout.cpp).
  void MakeTabs();
  void LayOut();
  CSize LargestPageSize() const;
  CString PageTitle(const CPropertyPage& page) const;
  void SelectTab(int index);
  // A user's click on a tab: the active page may refuse to be left, and the chosen one to
  // be shown. Null when the notice is not from the tab strip.
  std::optional<LRESULT> OnTabNotify(const NMHDR& notice);
  void ResetState();
  // Shows the page at `index`; a page that refuses passes on in `direction` (0: none).
  bool Activate(int index, int direction);
  bool ChangePage(int index, int direction);
  bool DefaultButton(int id);
  bool Apply();
  void Cancel();
  void WizardStep(int direction);
  void SetModifiedPage(HWND page, bool modified);
  void EnableButton(int id, bool enable);
  void ShowButton(int id, bool show);

  std::vector<CPropertyPage*> m_pages;
  int m_active = -1;
  std::set<HWND> m_modifiedPages;
  std::optional<INT_PTR> m_result;
  CString m_caption;
  CRect m_pageArea;  // where the pages are shown, in the sheet's client area
};
