// The texts of the client's application object, main window and small dialogs.
#include "platform/resources/string_table.h"

namespace {

// Each text is found by its number, so a number has to stay with its meaning when a text is
// reworded; none appears twice. Equal texts may stand under different numbers, as 20001 and 20003
// do, and can then be changed separately. The questions about a changed server object come in
// pairs, one for deleting and one for applying: 10004 and 10008, 10015 and 10016. Text 20009
// carries a %s placeholder that has to survive any rewording.
constexpr nx::resources::StringEntry kStrings[] = {
    {5004, u"(unnamed network)"},
    {5005, u"Local Computer"},
    {5006, u"Entire Network"},
    {5007, u"About"},
    {5008, u"The technical support information file \"technicalsupport.rtf\" was not found in the program folder."},
    {5009, u"Source Servers"},
    {5010, u"DX Connections"},
    {5011, u"Property"},
    {5012, u"Value"},
    {5018, u"Status"},
    {5032, u"Source Browser"},
    {5033, u"Target Browser"},
    {5034, u"OPC DX Servers"},
    {5039, u"Custom Remote Machines"},
    {5040, u"Configuration View"},
    {5041, u"Monitor View"},
    {5042, u"OPC DX Servers (monitoring)"},
    {10004, u"The source server was changed on the server since it was read. Delete it anyway?"},
    {10008, u"The source server was changed on the server since it was read. Apply your changes anyway?"},
    {10015, u"The DX connection was changed on the server since it was read. Delete it anyway?"},
    {10016, u"The DX connection was changed on the server since it was read. Apply your changes anyway?"},
    {10022, u"The substitute value cannot be read as a value of the chosen type."},
    {10023, u"The override value cannot be read as a value of the chosen type."},
    {10027, u"The server of the dragged item is not a source server of the target server. Add it as a source server?"},
    {10028, u"The server has no source server yet. Add one?"},
    {12000, u"Reset Configuration"},
    {12001, u"Remove every source server and DX connection of the server?"},
    {12002, u"Add DX Connection"},
    {12003, u"Add a DX connection to the server?"},
    {20000, u"Valdora"},
    {20001, u"Data Exchange Client"},
    {20003, u"Data Exchange Client"},
    {20004, u"Configures and monitors OPC DX servers."},
    {20005, u"Copyright (C) Valdora"},
    {20007, u"dxclient-5E2C9A41-7B3D-4F60-8A1E-C4D29B7F0E13"},
    {20008, u"DxClientMainWnd"},
    {20009, u"The data exchange client is shown at %s"},
};
// The registrar receives the table while static objects are constructed. The table is constexpr
// and so is ready before that, and as both names are local to this file, this object is its only
// way out.
const nx::resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace
