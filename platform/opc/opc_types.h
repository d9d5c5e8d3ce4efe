// The data types of the OPC Data Access 1.0, 2.0 and 3.0 custom interfaces, as the OPC
// Foundation publishes them: handles, enumerations, the structures the interfaces pass, and
// the quality, access-right and property numbers.
#pragma once

#include "platform/com/variant.h"
#include "platform/win/time.h"
#include "platform/win/types.h"

using OPCHANDLE = DWORD;

// Numbering starts at 1, so a zeroed variable names neither source.
enum tagOPCDATASOURCE { OPC_DS_CACHE = 1, OPC_DS_DEVICE };
using OPCDATASOURCE = tagOPCDATASOURCE;

enum tagOPCBROWSETYPE { OPC_BRANCH = 1, OPC_LEAF, OPC_FLAT };
using OPCBROWSETYPE = tagOPCBROWSETYPE;

enum tagOPCNAMESPACETYPE { OPC_NS_HIERARCHIAL = 1, OPC_NS_FLAT };
using OPCNAMESPACETYPE = tagOPCNAMESPACETYPE;

enum tagOPCBROWSEDIRECTION { OPC_BROWSE_UP = 1, OPC_BROWSE_DOWN, OPC_BROWSE_TO };
using OPCBROWSEDIRECTION = tagOPCBROWSEDIRECTION;

enum tagOPCEUTYPE { OPC_NOENUM = 0, OPC_ANALOG, OPC_ENUMERATED };
using OPCEUTYPE = tagOPCEUTYPE;

enum tagOPCSERVERSTATE {
  OPC_STATUS_RUNNING = 1,
  OPC_STATUS_FAILED,
  OPC_STATUS_NOCONFIG,
  OPC_STATUS_SUSPENDED,
  OPC_STATUS_TEST,
  OPC_STATUS_COMM_FAULT
};
using OPCSERVERSTATE = tagOPCSERVERSTATE;

enum tagOPCENUMSCOPE {
  OPC_ENUM_PRIVATE_CONNECTIONS = 1,
  OPC_ENUM_PUBLIC_CONNECTIONS,
  OPC_ENUM_ALL_CONNECTIONS,
  OPC_ENUM_PRIVATE,
  OPC_ENUM_PUBLIC,
  OPC_ENUM_ALL
};
using OPCENUMSCOPE = tagOPCENUMSCOPE;

enum tagOPCBROWSEFILTER { OPC_BROWSE_FILTER_ALL = 1, OPC_BROWSE_FILTER_BRANCHES, OPC_BROWSE_FILTER_ITEMS };
using OPCBROWSEFILTER = tagOPCBROWSEFILTER;

// The OPC DA 1.0 stream headers (their byte images are in da10_stream.h).
struct OPCGROUPHEADER {
  // Counts the whole stream, this header included: three VT_I4 values with time-stamped headers
  // give 20 + 3 * 20 + 3 * 16 = 128.
  DWORD dwSize;
  DWORD dwItemCount;
  OPCHANDLE hClientGroup;
  DWORD dwTransactionID;
  HRESULT hrStatus;
};

struct OPCITEMHEADER1 {
  OPCHANDLE hClient;
  // Measured from the start of the stream, not from this header. With three time-stamped VT_I4
  // items the offsets are 80, 96 and 112.
  DWORD dwValueOffset;
  WORD wQuality;
  WORD wReserved;
  FILETIME ftTimeStampItem;
};

// Lacks the time stamp, so it takes 12 bytes in the stream where OPCITEMHEADER1 takes 20. A reader
// has to know which kind it faces before it can step to the next header.
struct OPCITEMHEADER2 {
  OPCHANDLE hClient;
  DWORD dwValueOffset;
  WORD wQuality;
  WORD wReserved;
};

struct OPCGROUPHEADERWRITE {
  DWORD dwItemCount;
  OPCHANDLE hClientGroup;
  DWORD dwTransactionID;
  HRESULT hrStatus;
};

struct OPCITEMHEADERWRITE {
  OPCHANDLE hClient;
  // An HRESULT in spite of its prefix: failure codes such as E_FAIL are negative, so test it with
  // FAILED and not as an unsigned number.
  HRESULT dwError;
};

struct OPCITEMSTATE {
  OPCHANDLE hClient;
  FILETIME ftTimeStamp;
  WORD wQuality;
  WORD wReserved;
  // May own a BSTR or an array. Freeing the memory of the structure does not release that, so
  // VariantClear has to come first.
  VARIANT vDataValue;
};

struct OPCSERVERSTATUS {
  FILETIME ftStartTime;
  FILETIME ftCurrentTime;
  FILETIME ftLastUpdateTime;
  OPCSERVERSTATE dwServerState;
  DWORD dwGroupCount;
  DWORD dwBandWidth;
  WORD wMajorVersion;
  WORD wMinorVersion;
  WORD wBuildNumber;
  WORD wReserved;
  LPWSTR szVendorInfo;
};

struct OPCITEMDEF {
  LPWSTR szAccessPath;
  LPWSTR szItemID;
  BOOL bActive;
  OPCHANDLE hClient;
  DWORD dwBlobSize;
  BYTE* pBlob;
  VARTYPE vtRequestedDataType;
  WORD wReserved;
};

struct OPCITEMATTRIBUTES {
  LPWSTR szAccessPath;
  LPWSTR szItemID;
  BOOL bActive;
  OPCHANDLE hClient;
  OPCHANDLE hServer;
  DWORD dwAccessRights;
  DWORD dwBlobSize;
  BYTE* pBlob;
  VARTYPE vtRequestedDataType;
  VARTYPE vtCanonicalDataType;
  OPCEUTYPE dwEUType;
  VARIANT vEUInfo;
};

struct OPCITEMRESULT {
  OPCHANDLE hServer;
  VARTYPE vtCanonicalDataType;
  WORD wReserved;
  DWORD dwAccessRights;
  DWORD dwBlobSize;
  BYTE* pBlob;
};

struct OPCITEMPROPERTY {
  VARTYPE vtDataType;
  WORD wReserved;
  DWORD dwPropertyID;
  LPWSTR szItemID;
  LPWSTR szDescription;
  VARIANT vValue;
  // The result for this one property; the field of the same name in OPCITEMPROPERTIES speaks for
  // the item as a whole.
  HRESULT hrErrorID;
  DWORD dwReserved;
};

struct OPCITEMPROPERTIES {
  HRESULT hrErrorID;
  DWORD dwNumProperties;
  OPCITEMPROPERTY* pItemProperties;
  DWORD dwReserved;
};

struct OPCBROWSEELEMENT {
  LPWSTR szName;
  LPWSTR szItemID;
  // A combination of the OPC_BROWSE_ flags. An item that also has children carries both, 1 | 2 =
  // 3, so test the bits one by one.
  DWORD dwFlagValue;
  DWORD dwReserved;
  OPCITEMPROPERTIES ItemProperties;
};

struct OPCITEMVQT {
  VARIANT vDataValue;
  // Needed because a wQuality of 0 is a real quality, OPC_QUALITY_BAD, and so cannot mean "none
  // given".
  BOOL bQualitySpecified;
  WORD wQuality;
  WORD wReserved;
  BOOL bTimeStampSpecified;
  DWORD dwReserved;
  FILETIME ftTimeStamp;
};

// Access rights of an item.
inline constexpr DWORD OPC_READABLE = 1;
inline constexpr DWORD OPC_WRITEABLE = 2;

// Flags of a browse element (OPC DA 3.0).
inline constexpr DWORD OPC_BROWSE_HASCHILDREN = 1;
inline constexpr DWORD OPC_BROWSE_ISITEM = 2;

