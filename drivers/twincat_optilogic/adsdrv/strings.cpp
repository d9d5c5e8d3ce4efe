// The driver's string table.
#include "drivers/twincat_optilogic/adsdrv/strings.h"

#include "platform/resources/string_table.h"

namespace {

namespace strings = nx::adsdrv::strings;

// The placeholders are a contract with the code that formats each text: their order and kind must
// match the arguments passed. RestartWatcher gives kWatcherFailed the file and then the device,
// and OnSymbolFileChanged passes one argument list to either of the two file change messages, so
// those two must keep the same placeholders. The summary lines used by AppendLine take a single %s
// and carry their own "\r\n"; the words put into them, such as Yes or Offline, have no line end. A
// %d where text is passed would print the pointer as a number.
constexpr nx::resources::StringEntry kStrings[] = {
    {strings::kDeviceIdHint,
     u"Type the target's AMS Net ID, six numbers of 0 to 255 joined by dots: 192.168.1.10.1.1."},
    {strings::kUnableToLoad, u"Unable to load '%s'."},
    {strings::kUnableToImport, u"Unable to import from '%s'."},
    {strings::kPortOpenFailed, u"Port open failed with Error Code '%d'."},
    {strings::kDriverName, u"Beckhoff TwinCAT"},
    {strings::kFileChangedReflected,
     u"File '%s' has been modified.  Device '%s' runtime will reflect the new changes. "},
    {strings::kWatcherFailed,
     u"Unable to synchronize with configuration file '%s' on device '%s' due to memory allocation error."},
    {strings::kFileChangedNotReflected,
     u"File '%s' has been modified.  Device '%s' runtime will NOT reflect the new changes. "},
    {strings::kAutoSyncDisclaimer,
     u"** DISCLAIMER**  Checking \"Auto-sync with symbol file\" will update the runtime information when the file is "
     u"modified\n\t\tand saved, regardless of whether the program is downloaded to the device.  Please consider "
     u"the\n\t\tconsequences to process or machine operation carefully before changing this setting.  \n\n\t\tDo "
     u"you wish to accept these changes? "},
    {strings::kCompatibilityMapFailed,
     u"Unable to perform Beckhoff compatibility on device '%s' due to memory allocation error."},
    {strings::kUnableToOpenFile, u"Unable to open file: '%s'"},
    {strings::kLineBreak, u"\r\n"},
    {strings::kMissingElement, u"Missing expected XML Element '%s'.  Request invalid."},
    {strings::kXmlParseError, u"XML parse error occurred.  Description = '%s'."},
    {strings::kSummaryPort, u"Port Number: %d\r\n"},
    {strings::kSummaryDefaultType, u"Default data type: %s\r\n"},
    {strings::kSummaryImportType, u"Import Type: %s\r\n"},
    {strings::kOffline, u"Offline"},
    {strings::kOnline, u"Online"},
    {strings::kSummaryFileName, u"Database file name: %s\r\n"},
    {strings::kSummaryAutoSync, u"Auto-sync with symbol file: %s\r\n"},
    {strings::kYes, u"Yes"},
    {strings::kNo, u"No"},
    {strings::kSummaryRespectOpc, u"Respect OPC Item Properties: %s\r\n"},
    {strings::kSummaryOnlyOpc, u"Only import variables marked for OPC: %s\r\n"},
    {strings::kSummaryFilterString, u"Beckhoff Compatible Filter String: %s\r\n"},
    {strings::kTpyFileFilter, u"Beckoff TwinCAT Import/Export Files (*.tpy)|*.tpy|(*.*)|*.*|"},
    {strings::kTpyBrowseTitle, u"Import Tags from .tpy file"},
    {strings::kMemoryAllocationError, u"Memory allocation error."},
    {strings::kReadError, u"Unable to read tag '%s' on device '%s'.  Error Code '%d'."},
    {strings::kReadSizeMismatch,
     u"Unable to read tag '%s' on device '%s'.  Tag data size '%d' byte(s), does not match actual size '%d' byte(s)."},
    {strings::kReadBoundsExceeded, u"Unable to read tag '%s' on device '%s'.  Address bounds exceeded."},
    {strings::kReadNoMemory, u"Unable to read tag '%s' on device '%s'.  Memory allocation error."},
    {strings::kReadTypeMismatch,
     u"Unable to read tag '%s' on device '%s'.  Actual data type is not compatible with tag of type '%s'."},
    {strings::kReadFiltered, u"Unable to read tag '%s' on device '%s'.  Tag does not meet filtering requirements."},
    {strings::kReadRuntimeFileInvalid, u"Unable to read tag '%s' on device '%s'.  Runtime file is not valid."},
    {strings::kReadNotInFile, u"Unable to read  tag '%s' on device '%s'.  Symbol not found in file."},
    {strings::kReadNotLoaded,
     u"Unable to read tag '%s' on device '%s'.  Beckhoff TwinCAT DLL(s) necessary for runtime are not loaded."},
    {strings::kWriteError, u"Unable to write to tag '%s' on device '%s'.  Error Code '%d'."},
    {strings::kWriteSizeMismatch,
     u"Unable to write to tag '%s' on device '%s'.  Tag data size '%d' byte(s), does not match actual size '%d' "
     u"byte(s)."},
    {strings::kWriteBoundsExceeded, u"Unable to write to tag '%s' on device '%s'.  Address bounds exceeded."},
    {strings::kWriteNoMemory, u"Unable to write to tag '%s' on device '%s'.  Memory allocation error."},
    {strings::kWriteTypeMismatch,
     u"Unable to write to tag '%s' on device '%s'.  Actual data type is not compatible with tag of type '%s'."},
    {strings::kWriteFiltered,
     u"Unable to write to tag '%s' on device '%s'.  Tag does not meet filtering requirements."},
    {strings::kWriteReadOnly, u"Unable to write to tag '%s' on device '%s'.  Tag access is read-only."},
    {strings::kWriteRuntimeFileInvalid, u"Unable to write to tag '%s' on device '%s'.  Runtime file is not valid."},
    {strings::kWriteNotInFile, u"Unable to write to tag '%s' on device '%s'.  Symbol not found in file."},
    {strings::kWriteNotLoaded,
     u"Unable to write to tag '%s' on device '%s'.  Beckhoff TwinCAT DLL(s) necessary for runtime are not loaded."},
    {strings::kWriteOutOfRange, u"Unable to write to tag '%s' on device '%s'.  The value is out of range."},
    {strings::kNoRuntimeInformation, u"Unable to gather runtime information for device '%s'.  Reason: %s"},
    {strings::kDeviceNotResponding, u"Device '%s' is not repsonding.  Error Code '%d'."},
    {strings::kGenerationTypeNotSupported,
     u"Unable to generate tag '%s' on device '%s'.  Data type '%s'  is not supported by the server."},
    {strings::kGenerationSyntaxError,
     u"Unable to generate tag '%s' on device '%s'. Tag address contains a syntax error."},
    {strings::kImportNotLoaded, u"Beckhoff TwinCAT DLL(s) necessary for import are not loaded."},
    {strings::kImportDeviceError, u"Device returned Error Code '%d'."},
    {strings::kImportNotResponding, u"Device is not responding."},
};

// A namespace-scope object, so the table is registered by its constructor when this translation
// unit is initialised, without a call from elsewhere. The array it is given has static storage and
// stays valid for as long as the program runs. Code that looks up these texts during its own
// static initialisation cannot count on the table being registered yet, because the order between
// translation units is not fixed.
const nx::resources::StringTableRegistrar kStringTable{kStrings};

}  // namespace
