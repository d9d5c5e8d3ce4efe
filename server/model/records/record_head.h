// Writing a record's binary head in the current format of its class. A record read from an
// older format keeps that format's version in its head (CTableObj has no way to change it),
// but is saved with the fields of the current format: its head must then say so.
#pragma once

class CFile;
class CTableObj;

namespace nx::model {

// Writes the head as CTableObj::Save does, with `version` as the record's format version.
void SaveRecordHead(CTableObj& record, CFile* file, bool settingsOnly, unsigned short version);

}  // namespace nx::model
