/*
 * Refuses an empty name first, so that name[0] has a character to read.
 */
#include "server/model/records/user_record_name.h"

namespace nx::model {

UINT CheckUserRecordName(const CString& name) {
  if (name.IsEmpty()) return kMsgNameEmpty;
  if (name[0] == u'_') return kMsgNameReserved;
  return 0;
}

}  // namespace nx::model
