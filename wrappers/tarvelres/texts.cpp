// The texts of the OPC test client.
#include "common/contract/tarvelres_ids.h"
#include "platform/resources/string_table.h"

namespace {

using namespace nx::tarvelres;

constexpr nx::resources::StringEntry kStrings[] = {
    {kTextTitle, u"OPC Test Client"},
    {kTextItemId, u"Item ID"},
    {kTextDataType, u"Data Type"},
    {kTextValue, u"Value"},
    {kTextTimestamp, u"Time Stamp"},
    {kTextQuality, u"Quality"},
    {kTextUpdateCount, u"Update Count"},
    {kTextProperty, u"Property"},
    {kTextPropertyValue, u"Value"},
    {kTextEvent, u"Event"},
    {kTextMenuFile, u"&File"},
    {kTextMenuNewServer, u"New Server &Connection..."},
    {kTextMenuOpenLayout, u"&Open Layout..."},
    {kTextMenuSaveLayout, u"&Save Layout..."},
    {kTextMenuExit, u"E&xit"},
    {kTextMenuEdit, u"&Edit"},
    {kTextMenuNewGroup, u"New &Group..."},
    {kTextMenuNewItem, u"New &Item..."},
    {kTextMenuRemove, u"&Remove"},
    {kTextMenuActivate, u"&Activate"},
    {kTextMenuDeactivate, u"&Deactivate"},
    {kTextMenuTools, u"&Tools"},
    {kTextMenuReadCache, u"Synchronous Read (&Cache)"},
    {kTextMenuReadDevice, u"Synchronous Read (&Device)"},
    {kTextMenuAsyncReadCache, u"Asynchronous Read (C&ache)"},
    {kTextMenuAsyncReadDevice, u"Asynchronous Read (D&evice)"},
    {kTextMenuWrite, u"&Write..."},
    {kTextMenuRefresh, u"Re&fresh"},
    {kTextMenuAutoBuild, u"Auto-&Build"},
    {kTextConnected, u"Connected to %s."},
    {kTextConnectFailed, u"The server %s cannot be connected: %s"},
    {kTextAutoBuilt, u"Auto-build of %s: %d groups, %d items (%d address hints left out)."},
    {kTextAutoBuildFailed, u"The auto-build of %s stopped at %s: %s"},
    {kTextItemRefused, u"The item %s was refused: %s"},
    {kTextGroupRefused, u"The group %s was refused: %s"},
    {kTextWriteRefused, u"The write to %s was refused: %s"},
    {kTextWrongType, u"\"%s\" is no value of the type %s."},
    {kTextReadFailed, u"The read of %s failed: %s"},
    {kTextCallFailed, u"The call on the group %s failed: %s"},
    {kTextServerShutdown, u"The server %s is shutting down (%s): its groups and items were let go."},
    {kTextLayoutUnreadable, u"The layout file %s cannot be read: %s"},
    {kTextLayoutUnwritable, u"The layout file %s cannot be written."},
    {kTextLayoutOpened, u"The layout %s was opened."},
    {kTextLayoutSaved, u"The layout was saved to %s."},
    {kTextNoGroup, u"Choose a group first."},
    {kTextNoItem, u"Choose an item first."},
    {kTextWritten, u"%s was written: %s"},
    {kTextNoServer, u"Choose a server connection first."},
    {kTextLayoutFilter, u"OPC test client layouts"},
};
const nx::resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace
