// The OPC server's texts: those of the OPC result codes that GetErrorString answers, by string
// number in the order of the codes (the Data Access codes, the Data eXchange codes, then the
// Data Access 3.0 and complex data codes); the descriptions of the item properties that have
// none from the project; the account its COM registration runs as.
#include "platform/resources/string_table.h"

namespace {

constexpr nx::resources::StringEntry kStrings[] = {
    // 0xC0040001, 0xC0040004 to 0xC004000C.
    {10000, u"The handle is not valid."},
    {10001, u"The server cannot convert the data between the requested data type and the item's canonical data type."},
    {10002, u"The operation cannot be performed on a public group."},
    {10003, u"The access rights of the item do not allow the operation."},
    {10004, u"The item ID is not known in the server's address space."},
    {10005, u"The item ID does not follow the server's syntax."},
    {10006, u"The filter text is not valid."},
    {10007, u"The access path of the item is not known to the server."},
    {10008, u"The value is out of range."},
    {10009, u"The name is already in use."},
    // 0x0004000D to 0x0004000F, 0xC0040010, 0xC0040011, 0xC0040203.
    {10010, u"The server does not support the requested rate and uses the nearest rate it supports."},
    {10011, u"The written value was accepted, but the output was clamped."},
    {10012, u"The operation cannot be completed because the object is still referenced."},
    {10013, u"The format of the server's configuration file is not valid."},
    {10014, u"The requested object was not found."},
    {10015, u"The property ID is not valid for the item."},
    // 0xC0040700 to 0xC004072C.
    {10016, u"The request cannot be processed while the configuration is being saved."},
    {10017, u"No item list was given."},
    {10018, u"The request cannot be processed in the server's current state."},
    {10019, u"The object was changed on the server after it was read."},
    {10020, u"The item path is not known."},
    {10021, u"The item name is not known."},
    {10022, u"The item path is not valid."},
    {10023, u"The item name is not valid."},
    {10024, u"The name is not valid."},
    {10025, u"An object of that name already exists."},
    {10026, u"The browse path is not valid."},
    {10027, u"The server URL is not valid."},
    {10028, u"The server type is not valid."},
    {10029, u"The server type is not supported."},
    {10030, u"The source server still has connections."},
    {10031, u"There are more connections than the server supports."},
    {10032, u"The override value has a data type that the target item cannot take."},
    {10033, u"The override value is out of the target item's range."},
    {10034, u"The substitute value has a data type that the target item cannot take."},
    {10035, u"The substitute value is out of the target item's range."},
    {10036, u"The target item is not valid."},
    {10037, u"The target item is not known."},
    {10038, u"The target item is already connected."},
    {10039, u"The source server name is not known."},
    {10040, u"The source item is not known."},
    {10041, u"The source item is not valid."},
    {10042, u"The queue size is not valid."},
    {10043, u"The deadband is not valid."},
    {10044, u"The configuration file is not valid."},
    {10045, u"The configuration could not be saved."},
    {10046, u"The target item has a fault."},
    {10047, u"The target item cannot be accessed."},
    {10048, u"The source server has a fault."},
    {10049, u"The source server cannot be accessed."},
    {10050, u"The subscription to the source server has a fault."},
    {10051, u"The access rights of the source item do not allow the operation."},
    {10052, u"The value of the source item has bad quality."},
    {10053, u"The value of the source item cannot be converted to the data type of the target item."},
    {10054, u"The value of the source item is out of the target item's range."},
    {10055, u"The source server is not connected."},
    {10056, u"The source server did not answer in time."},
    {10057, u"The target item is disconnected."},
    {10058, u"No write to the target item has been attempted yet."},
    {10059, u"The value cannot be converted to the data type of the target item."},
    {10060, u"The value is out of the target item's range."},
    // 0x00040780 to 0x00040782.
    {10061, u"The target item was written with the substitute value."},
    {10062, u"The target item was written with the override value."},
    {10063, u"The value written to the target item was clamped."},
    // 0xC0040400 to 0xC0040403, 0x00040404, 0xC0040405 to 0xC004040A, 0x0004040B.
    {10064, u"No deadband is set for the item."},
    {10065, u"The item does not support a deadband."},
    {10066, u"The server does not buffer the samples of items sampled faster than the group's update rate."},
    {10067, u"The continuation point is not valid."},
    {10068, u"Not every change was returned: the server's buffer was full and its oldest values were dropped."},
    {10069, u"No sampling rate is set for the item."},
    {10070, u"The server does not support writing the quality or the time stamp."},
    {10071, u"The type description of the item has changed."},
    {10072, u"A data filter item of that name already exists."},
    {10073, u"The data filter value does not follow the server's syntax."},
    {10074, u"The data filter could not be applied to the source data."},
    {10075, u"The value of the item is empty because the data filter excluded every field."},
    // The item properties 101, 5003 and 5005.
    {10250, u"Item Description"},
    {10251, u"DDE Topic"},
    {10252, u"Item Address"},
    // The "RunAs" value of the server's COM registration.
    {10500, u"Interactive User"},
};
const nx::resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace
