/*
 * Frees a storage medium and then zeroes it, so a second call on the same structure finds nothing
 * to release.
 */
#include "platform/com/data_object.h"

void ReleaseStgMedium(STGMEDIUM* medium) {
  if (medium == nullptr) return;
  if (medium->pUnkForRelease != nullptr) {
    medium->pUnkForRelease->Release();
  } else if (medium->tymed == TYMED_HGLOBAL) {
    GlobalFree(medium->hGlobal);
  } else if (medium->tymed == TYMED_ISTREAM && medium->pstm != nullptr) {
    medium->pstm->Release();
  }
  *medium = STGMEDIUM{};
}
