#include "server/model/modem/phone_book_texts.h"

#include "platform/resources/string_table.h"

namespace nx::model {
namespace {

constexpr resources::StringEntry kStrings[] = {
    {kMsgEntryNameTaken, u"The phone book already has an entry named '%s'."},
    {kMsgEntryNumberEmpty, u"Enter the phone number of the entry."},
    {kMsgConfirmEntryDelete, u"Delete the selected phone book entry?"},
};
const resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace

void UsePhoneBookTexts() { static_cast<void>(kStringTable); }

}  // namespace nx::model