// Quality: the quality bits (mask 0xC0), the substatus bits (mask 0xFC) and the limit bits.
inline constexpr WORD OPC_QUALITY_MASK = 0xC0;
// Covers the quality bits as well as the substatus. The value 0x56 gives 0x54
// (OPC_QUALITY_EGU_EXCEEDED) under this mask, 0x40 (uncertain) under OPC_QUALITY_MASK and 0x02
// (high) under OPC_LIMIT_MASK.
inline constexpr WORD OPC_STATUS_MASK = 0xFC;
inline constexpr WORD OPC_LIMIT_MASK = 0x03;
inline constexpr WORD OPC_QUALITY_BAD = 0x00;
inline constexpr WORD OPC_QUALITY_UNCERTAIN = 0x40;
inline constexpr WORD OPC_QUALITY_GOOD = 0xC0;
// From here to 0x20 the two quality bits are 00, so these are all kinds of bad; a nonzero quality
// is therefore not proof of a usable value.
inline constexpr WORD OPC_QUALITY_CONFIG_ERROR = 0x04;
inline constexpr WORD OPC_QUALITY_NOT_CONNECTED = 0x08;
inline constexpr WORD OPC_QUALITY_DEVICE_FAILURE = 0x0C;
inline constexpr WORD OPC_QUALITY_SENSOR_FAILURE = 0x10;
inline constexpr WORD OPC_QUALITY_LAST_KNOWN = 0x14;
inline constexpr WORD OPC_QUALITY_COMM_FAILURE = 0x18;
inline constexpr WORD OPC_QUALITY_OUT_OF_SERVICE = 0x1C;
inline constexpr WORD OPC_QUALITY_WAITING_FOR_INITIAL_DATA = 0x20;
inline constexpr WORD OPC_QUALITY_LAST_USABLE = 0x44;
inline constexpr WORD OPC_QUALITY_SENSOR_CAL = 0x50;
inline constexpr WORD OPC_QUALITY_EGU_EXCEEDED = 0x54;
inline constexpr WORD OPC_QUALITY_SUB_NORMAL = 0x58;
// Shares its substatus bits, 0x18, with OPC_QUALITY_COMM_FAILURE and OPC_QUALITY_SUB_NORMAL. The
// substatus has a meaning only together with the quality bits.
inline constexpr WORD OPC_QUALITY_LOCAL_OVERRIDE = 0xD8;
inline constexpr WORD OPC_LIMIT_OK = 0x00;
inline constexpr WORD OPC_LIMIT_LOW = 0x01;
inline constexpr WORD OPC_LIMIT_HIGH = 0x02;
// Both limit bits at once, so compare the masked value for equality: a test of the low bit alone
// would take a constant for a low limit.
inline constexpr WORD OPC_LIMIT_CONST = 0x03;

// The standard item properties.
inline constexpr DWORD OPC_PROPERTY_DATATYPE = 1;
inline constexpr DWORD OPC_PROPERTY_VALUE = 2;
inline constexpr DWORD OPC_PROPERTY_QUALITY = 3;
inline constexpr DWORD OPC_PROPERTY_TIMESTAMP = 4;
inline constexpr DWORD OPC_PROPERTY_ACCESS_RIGHTS = 5;
inline constexpr DWORD OPC_PROPERTY_SCAN_RATE = 6;
inline constexpr DWORD OPC_PROPERTY_EU_TYPE = 7;
inline constexpr DWORD OPC_PROPERTY_EU_INFO = 8;
// The numbers jump from 8 to 100, so they cannot serve as indexes into a dense table.
inline constexpr DWORD OPC_PROPERTY_EU_UNITS = 100;
inline constexpr DWORD OPC_PROPERTY_DESCRIPTION = 101;
inline constexpr DWORD OPC_PROPERTY_HIGH_EU = 102;
inline constexpr DWORD OPC_PROPERTY_LOW_EU = 103;
