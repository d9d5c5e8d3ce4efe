/*
 * Registers the phone book list's column titles under their message IDs through a namespace-scope
 * registrar, and passes lookups on to DialogText, which finds texts by ID across the server's
 * tables, not just this one.
 */
#include "server/model/dialogs/phone_book_dialog_texts.h"

#include "platform/resources/string_table.h"
#include "server/model/dialogs/dialog_texts.h"
#include "server/model/dialogs/phone_book_dialog_ids.h"

namespace nx::model {
namespace {

constexpr resources::StringEntry kStrings[] = {
    {kTextColumnDescription, u"Description"},
    {kTextColumnName, u"Name"},
    {kTextColumnNumber, u"Number"},
};
const resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace

CString PhoneBookDialogText(UINT id) {
  static_cast<void>(kStringTable);  // keeps this table linked wherever the dialogs are
  return DialogText(id);
}

}  // namespace nx::model
