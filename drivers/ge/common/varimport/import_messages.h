// The event-log texts of the GE variable import (printf-style, "%s" takes wide text).
#pragma once

namespace nx::ge::varimport::messages {

inline constexpr char16_t kLowMemory[] = u"Low memory resources.";
inline constexpr char16_t kInvalidFile[] = u"Import file is invalid or corrupt.";
inline constexpr char16_t kUnknownError[] = u"Unknown error occured.";
inline constexpr char16_t kBuilding[] = u"Database Status: Building Project...Please Wait.";
inline constexpr char16_t kNotFound[] = u"Import file not found.";
inline constexpr char16_t kImporting[] = u"Database Status: Importing Tags";
inline constexpr char16_t kDefaultType[] =
    u"Database Error: Invalid datatype '%s' for tag '%s'. Setting to default type.";
inline constexpr char16_t kTypeNotSupported[] =
    u"Database Error: Datatype '%s' for tag '%s' is currently not supported.  Tag not created.";
inline constexpr char16_t kTxtArray[] =
    u"Database Error: Logic Developer Variable Arrays are currently not supported. Array Tag(s) '%s' not created.";
inline constexpr char16_t kNoAddress[] =
    u"Database Error: No Reference Address found for tag '%s' in import file.  Tag not created.";
inline constexpr char16_t kDataSource[] =
    u"Database Error: Only variables with Data Source '%s' are imported.  Data Source '%s' is not supported.  Tag "
    u"'%s' not created.";
inline constexpr char16_t kBoolArray[] =
    u"Database Error: BOOL arrays are currently not supported. Tag '%s' not created.";
inline constexpr char16_t kStringArray[] =
    u"Database Error: STRING arrays are currently not supported. Tag '%s' not created.";
inline constexpr char16_t kLrealArray[] =
    u"Database Error: LREAL arrays are currently not supported. Tag '%s' not created.";
inline constexpr char16_t kByteInWords[] =
    u"Database Error: BYTE not supported for word based memory types. Tag '%s' not created.";
inline constexpr char16_t kByteAlignment[] =
    u"Database Error: BYTE must be aligned on 8 bit boundaries. Tag '%s' not created.";
inline constexpr char16_t kStringLength[] =
    u"Database Error: STRING length must be between 1- 255. Tag '%s' not created.";
inline constexpr char16_t kStringNotRegister[] =
    u"Database Error: STRING only supported for register space. Tag '%s' not created.";
inline constexpr char16_t kMemoryType[] =
    u"Database Error: Memory type '%s' for tag '%s' is not supported.  Tag not created.";
inline constexpr char16_t kDintDiscrete[] =
    u"Database Error: DINT not supported for discrete memory types. Tag '%s' not created.";
inline constexpr char16_t kDwordDiscrete[] =
    u"Database Error: DWORD not supported for discrete memory types. Tag '%s' not created.";
inline constexpr char16_t kRealDiscrete[] =
    u"Database Error: REAL not supported for discrete memory types. Tag '%s' not created.";
inline constexpr char16_t kBoolInWords[] =
    u"Database Error: BOOL not supported for word based memory types. Tag '%s' not created.";
inline constexpr char16_t kCannotOpen[] = u"The import file '%s' cannot be opened.";

}  // namespace nx::ge::varimport::messages
