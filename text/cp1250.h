// Code page 1250, the code page of the input files and the report. The core
// keeps texts as its bytes; these conversions serve display, and the case
// folding serves sheet names.
#ifndef ZESTAWNICA_TEXT_CP1250_H_
#define ZESTAWNICA_TEXT_CP1250_H_

#include <optional>
#include <string>
#include <string_view>

namespace zestawnica {

// Converts code page 1250 bytes to UTF-8, as the Unicode mapping of Windows
// has it; the bytes it leaves undefined become the C1 controls of the same
// value.
std::string Cp1250ToUtf8(std::string_view bytes);

// Converts UTF-8 to code page 1250 bytes; nullopt when the text is not valid
// UTF-8 or holds a character that the code page lacks.
std::optional<std::string> Utf8ToCp1250(std::string_view utf8);

// utf8 (valid UTF-8) with the letter case of each character of code page
// 1250 folded by Unicode's full case folding (ß becomes ss);
// other characters are kept.
std::string FoldCase(std::string_view utf8);

}  // namespace zestawnica

#endif  // ZESTAWNICA_TEXT_CP1250_H_
