#include "server/model/records/user_record_name.h"

#include "platform/resources/string_table.h"

namespace nx::model {
namespace {

constexpr resources::StringEntry kStrings[] = {
    {kMsgNameEmpty, u"Please enter a name."},
    {kMsgNameReserved, u"Names may not begin with an underscore ('_')."},
};
const resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace

UINT CheckUserRecordName(const CString& name) {
  static_cast<void>(kStringTable);
  if (name.IsEmpty()) return kMsgNameEmpty;
  if (name[0] == u'_') return kMsgNameReserved;
  return 0;
}

}  // namespace nx::model
