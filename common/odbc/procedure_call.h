// Calls of a stored procedure: its parameters as the catalogue lists them, each with the
// storage a call binds, and one call that sends the inputs and fills the outputs.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/odbc/connection.h"
#include "common/odbc/statement.h"

namespace nx::odbc {

struct ProcedureParameter {
  enum Kind : int16_t { kUnknown = 0, kInput = 1, kInputOutput = 2, kResultColumn = 3, kOutput = 4, kReturnValue = 5 };
  static constexpr size_t kTextLength = 255;

  std::u16string name;
  int16_t kind = kUnknown;
  int16_t sqlType = 1;
  // The storage of the value; the one the SQL type binds holds it (BindingOf).
  std::array<char16_t, kTextLength + 1> text{};
  int32_t integer = 0;  // INTEGER, SMALLINT; BIT as 0 or 1
  float single = 0;     // REAL
  double real = 0;      // FLOAT, DOUBLE
  int8_t tiny = 0;      // TINYINT
  int64_t big = 0;      // BIGINT
  Timestamp stamp{1899, 12, 30, 0, 0, 0, 0};
};

// How a parameter of an SQL type is bound.
enum class Binding { kNone, kInteger, kReal, kSingle, kStamp, kBit, kTiny, kBig, kText };
Binding BindingOf(int16_t sqlType);

// Names for parameters that the data source reports without one (psqlODBC does so for a
// function's result and for arguments declared without a name): a tag addresses a
// parameter by its name, and an empty address is no address. A return value is
// "RETURN_VALUE", any other parameter "PARAMETER_n", n its place from 1 among the
// parameters that are not return values.
inline constexpr const char16_t* kUnnamedReturnValue = u"RETURN_VALUE";
inline constexpr const char16_t* kUnnamedParameterPrefix = u"PARAMETER_";

// The procedure's parameters in the catalogue's order, unnamed ones named as above; false,
// with the driver's message in `error`, when the catalogue cannot be read. The name may be
// qualified ("schema.name", "catalogue.schema.name"); only rows of the procedure of exactly
// that name (ignoring case) are taken, of the first schema that has one when none is named.
bool ReadProcedureParameters(Connection& connection, const std::u16string& procedure,
                             std::vector<ProcedureParameter>& parameters, std::u16string& error);

// The outcome of a call: the step that failed (kDone: none) with what it tells.
struct CallOutcome {
  enum Step {
    kDone,
    kNameNotUsable,         // the procedure's name cannot be written in SQL
    kNoStatement,           // no statement could be allocated
    kUnsupportedParameter,  // a parameter of kind 0, 3 or outside 1..5 (`sqlType` tells its type)
    kNotBindable,           // a parameter whose SQL type cannot be bound
    kBindFailed,            // binding `parameter` failed
    kExecuteFailed,
    kColumnBindFailed,  // binding `parameter` to a result column failed
    kFetchFailed,
  };
  Step step = kDone;
  std::u16string diagnostic;
  std::u16string parameter;
  int16_t sqlType = 0;
};

// "{[?=]call name [(?,...)]}" with every input, input/output and output parameter as a
// marker and a return value as "?="; a result row fills the return values. The name must
// be a plain name (letters, digits, '_', parts joined by '.').
CallOutcome CallProcedure(Connection& connection, const std::u16string& procedure,
                          std::vector<ProcedureParameter>& parameters);

}  // namespace nx::odbc
