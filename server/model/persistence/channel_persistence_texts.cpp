/*
 * Registers the message texts of the persistence events with the string table when static objects
 * are initialised. Each text's places follow the argument order noted beside its ID.
 */
#include "server/model/persistence/channel_persistence_texts.h"

#include "platform/resources/string_table.h"

namespace nx::model {
namespace {

// Every place is %s, so numbers must be passed as texts: the device maximum is formatted by its
// caller first.
constexpr resources::StringEntry kStrings[] = {
    {kEvtDriverNotInstalled, u"Driver '%s' is not installed: its channel was not loaded."},
    {kEvtLegacyChannelDamaged, u"Channel '%s' of the legacy project is damaged and was not loaded."},
    {kEvtLegacyDeviceDamaged, u"Device '%s' of the legacy project is damaged and was not loaded."},
    {kEvtAdapterNotFound, u"Network adapter '%s' of channel '%s' is not present: the default adapter is used."},
    {kEvtDeviceIdRejected, u"Device ID '%s' of device '%s' on channel '%s' in '%s' is not valid for its model."},
    {kEvtEncapsulationIpInvalid,
     u"Encapsulation address '%s' of device '%s' on channel '%s' in '%s' is not an IP address."},
    {kEvtTooManyDevicesInFile, u"A channel of this model holds at most %s devices: channel '%s' in '%s' has more."},
    {kEvtModemChannelNotInXml, u"Channel '%s' uses a modem and cannot be saved as XML."},
    {kEvtCustomPropsNotInXml, u"The settings of driver '%s' cannot be saved as XML."},
};
const resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace

// Calling this from another file makes a linker that picks objects from a static library take this
// one, and the registrar with it.
void UsePersistenceTexts() { static_cast<void>(kStringTable); }

}  // namespace nx::model
