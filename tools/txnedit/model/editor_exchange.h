// What the driver and the editor share to hand a device profile over: the names of the seven
// events they both open (auto-reset, made unset; opening an existing one joins it) and the two
// swap files. Events and files carry the user and the server instance in their names, so that
// another user's or another server instance's process never meets them; the files lie in the
// user's runtime folder and are made for their owner only.
//
//   ARE_CLEAR_TO_UPDATE      editor asks whether it may hand a profile over
//   CLEAR_TO_UPDATE          driver: yes, no client holds the device
//   NOT_CLEAR_TO_UPDATE      driver: no, the device is in use
//   DB_UPDATE_READY          editor: both swap files hold the new data
//   GOT_DB_UPDATE            driver: it has read the device swap file
//   GUI_CLOSED               editor: its run is over
//   SHUTDOWN                 ends the editor link's waiting thread
//
// The editor is started as `txnedit <device swap path> <server instance>`.
#pragma once

#include <memory>
#include <string>

#include "platform/sync/named_objects.h"

namespace nx::txn {

inline constexpr const char16_t* kAreClearToUpdateEvent = u"__!ValdoraGeneralAscii_ARE_CLEAR_TO_UPDATE!__";
inline constexpr const char16_t* kClearToUpdateEvent = u"__!ValdoraGeneralAscii_CLEAR_TO_UPDATE!__";
inline constexpr const char16_t* kNotClearToUpdateEvent = u"__!ValdoraGeneralAscii_NOT_CLEAR_TO_UPDATE!__";
inline constexpr const char16_t* kUpdateReadyEvent = u"__!ValdoraGeneralAscii_DB_UPDATE_READY!__";
inline constexpr const char16_t* kGotUpdateEvent = u"__!ValdoraGeneralAscii_GOT_DB_UPDATE!__";
inline constexpr const char16_t* kEditorClosedEvent = u"__!ValdoraGeneralAscii_GUI_CLOSED!__";
inline constexpr const char16_t* kShutdownEvent = u"__!ValdoraGeneralAscii_SHUTDOWN!__";

// Opens (or makes) one of the events of the scope; null when the system refuses it (one of
// that name that is another user's, say).
std::unique_ptr<nx::sync::NamedEvent> OpenExchangeEvent(const nx::sync::NamedObjectScope& scope, const char16_t* name);

// The device swap file (the header and one device profile) and the global swap file (the
// global data) of the scope; empty when the names do not fit the system's limit.
std::u16string DeviceSwapPath(const nx::sync::NamedObjectScope& scope);
std::u16string GlobalSwapPath(const nx::sync::NamedObjectScope& scope);

}  // namespace nx::txn
