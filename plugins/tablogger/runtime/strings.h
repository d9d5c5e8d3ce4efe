// The plug-in's string table, registered for the module that holds it.
#pragma once

namespace nx::tablogger {

// An address inside the module that holds the table, for looking its texts up.
const void* StringTableAnchor();

}  // namespace nx::tablogger
