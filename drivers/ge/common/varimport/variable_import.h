// The import of a GE variable export (".SNF", ".CSV" or ".TXT") into a device's generated
// tags: each variable's name, type, address, dimensions, string length, alias and description
// checked against what the GE drivers support and turned into tags, array elements and
// structure members. One importer serves the Ethernet and the serial drivers; the serial
// drivers' differences are options. Everything a run keeps (its options, symbols, aliases,
// held variable and rename counter) belongs to that run.
#pragma once

#include <string>
#include <string_view>

#include "drivers/ge/common/varimport/variable_fields.h"
#include "drivers/kit/jobs/generation_job.h"
#include "drivers/kit/jobs/tag_builder.h"
#include "drivers/kit/jobs/tag_names.h"

namespace nx::ge::varimport {

struct ImportOptions {
  FileType fileType = FileType::Snf;
  bool descriptions = true;
  // The serial drivers: no program memory, no symbolic variables, no BOOL in word memory.
  bool serial = false;
};

enum class ImportResult : int {
  Imported = 1,     // also when no tag was made
  NotOpened = 3,    // "Import file not found."
  Invalid = 4,      // no header (or first) line: "Import file is invalid or corrupt."
  Failed = 5,       // "Unknown error occured."
  OutOfMemory = 6,  // "Low memory resources."
};

// Imports the export's bytes (8-bit text) into `tags`.
ImportResult ImportVariables(std::string_view contents, const ImportOptions& options, kit::TagBuilder& tags,
                             const kit::ImportLog& log);
ImportResult ImportVariableFile(const std::u16string& path, const ImportOptions& options, kit::TagBuilder& tags,
                                const kit::ImportLog& log);

// The message a failed run leaves in the container.
const char16_t* ResultMessage(ImportResult result);

// The import as a tag-generation job's work: on any result but Imported the tags made so far
// are dropped and the container carries the result's message.
kit::GenerationWork VariableImportWork(std::u16string path, ImportOptions options, kit::ImportLog log);

}  // namespace nx::ge::varimport
