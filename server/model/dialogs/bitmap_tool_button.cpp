/*
 * Keeps one bitmap for the enabled state and one for the disabled state, and swaps them together
 * with the window's state. LoadBitmaps comes before SubclassDlgItem, which shows a bitmap at once.
 */
#include "server/model/dialogs/bitmap_tool_button.h"

#include "platform/ui/resource_module.h"

void CBitmapToolButton::LoadBitmaps(UINT enabledId, UINT disabledId) {
  // Frees earlier pictures first, so a repeated call does not load over a handle still held.
  m_enabledBitmap.DeleteObject();
  m_disabledBitmap.DeleteObject();
  m_enabledBitmap.LoadBitmap(enabledId);
  HANDLE disabled =
      ::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(disabledId), IMAGE_BITMAP, 0, 0, LR_LOADTRANSPARENT);
  m_disabledBitmap.Attach(static_cast<HGDIOBJ>(disabled));
  m_enabledShown = true;
}

BOOL CBitmapToolButton::SubclassDlgItem(UINT id, CWnd* parent) {
  if (!CButton::SubclassDlgItem(id, parent)) return FALSE;
  // The window's real state replaces the one LoadBitmaps assumed, because Enable compares against
  // it and skips equal states.
  m_enabledShown = IsWindowEnabled() != FALSE;
  ShowBitmap();
  return TRUE;
}

BOOL CBitmapToolButton::Enable(BOOL enable) {
  const bool wanted = enable != FALSE;
  const BOOL previous = m_enabledShown ? TRUE : FALSE;
  if (wanted == m_enabledShown) return previous;
  m_enabledShown = wanted;
  ShowBitmap();
  EnableWindow(wanted ? TRUE : FALSE);
  return previous;
}

void CBitmapToolButton::ShowBitmap() { SetBitmap(m_enabledShown ? m_enabledBitmap : m_disabledBitmap); }
