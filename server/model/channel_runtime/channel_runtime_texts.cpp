/*
 * Hands the wording of the channel runtime's message IDs to the string table. The registrar is a
 * namespace-scope object, so it needs no explicit set-up call, only that this file is part of the
 * program. UseChannelRuntimeTexts gives other code a symbol to refer to for that purpose.
 */
#include "server/model/channel_runtime/channel_runtime_texts.h"

#include "platform/resources/string_table.h"

namespace nx::model {
namespace {

// Placeholders are filled by position, so each text must take the arguments listed beside its ID
// in the header: kMsgDeviceIdOutOfRange takes a string, then two integers.
constexpr resources::StringEntry kStrings[] = {
    {kEvtNoModemLine, u"Channel '%s' has no modem line on this computer: its modem is switched off."},
    {kEvtAddChannelFailed, u"The channel could not be added."},
    {kEvtTagGenerationFailed, u"Automatic tag generation failed for device '%s'."},
    {kEvtTagGenerationFailedWith, u"Automatic tag generation failed for device '%s': %s"},
    {kMsgDeviceIdOutOfRange, u"The device ID is not valid for model '%s': it must lie between %d and %d."},
    {kMsgDeviceIdInvalid, u"The device ID is not valid for model '%s'."},
    {kMsgTooManyChannels, u"Driver '%s' already serves the most channels it allows."},
    {kMsgModelAloneOnChannel, u"A device of model '%s' must be the only device on its channel."},
    {kMsgModelsCannotShare, u"A device of model '%s' cannot share its channel with a device of model '%s'."},
    {kEvtModemLineSwitched, u"Channel '%s' now uses the modem line '%s'."},
    {kEvtTagGenerationDone, u"Automatic tag generation finished for device '%s'."},
};
const resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace

// The cast has no effect at run time. A reference to this function makes a linker keep this object
// file, and the registrar with it, when it comes from a static library.
void UseChannelRuntimeTexts() { static_cast<void>(kStringTable); }

}  // namespace nx::model
