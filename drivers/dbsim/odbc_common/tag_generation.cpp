/*
 * Builds the tags of a device from what its data source reports: table columns, the cells of a
 * query's result or a procedure's parameters. Each Generate function passes its work to Guarded,
 * which wraps the caller's container in a GeneratedTags and turns the outcome into a bool. The
 * work opens a connection of its own, walks the columns or parameters and calls Add, which
 * shortens names and keeps them distinct. Returning early adds nothing more, so a failed
 * connection and an empty result look alike to the caller.
 */
#include "drivers/dbsim/odbc_common/tag_generation.h"

#include <cwctype>
#include <new>
#include <optional>
#include <set>

#include "common/odbc/connection.h"
#include "common/odbc/procedure_call.h"
#include "common/odbc/recordset.h"
#include "common/odbc/select_text.h"
#include "drivers/dbsim/odbc_common/data_sources.h"
#include "drivers/dbsim/odbc_common/sql_names.h"
#include "platform/text/compare.h"

namespace nx::odbc_common {
namespace {

// Pads with zeros on the left up to the width: 7 with width 3 gives "007". A longer number is not
// cut.
std::u16string Decimal(long long value, size_t width = 0) {
  const std::string digits = std::to_string(value);
  std::u16string text(digits.begin(), digits.end());
  if (text.size() < width) text.insert(0, width - text.size(), u'0');
  return text;
}

template <typename Generate>
bool Guarded(CTagDatabaseContainer& container, Generate generate) {
  try {
    GeneratedTags tags(container);
    generate(tags);
  } catch (const std::bad_alloc&) {
    // Tags added before memory ran out stay in the container although the result is false.
    return false;
  }
  // Counts the whole container, so the answer speaks for this run only when the container was
  // empty at its start.
  return container.GetCount() > 0;
}

}  // namespace

GeneratedTags::GeneratedTags(CTagDatabaseContainer& container) : m_container(container) {}

void GeneratedTags::Add(const std::u16string& groupName, const std::u16string& name, const std::u16string& address,
                        DATATYPE type, bool writable) {
  // Cut before the name is made unique, so that uniqueness is checked within the group path that
  // is really stored.
  const std::u16string group = groupName.substr(0, kMaxGeneratedNameLength);
  GeneratedTagEntry entry;
  entry.groupPath = group.c_str();
  entry.name = UniqueName(group, name).c_str();
  entry.address = address.c_str();
  entry.dataType = type;
  entry.scanRate = kGeneratedScanRateMs;
  entry.access = writable ? 1 : 0;
  entry.scaledDataType = DATATYPE_DOUBLE;
  m_container.AddTag(entry);
}

int GeneratedTags::Count() const { return m_container.GetCount(); }

std::u16string GeneratedTags::UniqueName(const std::u16string& group, const std::u16string& name) {
  std::u16string unique = name.substr(0, kMaxGeneratedNameLength);
  // The insertion both tests a name and reserves it. A second "Tank" in a group becomes "Tank_2",
  // a third "Tank_3".
  for (int suffix = 2; !m_taken.insert(Key(group, unique)).second; ++suffix) {
    const std::string digits = "_" + std::to_string(suffix);
    // Built from the given name each time, not from the last attempt, and shortened to make room:
    // at full length, "_12" replaces the last three characters.
    unique = name.substr(0, kMaxGeneratedNameLength - digits.size()) + std::u16string(digits.begin(), digits.end());
  }
  return unique;
}

// Lower case makes "Temp" and "TEMP" collide, and the separator keeps group "a" with name "bc"
// apart from group "ab" with name "c".
std::u16string GeneratedTags::Key(const std::u16string& group, const std::u16string& name) {
  std::u16string key = group + u'\\' + name;
  nx::text::MakeLower(key);
  return key;
}

bool OpenTable(nx::odbc::Connection& connection, nx::odbc::Recordset& rows, const GenerationSource& source,
               const std::u16string& table) {
  // The connection has to be open before the name is written, because the identifier quote comes
  // from the data source.
  if (!OpenConnection(connection, source.login)) return false;
  const auto name = TableNameInSql(table, source.mySql, connection.IdentifierQuote());
  // A name that cannot be written in SQL fails here, before any statement is sent.
  return name && rows.Open(u"SELECT * FROM " + *name);
}

// Replaces character by character, so different names can become equal: "a b" and "a-b" both give
// "a_b". UniqueName tells them apart later.
std::u16string SanitizedName(const std::u16string& name) {
  std::u16string text = name;
  for (char16_t& c : text) {
    if (!std::iswalpha(static_cast<wint_t>(c)) && !std::iswdigit(static_cast<wint_t>(c))) c = u'_';
  }
  return text;
}

DATATYPE DataTypeOfSqlType(int sqlType) {
  switch (sqlType) {
    case -7:
      return DATATYPE_BOOLEAN;
    case -6:
      return DATATYPE_BYTE;
    case 4:
    case 5:
      return DATATYPE_LONG;
    case 7:
      return DATATYPE_FLOAT;
    case 6:
    case 8:
      return DATATYPE_DOUBLE;
    case 9:
    case 10:
    case 11:
    case 91:  // the date, time and timestamp codes of ODBC 3 drivers
    case 92:
    case 93:
      return DATATYPE_DATE;
    case -4:
    case -3:
    case -2:
      return DATATYPE_DEFAULT;
    default:
      // The remaining codes from -10 to 12 become strings, as 12 and -9 do; one outside, such as
      // 13, gets the default type.
      return sqlType >= -10 && sqlType <= 12 ? DATATYPE_STRING : DATATYPE_DEFAULT;
  }
}

// True for exactly the codes to which DataTypeOfSqlType gives a type other than the default, so
// the two have to change together.
bool IsSupportedColumnType(int sqlType) {
  if (sqlType >= 91 && sqlType <= 93) return true;
  return sqlType >= -10 && sqlType <= 12 && sqlType != -4 && sqlType != -3 && sqlType != -2;
}

bool GenerateFixedTable(const GenerationSource& source, const std::u16string& table, int maxRecords,
                        const std::vector<CString>& columns, CTagDatabaseContainer& container) {
  return Guarded(container, [&](GeneratedTags& tags) {
    nx::odbc::Connection connection;
    nx::odbc::Recordset rows(connection);
    if (!OpenTable(connection, rows, source, table)) return;
    // Only names are padded, which makes them sort by record. With 100 records, record 7 of column
    // Qty in table Orders is named "Orders__007__Qty" and has the address "Orders [7].Qty".
    const size_t width = Decimal(maxRecords).size();
    for (const CString& listed : columns) {
      const std::u16string column(listed, static_cast<size_t>(listed.GetLength()));
      const int index = rows.FindColumn(column);
      // A listed column that the table does not have is passed over; the others are still
      // generated.
      if (index < 0) continue;
      const DATATYPE type = DataTypeOfSqlType(rows.Columns()[static_cast<size_t>(index)].description.sqlType);
      // Runs to the requested maximum whatever number of records the table holds, so tags can
      // exist for records still to come.
      for (int record = 1; record <= maxRecords; ++record) {
        tags.Add(SanitizedName(column), SanitizedName(table + u" [" + Decimal(record, width) + u"]." + column),
                 table + u" [" + Decimal(record) + u"]." + column, type, source.writeAccess);
      }
    }
  });
}

bool GenerateDynamicTable(const GenerationSource& source, const std::u16string& table,
                          CTagDatabaseContainer& container) {
  return Guarded(container, [&](GeneratedTags& tags) {
    nx::odbc::Connection connection;
    nx::odbc::Recordset rows(connection);
    if (!OpenTable(connection, rows, source, table)) return;
    for (const nx::odbc::RecordsetColumn& column : rows.Columns()) {
      if (!IsSupportedColumnType(column.description.sqlType)) continue;
      const std::u16string address = table + u"." + column.description.name;
      tags.Add(u"", SanitizedName(address), address, DataTypeOfSqlType(column.description.sqlType), source.writeAccess);
    }
    // The tags that move or describe the current record are of use only beside column tags;
    // without any, nothing is generated and the result is false.
    if (tags.Count() == 0) return;
    const struct {
      const char16_t* name;
      DATATYPE type;
      bool writable;
    } internals[] = {{u"CurrentRecord", DATATYPE_LONG, false},
                     {u"RecordCount", DATATYPE_LONG, false},
                     {u"MoveFirst", DATATYPE_BOOLEAN, true},
                     {u"MoveLast", DATATYPE_BOOLEAN, true},
                     {u"MoveNext", DATATYPE_BOOLEAN, true},
                     {u"MovePrev", DATATYPE_BOOLEAN, true},
                     {u"Move", DATATYPE_LONG, true}};
    for (const auto& internal : internals) {
      tags.Add(u"", internal.name, u"<INTERNALTAG VAR=" + std::u16string(internal.name) + u" />", internal.type,
               internal.writable);
    }
  });
}

bool GenerateQuery(const GenerationSource& source, const std::u16string& query, CTagDatabaseContainer& container) {
  return Guarded(container, [&](GeneratedTags& tags) {
    // Checked before connecting: text that is not a single SELECT never reaches the data source.
    if (!nx::odbc::IsSingleSelect(query)) return;
    nx::odbc::Connection connection;
    if (!OpenConnection(connection, source.login)) return;
    nx::odbc::Recordset rows(connection);
    // Tags are made per row found now, so a query without rows yields none.
    if (!rows.Open(query) || rows.RowCount() == 0) return;
    // With 12 rows the width is 2: row 3 of column Level is named "Level__03_" and has the address
    // "Level [3]".
    const size_t width = Decimal(static_cast<long long>(rows.RowCount())).size();
    for (const nx::odbc::RecordsetColumn& column : rows.Columns()) {
      const std::u16string& name = column.description.name;
      for (size_t row = 1; row <= rows.RowCount(); ++row) {
        const auto number = static_cast<long long>(row);
        tags.Add(SanitizedName(name), SanitizedName(name + u" [" + Decimal(number, width) + u"]"),
                 name + u" [" + Decimal(number) + u"]", DataTypeOfSqlType(column.description.sqlType),
                 source.writeAccess);
      }
    }
  });
}

bool GenerateStoredProcedure(const GenerationSource& source, const std::u16string& procedure,
                             CTagDatabaseContainer& container) {
  return Guarded(container, [&](GeneratedTags& tags) {
    nx::odbc::Connection connection;
    if (!OpenConnection(connection, source.login)) return;
    std::vector<nx::odbc::ProcedureParameter> parameters;
    std::u16string error;
    if (!nx::odbc::ReadProcedureParameters(connection, procedure, parameters, error)) return;
    for (const nx::odbc::ProcedureParameter& parameter : parameters) {
      const char16_t* prefix = nullptr;
      bool writable = true;
      switch (parameter.kind) {
        case nx::odbc::ProcedureParameter::kInput:
          prefix = u"input_";
          break;
        case nx::odbc::ProcedureParameter::kInputOutput:
          prefix = u"input_output_";
          break;
        case nx::odbc::ProcedureParameter::kOutput:
        case nx::odbc::ProcedureParameter::kReturnValue:
          prefix = u"output_";
          writable = false;
          break;
        default:
          // Goes on with the next parameter: other kinds get no tag.
          continue;
      }
      // The address keeps the parameter's own name, by which the device access finds it; only the
      // tag name is changed. An input "@Qty" becomes "input__Qty".
      tags.Add(u"", prefix + SanitizedName(parameter.name), parameter.name, DataTypeOfSqlType(parameter.sqlType),
               writable);
    }
    // Added last, and only beside a parameter tag.
    if (tags.Count() > 0) tags.Add(u"", u"Execute", u"<INTERNALTAG VAR=Execute />", DATATYPE_BOOLEAN, true);
  });
}

}  // namespace nx::odbc_common
