// The items of a combo or list box and its selection. Internal to those controls.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/window_class.h"
#include "platform/win/types.h"

namespace nx::ui {

class ItemList {
 public:
  struct Item {
    std::u16string text;
    LPARAM data = 0;
  };

  // In sorted order (case-insensitive, after equal texts) or at the end; returns the index.
  int Add(std::u16string text, bool sorted);
  // Before `index`, or at the end for -1; -1 when `index` is past the end.
  int Insert(int index, std::u16string text);
  // The count left, or -1 for a wrong index.
  int Delete(int index);
  void Clear();

  int Count() const { return static_cast<int>(m_items.size()); }
  Item* At(int index);
  const Item* At(int index) const;

  // The first item after `startAfter` (-1: from the start), wrapping around, whose text
  // begins with `text` (or equals it, with `exact`), letter case aside; -1 when none.
  int Find(int startAfter, std::u16string_view text, bool exact) const;

  int Selection() const { return m_selection; }
  // -1, or an index out of range, clears the selection; returns whether `index` was valid.
  bool Select(int index);

  // The control that shows the items: each change marks it changed (window_events.h).
  void BindWindow(HWND window) { m_window = window; }
  // For a change made through At.
  void MarkChanged() const;

 private:
  std::vector<Item> m_items;
  int m_selection = -1;
  HWND m_window = nullptr;
};

// The message numbers of one kind of box (CB_... or LB_...).
struct ItemMessages {
  UINT add;
  UINT insert;
  UINT remove;
  UINT reset;
  UINT count;
  UINT getSelection;
  UINT setSelection;
  UINT getText;
  UINT getTextLength;
  UINT find;
  UINT findExact;
  UINT selectText;
  UINT getData;
  UINT setData;
};

// The answer to one of the item messages (-1 for errors, as CB_ERR and LB_ERR), or
// nothing for any other message.
std::optional<LRESULT> HandleItemMessage(ItemList& items, const ItemMessages& messages, bool sorted, UINT message,
                                         WPARAM wParam, LPARAM lParam);

// A control whose items a user can choose (user_input.h reaches it through this).
class ChoosableList {
 public:
  virtual ~ChoosableList() = default;
  // Selects the item as a user's click does and notifies the parent; false when there is
  // no such item.
  virtual bool Choose(WindowRecord& window, int index) = 0;
};

}  // namespace nx::ui
