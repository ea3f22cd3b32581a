// Cutting a line into fields at a delimiter, with an optional maximum
// number of fields, the last field then taking the rest of the line.
#ifndef ZESTAWNICA_TEXT_SPLIT_FIELDS_H_
#define ZESTAWNICA_TEXT_SPLIT_FIELDS_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zestawnica {

// Cuts text at every occurrence of delimiter (matched byte for byte; the
// scan resumes behind the whole delimiter) into views stored in *fields,
// its earlier content replaced, so that a caller splitting many lines
// reuses one vector. maximum 0 means no limit; a positive maximum N gives
// at most N fields, the N-th holding the rest of the text, delimiters
// included; a negative maximum gives one empty field. An empty text gives
// one empty field, an empty delimiter the whole text as one field. A
// delimiter at the start or the end gives an empty first or last field. A
// NUL byte is a byte like any other. Never fails; at least one field.
void SplitFields(std::string_view delimiter, std::string_view text,
                 int32_t maximum, std::vector<std::string_view>* fields);

// As SplitFields with a delimiter of one byte and a maximum of at least 1:
// the fields are stored in fields[0] to fields[n - 1], which has room for
// maximum of them; returns n.
size_t SplitFieldsInto(char delimiter, std::string_view text, int32_t maximum,
                       std::string_view* fields);

}  // namespace zestawnica

#endif  // ZESTAWNICA_TEXT_SPLIT_FIELDS_H_
