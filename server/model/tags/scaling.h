// The scaling of a tag: turns the raw value read from the device into the engineering
// value that clients see (linear or square root, from a raw range onto a scaled range,
// with optional clamps and negation, into a data type of its own), and a client's value
// back into a raw value for the device.
//
// An empty range never divides by zero: with RawHigh equal to RawLow every raw value
// reads as ScaledLow, and with ScaledHigh equal to ScaledLow every written value becomes
// RawLow. Validate refuses such scalings; these rules keep scalings that were loaded
// without validation harmless at run time.
#pragma once

#include "common/values/datatype.h"
#include "platform/mfc/cstring.h"
#include "platform/win/types.h"
#include "server/model/tags/value.h"

class CFile;
class CXmlFile;

class CScaling {
 public:
  enum ScalingType : LONG { kNone = 0, kLinear = 1, kSquareRoot = 2 };

  // Why Validate refused a scaling.
  enum ValidationCode : int {
    kValid = 0,
    kRawTypeNotScalable = 1,
    kBadScaledType = 2,
    kBadRawRange = 3,
    kBadScaledRange = 4,
  };

  CScaling() = default;

  // All ten fields equal: doubles exactly, Units case-sensitively.
  bool operator==(const CScaling& other) const;

  // Whether the scaling fits a tag of raw type `rawType`; the reason through `code` when
  // given. A scaling of type none is always valid.
  bool Validate(DATATYPE rawType, int* code = nullptr) const;

  // Raw to scaled, in place: the value takes ScaledDataType (arrays element by element).
  // Type none changes nothing.
  void RawToScaled(CValue& value) const;
  // Scaled to raw, in place: the value takes `rawType` (an array type as its scalar).
  // False, the value unchanged, for type none.
  bool ScaledToRaw(CValue& value, DATATYPE rawType) const;

  // Binary record: version 2. A record of version 0 leaves Units and NegateValue as they
  // are, one of version 1 NegateValue. A short file raises the int -1.
  bool Load(CFile* file);
  bool Save(CFile* file) const;
  // The children of the scaling element. Load fails on a Type text that names no type;
  // missing elements take the defaults.
  bool Load(CXmlFile* xml, void* element, const WCHAR* prefix);
  bool Save(CXmlFile* xml, void* element, const WCHAR* prefix) const;

  // The text of a scaling type (empty for an unknown type).
  static CString GetScalingTypeName(LONG type);
  // 1 or 2 for their texts (without regard to case); 0 for anything else.
  static LONG GetScalingTypeFromName(const WCHAR* name);

  LONG Type = kNone;
  DATATYPE ScaledDataType = DATATYPE_DOUBLE;
  double RawLow = 0.0;
  double RawHigh = 1000.0;
  double ScaledLow = 0.0;
  double ScaledHigh = 1000.0;
  bool ClampLow = false;
  bool ClampHigh = false;
  bool NegateValue = false;
  CString Units;
};
