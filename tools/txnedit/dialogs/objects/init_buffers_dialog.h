// The start-up contents of the device's 256 scratch buffers and the driver's 256 global
// buffers (dialog 256), shown and typed in hex ("41 42") or as ASCII text. A save stores the
// shown buffer at once; switching buffers offers to save unsaved changes first.
#pragma once

#include <vector>

#include "platform/ui/filter_edit.h"
#include "platform/ui/numeric_edit.h"
#include "tools/txnedit/editor/editor_document.h"
#include "tools/txnedit/editor/editor_help.h"

namespace nx::txnedit {

// The data edit: in hex mode a hexadecimal digit goes at the first two places of each group
// of three and white space at the third; in ASCII mode any printable character.
class CTxnBufferDataEdit final : public CFilterEdit {
 public:
  void SetHex(bool hex) { m_hex = hex; }

 protected:
  bool IsValidChar(WCHAR ch) const override;

 private:
  bool m_hex = true;
};

class CTxnInitBuffersDlg final : public CEditorDialog {
 public:
  static constexpr UINT kTemplate = 256;
  static constexpr UINT kScratch = 1413;
  static constexpr UINT kScratchNumber = 1086;
  static constexpr UINT kScratchSpin = 1416;
  static constexpr UINT kGlobal = 1414;
  static constexpr UINT kGlobalNumber = 1415;
  static constexpr UINT kGlobalSpin = 1417;
  static constexpr UINT kHex = 1418;
  static constexpr UINT kAscii = 1419;
  static constexpr UINT kData = 1420;
  static constexpr UINT kCharacters = 1423;
  static constexpr UINT kSave = 1421;

  explicit CTxnInitBuffersDlg(CGADocument& document, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;

  const std::vector<BYTE>& WorkingCopy() const { return m_data; }

 private:
  struct Selection {
    bool global = false;
    int number = 1;  // 1..256
    bool operator==(const Selection&) const = default;
  };
  bool Hex() const { return IsDlgButtonChecked(kHex) != 0; }
  // The selection the controls name; false for a number outside 1..256.
  bool ReadSelection(Selection& selection) const;
  void OnSelectionChange();
  void Enable();
  void Load();
  void Show();
  void OnDataChange();
  void InsertCharacter();
  bool Save();

  CGADocument& m_document;
  Selection m_selection;
  std::vector<BYTE> m_data;
  bool m_showing = false;  // while the dialog writes the controls itself
  CNumericEdit m_scratchNumber;
  CNumericEdit m_globalNumber;
  CTxnBufferDataEdit m_edit;
};

}  // namespace nx::txnedit
