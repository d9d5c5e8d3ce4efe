#include "platform/ui/item_list.h"

#include <utility>

#include "platform/text/compare.h"
#include "platform/ui/window_events.h"

namespace nx::ui {

int ItemList::Add(std::u16string text, bool sorted) {
  int index = Count();
  if (sorted) {
    index = 0;
    while (index < Count() && text::CompareNoCase(m_items[index].text, text) <= 0) ++index;
  }
  return Insert(index, std::move(text));
}

int ItemList::Insert(int index, std::u16string text) {
  if (index == -1) index = Count();
  if (index < 0 || index > Count()) return -1;
  m_items.insert(m_items.begin() + index, Item{std::move(text), 0});
  if (m_selection >= index) ++m_selection;
  MarkChanged();
  return index;
}

int ItemList::Delete(int index) {
  if (!At(index)) return -1;
  m_items.erase(m_items.begin() + index);
  if (m_selection == index) m_selection = -1;
  if (m_selection > index) --m_selection;
  MarkChanged();
  return Count();
}

void ItemList::Clear() {
  m_items.clear();
  m_selection = -1;
  MarkChanged();
}

void ItemList::MarkChanged() const { MarkWindowChanged(m_window, kWindowState); }

ItemList::Item* ItemList::At(int index) { return index >= 0 && index < Count() ? &m_items[index] : nullptr; }

const ItemList::Item* ItemList::At(int index) const {
  return index >= 0 && index < Count() ? &m_items[index] : nullptr;
}

int ItemList::Find(int startAfter, std::u16string_view text, bool exact) const {
  const int count = Count();
  const int first = startAfter < 0 || startAfter >= count ? 0 : startAfter + 1;
  for (int step = 0; step < count; ++step) {
    const int index = (first + step) % count;
    std::u16string_view candidate = m_items[index].text;
    if (!exact) candidate = candidate.substr(0, text.size());
    if ((exact || candidate.size() == text.size()) && text::CompareNoCase(candidate, text) == 0) return index;
  }
  return -1;
}

bool ItemList::Select(int index) {
  const bool valid = At(index) != nullptr;
  if (std::exchange(m_selection, valid ? index : -1) != m_selection) MarkChanged();
  return valid;
}

std::optional<LRESULT> HandleItemMessage(ItemList& items, const ItemMessages& m, bool sorted, UINT message,
                                         WPARAM wParam, LPARAM lParam) {
  constexpr LRESULT kError = -1;
  const int index = static_cast<int>(wParam);
  auto text = [lParam] { return std::u16string(lParam ? reinterpret_cast<LPCWSTR>(lParam) : u""); };
  if (message == m.add) return items.Add(text(), sorted);
  if (message == m.insert) return items.Insert(index, text());
  if (message == m.remove) return items.Delete(index);
  if (message == m.reset) {
    items.Clear();
    return 0;
  }
  if (message == m.count) return items.Count();
  if (message == m.getSelection) return items.Selection();
  if (message == m.setSelection) return items.Select(index) ? index : kError;
  if (message == m.getText) {
    const ItemList::Item* item = items.At(index);
    if (!item || !lParam) return kError;
    // The caller's buffer holds the item's length plus one, as the length message told.
    return CopyText(item->text, reinterpret_cast<LPWSTR>(lParam), static_cast<int>(item->text.size()) + 1);
  }
  if (message == m.getTextLength) {
    const ItemList::Item* item = items.At(index);
    return item ? static_cast<LRESULT>(item->text.size()) : kError;
  }
  if (message == m.find || message == m.findExact) return items.Find(index, text(), message == m.findExact);
  if (message == m.selectText) {
    const int found = items.Find(index, text(), false);
    if (found < 0) return kError;
    items.Select(found);
    return found;
  }
  if (message == m.getData) {
    const ItemList::Item* item = items.At(index);
    return item ? item->data : kError;
  }
  if (message == m.setData) {
    ItemList::Item* item = items.At(index);
    if (!item) return kError;
    item->data = lParam;
    items.MarkChanged();
    return 0;
  }
  return std::nullopt;
}

}  // namespace nx::ui
