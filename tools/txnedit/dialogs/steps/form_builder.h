// Lays out a step dialog's template row by row: labels on the left, fields on the right,
// check boxes and options across, and the OK, Cancel and Help buttons at the bottom.
#pragma once

#include <initializer_list>
#include <span>
#include <vector>

#include "platform/ui/control_messages.h"
#include "platform/ui/dialog_template.h"
#include "platform/win/types.h"

namespace nx::txnedit::steps {

class FormBuilder {
 public:
  FormBuilder(UINT templateId, const WCHAR* caption) : m_id(templateId), m_caption(caption) {}

  // A label and a numeric edit (with its spin when `spin` is not 0).
  FormBuilder& Number(const WCHAR* label, UINT edit, UINT spin = 0);
  // A label and a text edit across the field column.
  FormBuilder& Text(const WCHAR* label, UINT edit);
  // A label and a combo box (a drop-down list unless `type` says otherwise).
  FormBuilder& Combo(const WCHAR* label, UINT id, DWORD type = CBS_DROPDOWNLIST);
  FormBuilder& Check(UINT id, const WCHAR* text);
  // A check box with a number edit and its spin beside it.
  FormBuilder& CheckNumber(UINT id, const WCHAR* text, UINT number, UINT spin);
  // A buffer selector under its heading: the options (IDs by kind, buffer_selector.h), with
  // the number edits beside the scratch and global options.
  struct BufferOption {
    DWORD kind;
    const WCHAR* text;
  };
  FormBuilder& Buffers(const WCHAR* heading, std::initializer_list<BufferOption> options, bool second = false);
  // The format list and its properties button.
  FormBuilder& Format();
  // The true and false action lists with their properties buttons (Test String's labels
  // and buttons read differently).
  FormBuilder& Actions(bool testString = false);
  // An option button; with `number`, a number edit and its spin beside it.
  FormBuilder& Option(UINT id, const WCHAR* text, bool first, UINT number = 0, UINT spin = 0);
  // A heading over the rows that follow (a group box's caption).
  FormBuilder& Heading(const WCHAR* text, UINT id = 0xFFFF);
  FormBuilder& Button(UINT id, const WCHAR* text);
  // The list of the 256 character texts, the add and remove buttons and the chosen list.
  FormBuilder& CharacterLists(const WCHAR* asciiLabel, const WCHAR* chosenLabel, const WCHAR* add, const WCHAR* remove);
  // Adds OK, Cancel and "&Help" and keeps the template among the finished ones.
  void Finish();

 private:
  void Add(const WCHAR* className, UINT id, const WCHAR* text, DWORD style, RECT rect);
  void Label(const WCHAR* text);

  UINT m_id;
  const WCHAR* m_caption;
  int m_top = 10;
  std::vector<nx::ui::ControlTemplate> m_controls;
};

// Every template finished so far, for the registrar.
std::span<const nx::ui::DialogTemplate> FinishedForms();

}  // namespace nx::txnedit::steps
