/*
 * Packs a text and an image index into an item and inserts it.
 */
#include "platform/ui/tab_ctrl.h"

LONG CTabCtrl::InsertItem(int index, LPCWSTR text, int image) {
  TCITEMW item{};
  item.mask = TCIF_TEXT | TCIF_IMAGE;
  item.pszText = const_cast<LPWSTR>(text);
  item.iImage = image;
  return InsertItem(index, &item);
}
