// The value setters of the plug-in callbacks: each stores a value into one of the plug-in's
// own tags and hands it to the tag's clients (no quality, no time stamp). An empty value
// takes the setter's own type; a typed value converts into its type. A null tag, or a tag
// that is not the plug-in's, is ignored.
#pragma once

#include "platform/com/variant.h"
#include "platform/mfc/cstring_array.h"
#include "platform/win/time.h"
#include "platform/win/types.h"

class CTag;

namespace nx::plugins::tag_values {

void SetStringArray(CTag* tag, const CStringArray& texts);
// VT_EMPTY clears the value; anything else replaces it and sets the tag's data type.
void SetVariant(CTag* tag, const VARIANT* value);
void SetFileTime(CTag* tag, FILETIME time);
// Null stores the empty text.
void SetString(CTag* tag, const WCHAR* text);
void SetDouble(CTag* tag, double value);
void SetFloat(CTag* tag, float value);
void SetDWord(CTag* tag, DWORD value);
void SetLong(CTag* tag, LONG value);
void SetWord(CTag* tag, WORD value);
void SetShort(CTag* tag, SHORT value);
void SetByte(CTag* tag, BYTE value);
void SetChar(CTag* tag, signed char value);
void SetBool(CTag* tag, bool value);
// The plug-in's answer to a client write into one of its tags.
void WriteComplete(CTag* tag, int result, DWORD transaction);

}  // namespace nx::plugins::tag_values

namespace nx::plugins {

// The setters and WriteComplete of a callback table that carries them, wherever its
// interface places them.
template <typename Interface>
class PlugInTagSetters : public Interface {
 public:
  void SetStringArray(CTag* tag, const CStringArray& texts) override { tag_values::SetStringArray(tag, texts); }
  void SetVariant(CTag* tag, const VARIANT* value) override { tag_values::SetVariant(tag, value); }
  void SetFileTime(CTag* tag, FILETIME time) override { tag_values::SetFileTime(tag, time); }
  void SetString(CTag* tag, const WCHAR* text) override { tag_values::SetString(tag, text); }
  void SetDouble(CTag* tag, double value) override { tag_values::SetDouble(tag, value); }
  void SetFloat(CTag* tag, float value) override { tag_values::SetFloat(tag, value); }
  void SetDWord(CTag* tag, DWORD value) override { tag_values::SetDWord(tag, value); }
  void SetLong(CTag* tag, LONG value) override { tag_values::SetLong(tag, value); }
  void SetWord(CTag* tag, WORD value) override { tag_values::SetWord(tag, value); }
  void SetShort(CTag* tag, SHORT value) override { tag_values::SetShort(tag, value); }
  void SetByte(CTag* tag, BYTE value) override { tag_values::SetByte(tag, value); }
  void SetChar(CTag* tag, signed char value) override { tag_values::SetChar(tag, value); }
  void SetBool(CTag* tag, bool value) override { tag_values::SetBool(tag, value); }
  void WriteComplete(CTag* tag, int result, DWORD transaction) override {
    tag_values::WriteComplete(tag, result, transaction);
  }
};

}  // namespace nx::plugins
