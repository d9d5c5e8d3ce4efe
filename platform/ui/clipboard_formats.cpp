/*
 * Gets a format's number by registering its name as an atom.
 */
#include "platform/ui/clipboard_formats.h"

#include "platform/sync/atom_table.h"

UINT RegisterClipboardFormatW(LPCWSTR name) { return nx::sync::RegisterAtomName(name); }
