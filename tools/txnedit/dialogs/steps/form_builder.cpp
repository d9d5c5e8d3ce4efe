/*
 * Builds dialog templates from rows of controls. Each row method places its controls at m_top and
 * then moves m_top down, so the order of the calls is both the order on screen and the tab order.
 * Finish adds the closing buttons and moves the controls into a program-wide store, which
 * FinishedForms exposes. A builder is spent after Finish, and a form left without Finish never
 * reaches the store.
 */
#include "tools/txnedit/dialogs/steps/form_builder.h"

#include <deque>

#include "platform/ui/control_messages.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window_messages.h"
#include "tools/txnedit/dialogs/steps/step_dialog_ids.h"

namespace nx::txnedit::steps {
namespace {

constexpr int kWidth = 520;
constexpr int kLabelLeft = 10;
constexpr int kLabelRight = 290;
constexpr int kFieldLeft = 300;
constexpr int kFieldRight = kWidth - 10;
constexpr int kNumberRight = 370;
constexpr int kSpinWidth = 16;
constexpr int kRowHeight = 22;
constexpr int kRowStep = 28;
constexpr int kListHeight = 120;
// UDS_AUTOBUDDY is absent, so a spin is not paired with its edit by position and needs its buddy
// set at run time. UDS_NOTHOUSANDS keeps 1000 from being written as 1,000.
constexpr DWORD kSpinStyle = UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS;

// The finished templates with their controls.
struct Forms {
  // A deque keeps earlier elements in place on push_back, so a template that refers to its control
  // vector stays valid as forms are added.
  std::deque<std::vector<nx::ui::ControlTemplate>> controls;
  std::vector<nx::ui::DialogTemplate> templates;
};
Forms& AllForms() {
  // Built on the first call, so it is ready even for a caller that runs during static
  // initialization.
  static Forms forms;
  return forms;
}

}  // namespace

void FormBuilder::Add(const WCHAR* className, UINT id, const WCHAR* text, DWORD style, RECT rect) {
  m_controls.push_back({className, id, text, style, rect});
}

void FormBuilder::Label(const WCHAR* text) {
  // Leaves m_top alone, since the field shares the row. The label must be added before its field,
  // because its Alt key moves the focus to the control that follows.
  Add(WC_STATIC, 0xFFFF, text, 0, {kLabelLeft, m_top + 3, kLabelRight, m_top + kRowHeight});
}

FormBuilder& FormBuilder::Number(const WCHAR* label, UINT edit, UINT spin) {
  Label(label);
  Add(WC_EDIT, edit, u"", WS_TABSTOP | ES_AUTOHSCROLL, {kFieldLeft, m_top, kNumberRight, m_top + kRowHeight});
  if (spin != 0)
    Add(UPDOWN_CLASS, spin, u"", kSpinStyle, {kNumberRight, m_top, kNumberRight + kSpinWidth, m_top + kRowHeight});
  m_top += kRowStep;
  return *this;
}

FormBuilder& FormBuilder::Text(const WCHAR* label, UINT edit) {
  Label(label);
  Add(WC_EDIT, edit, u"", WS_TABSTOP | ES_AUTOHSCROLL, {kFieldLeft, m_top, kFieldRight, m_top + kRowHeight});
  m_top += kRowStep;
  return *this;
}

FormBuilder& FormBuilder::Combo(const WCHAR* label, UINT id, DWORD type) {
  Label(label);
  Add(WC_COMBOBOX, id, u"", WS_TABSTOP | WS_VSCROLL | type, {kFieldLeft, m_top, kFieldRight, m_top + kRowHeight});
  m_top += kRowStep;
  return *this;
}

FormBuilder& FormBuilder::Check(UINT id, const WCHAR* text) {
  Add(WC_BUTTON, id, text, BS_AUTOCHECKBOX | WS_TABSTOP, {kLabelLeft, m_top, kFieldRight, m_top + kRowHeight});
  m_top += kRowStep;
  return *this;
}

FormBuilder& FormBuilder::CheckNumber(UINT id, const WCHAR* text, UINT number, UINT spin) {
  Add(WC_BUTTON, id, text, BS_AUTOCHECKBOX | WS_TABSTOP, {kLabelLeft + 10, m_top, kLabelRight, m_top + kRowHeight});
  Add(WC_EDIT, number, u"", WS_TABSTOP | ES_AUTOHSCROLL, {kFieldLeft, m_top, kNumberRight, m_top + kRowHeight});
  Add(UPDOWN_CLASS, spin, u"", kSpinStyle, {kNumberRight, m_top, kNumberRight + kSpinWidth, m_top + kRowHeight});
  m_top += kRowStep;
  return *this;
}

FormBuilder& FormBuilder::Buffers(const WCHAR* heading, std::initializer_list<BufferOption> options, bool second) {
  Heading(heading);
  const UINT first = second ? ids::kSecondBufferOption : ids::kBufferOption;
  const UINT scratch = second ? ids::kSecondScratchNumber : ids::kScratchNumber;
  const UINT global = second ? ids::kSecondGlobalNumber : ids::kGlobalNumber;
  bool firstOption = true;
  for (const BufferOption& option : options) {
    // Kinds 2 and 4 take a number, the others none. The spin's ID is the edit's plus one, so the
    // ID constants must keep that spacing. For kind 2 in the first selector the button is
    // kBufferOption + 2, the edit kScratchNumber and the spin kScratchNumber + 1.
    const UINT number = option.kind == 2 ? scratch : option.kind == 4 ? global : 0;
    Option(first + option.kind, option.text, firstOption, number, number == 0 ? 0 : number + 1);
    firstOption = false;
  }
  return *this;
}

FormBuilder& FormBuilder::Format() {
  Combo(u"&Format:", ids::kFormat);
  return Button(ids::kFormatProperties, u"Format &properties...");
}

FormBuilder& FormBuilder::Actions(bool testString) {
  Combo(testString ? u"&True action:" : u"T&rue action:", ids::kTrueAction);
  Button(ids::kTrueActionProperties, testString ? u"Action properties..." : u"Action p&roperties...");
  Combo(testString ? u"&False action:" : u"F&alse action:", ids::kFalseAction);
  return Button(ids::kFalseActionProperties, testString ? u"Action properties..." : u"Action pr&operties...");
}

FormBuilder& FormBuilder::Option(UINT id, const WCHAR* text, bool first, UINT number, UINT spin) {
  // WS_GROUP on the first button starts a new radio group, so checking an option clears only those
  // of its own group. The edits and spins between the options carry no WS_GROUP and don't split
  // it.
  Add(WC_BUTTON, id, text, BS_AUTORADIOBUTTON | (first ? WS_GROUP | WS_TABSTOP : 0),
      {kLabelLeft + 10, m_top, kLabelRight, m_top + kRowHeight});
  if (number != 0) {
    Add(WC_EDIT, number, u"", WS_TABSTOP | ES_AUTOHSCROLL, {kFieldLeft, m_top, kNumberRight, m_top + kRowHeight});
    Add(UPDOWN_CLASS, spin, u"", kSpinStyle, {kNumberRight, m_top, kNumberRight + kSpinWidth, m_top + kRowHeight});
  }
  m_top += kRowStep;
  return *this;
}

FormBuilder& FormBuilder::Heading(const WCHAR* text, UINT id) {
  Add(WC_STATIC, id, text, 0, {kLabelLeft, m_top + 3, kFieldRight, m_top + kRowHeight});
  m_top += kRowStep;
  return *this;
}

FormBuilder& FormBuilder::Button(UINT id, const WCHAR* text) {
  Add(WC_BUTTON, id, text, BS_PUSHBUTTON | WS_TABSTOP, {kFieldLeft, m_top, kFieldRight, m_top + kRowHeight});
  m_top += kRowStep;
  return *this;
}

FormBuilder& FormBuilder::CharacterLists(const WCHAR* asciiLabel, const WCHAR* chosenLabel, const WCHAR* add,
                                         const WCHAR* remove) {
  Add(WC_STATIC, 0xFFFF, asciiLabel, 0, {kLabelLeft, m_top, 210, m_top + kRowHeight});
  Add(WC_STATIC, 0xFFFF, chosenLabel, 0, {kFieldLeft, m_top, kFieldRight, m_top + kRowHeight});
  m_top += kRowHeight;
  const int bottom = m_top + kListHeight;
  // Neither list has LBS_SORT, so entries keep the order in which they are added. LBS_NOTIFY is
  // what makes a double click reach the dialog.
  Add(WC_LISTBOX, ids::kAsciiList, u"", LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP, {kLabelLeft, m_top, 210, bottom});
  Add(WC_BUTTON, ids::kAddCharacter, add, BS_PUSHBUTTON | WS_TABSTOP, {215, m_top + 20, 295, m_top + 20 + kRowHeight});
  Add(WC_BUTTON, ids::kRemoveCharacter, remove, BS_PUSHBUTTON | WS_TABSTOP,
      {215, m_top + 60, 295, m_top + 60 + kRowHeight});
  Add(WC_LISTBOX, ids::kChosenList, u"", LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP,
      {kFieldLeft, m_top, kFieldRight, bottom});
  m_top = bottom + 8;
  return *this;
}

void FormBuilder::Finish() {
  const int top = m_top + 6;
  Add(WC_BUTTON, IDOK, u"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, {kWidth - 250, top, kWidth - 170, top + 24});
  Add(WC_BUTTON, IDCANCEL, u"Cancel", BS_PUSHBUTTON | WS_TABSTOP, {kWidth - 170 + 5, top, kWidth - 90, top + 24});
  Add(WC_BUTTON, IDHELP, u"&Help", BS_PUSHBUTTON | WS_TABSTOP, {kWidth - 90 + 5, top, kWidth - 10, top + 24});
  Forms& forms = AllForms();
  forms.controls.push_back(std::move(m_controls));
  // Reads the controls back from the store because m_controls has just been moved from, so the
  // push above must come first. After two Text rows m_top is 10 + 2 * 28 = 66, the buttons start
  // at 72 and the form is 106 high.
  forms.templates.push_back({m_id, m_caption, {kWidth, top + 34}, forms.controls.back()});
}

// Take the span after the last Finish: a later one can reallocate the vector and leave the span
// pointing at freed memory.
std::span<const nx::ui::DialogTemplate> FinishedForms() { return AllForms().templates; }

}  // namespace nx::txnedit::steps
