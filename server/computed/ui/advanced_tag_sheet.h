// The property sheet of an advanced tag: one page, the page of the tag's kind (complex,
// derived, cumulative, average, maximum or minimum), with the name and description every
// kind has and the kind's sources, data type and trigger. Apply checks the page, writes it to
// the tag inside one undo record of the project and adds a new tag to its table; a tag that
// clients use is not changed. A new tag that was never applied is deleted with the sheet.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/mfc/cstring.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/filter_edit.h"
#include "platform/ui/property_page.h"
#include "platform/ui/property_sheet.h"
#include "server/computed/complex_tag.h"

class CAdvancedTag;
class CAdvancedTagTable;
class CComplexTagElement;

namespace nx::computed::views {

class AdvancedTagHost;
class CAdvancedTagSheet;

// Why a source name was refused: the message and the name it is formatted with.
struct SourceFault {
  UINT messageId;
  CString name;
};
// The check of a tag name that a page takes as a source, trigger or completion item: a
// device tag of a scalar type, or an advanced tag that is not complex.
std::optional<SourceFault> CheckSource(const CString& name);
// The same for the cumulative tag's counter: device tags only.
std::optional<SourceFault> CheckDeviceSource(const CString& name);

// The name, description and option flag every kind has, and the page's change tracking.
class CAdvancedTagPage : public CPropertyPage {
  friend class TriggerControls;

 public:
  CAdvancedTagPage(UINT templateId, CAdvancedTagSheet& sheet);

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;

  // Checks the page; false after the failing control's message, the focus on it.
  bool Validate();
  // Writes the page to the tag when the page was changed.
  void SaveToTag(CAdvancedTag& tag);
  bool IsPageModified() const { return m_modified; }

 protected:
  virtual void LoadKind(CAdvancedTag& tag) = 0;
  virtual bool ValidateKind() = 0;
  virtual void SaveKind(CAdvancedTag& tag) = 0;

  // A change of a control: counts once the page has been shown and is not filling itself.
  void Changed();
  void WatchEdit(int id);
  // The browse button fills the edit with the chosen tag's path.
  void WatchBrowse(int button, int edit);
  // Shows the message formatted with the fault's name and puts the focus on the control.
  bool Refuse(const SourceFault& fault, int control);
  bool Refuse(UINT messageId, int control);
  bool CheckSourceField(int control);
  CString Text(int id) const;
  // The data type names of the list, in order, and the selected one.
  void FillTypes(const std::vector<DATATYPE>& types, DATATYPE selected);
  DATATYPE SelectedType() const;

  CAdvancedTagSheet& m_sheet;
  bool m_filling = false;

 private:
  CCharSetEdit m_name;
  bool m_activated = false;
  bool m_modified = false;
  std::vector<DATATYPE> m_types;
};

// A trigger's settings as the controls show them.
struct TriggerSettings {
  bool byRate = true;
  DWORD rate = 1;
  DWORD unit = 1;  // 0 ms, 1 s, 2 min, 3 h, 4 days
  CString trigger;
  CString complete;
};
TriggerSettings TriggerOf(const ComputeTrigger& trigger);

// The trigger part of the derived and complex pages and the element dialog: by rate (value
// and unit) or by tag (trigger and complete tags).
class TriggerControls {
 public:
  explicit TriggerControls(CWnd& window) : m_window(window) {}
  void Load(const TriggerSettings& settings);
  // The rate controls only by rate, the tag controls only by tag.
  void Enable();
  TriggerSettings Read() const;
  // Checks the rate (at least 10 ms) or the two tags; false after the message, the focus on
  // the failing control.
  bool Validate();

 private:
  CWnd& m_window;
};

class CRunStatisticTagPage final : public CAdvancedTagPage {
 public:
  CRunStatisticTagPage(UINT templateId, CAdvancedTagSheet& sheet);

 protected:
  void LoadKind(CAdvancedTag& tag) override;
  bool ValidateKind() override;
  void SaveKind(CAdvancedTag& tag) override;
};

class CDerivedTagPage final : public CAdvancedTagPage {
 public:
  explicit CDerivedTagPage(CAdvancedTagSheet& sheet);

  // The expression check of Verify and of saving; false with the status and focus set.
  bool CheckExpression();

 protected:
  void LoadKind(CAdvancedTag& tag) override;
  bool ValidateKind() override;
  void SaveKind(CAdvancedTag& tag) override;

 private:
  TriggerControls m_trigger;
};

class COracleCumulativeTagPage final : public CAdvancedTagPage {
 public:
  explicit COracleCumulativeTagPage(CAdvancedTagSheet& sheet);

 protected:
  void LoadKind(CAdvancedTag& tag) override;
  bool ValidateKind() override;
  void SaveKind(CAdvancedTag& tag) override;
};

class CComplexTagPage final : public CAdvancedTagPage {
 public:
  explicit CComplexTagPage(CAdvancedTagSheet& sheet);

 protected:
  void LoadKind(CAdvancedTag& tag) override;
  bool ValidateKind() override;
  void SaveKind(CAdvancedTag& tag) override;

 private:
  void AddRow(const CComplexTagElement& element);
  void EnableButtons();
  void AddElement();
  void ModifyElement();
  void DeleteElement();
  CString SelectedName() const;

  CAdvancedComplexTag::Elements m_elements;
  bool m_elementsModified = false;
  TriggerControls m_trigger;
};

// One element of a complex tag: its item and its own trigger.
class CComplexElementDlg final : public CDialog {
 public:
  CComplexElementDlg(CComplexTagElement& element, bool existing, AdvancedTagHost& host, CWnd* parent);
  // The trigger the dialog was left with on OK.
  const TriggerSettings& GetTrigger() const { return m_settings; }
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  CComplexTagElement& m_element;
  bool m_existing;
  AdvancedTagHost& m_host;
  TriggerControls m_trigger;
  TriggerSettings m_settings;
};

class CAdvancedTagSheet final : public CPropertySheet {
 public:
  // Edits the table's edit record, or makes a new tag of the kind when there is none.
  CAdvancedTagSheet(int kind, CAdvancedTagTable& table, AdvancedTagHost& host, CWnd* parent = nullptr);
  ~CAdvancedTagSheet() override;

  // True when there was nothing to apply or the tag took the page; false keeps the sheet
  // open (only when `closing`: the Apply button stays open anyway).
  bool Apply(bool closing);

  CAdvancedTag* GetTag() const { return m_tag; }
  int GetIndex() const { return m_index; }
  CAdvancedTagTable& GetTable() const { return m_table; }
  AdvancedTagHost& GetHost() const { return m_host; }

 private:
  CAdvancedTagPage& Page();

  int m_kind;
  CAdvancedTagTable& m_table;
  AdvancedTagHost& m_host;
  CAdvancedTag* m_tag = nullptr;
  int m_index = -1;
  CComplexTagPage m_complex;
  CDerivedTagPage m_derived;
  COracleCumulativeTagPage m_cumulative;
  CRunStatisticTagPage m_average;
  CRunStatisticTagPage m_maximum;
  CRunStatisticTagPage m_minimum;
};

}  // namespace nx::computed::views
