// What both programs say of themselves when asked for their version.
#ifndef ZESTAWNICA_APP_VERSION_H_
#define ZESTAWNICA_APP_VERSION_H_

#include <string>

namespace zestawnica {

// The version text of program in GNU's form, in Polish: the program, the
// package and its version; the copyright; the licence, the GNU GPL version
// 3 or later; no warranty. Each line ends with "\n".
std::string VersionText(const std::string& program);

}  // namespace zestawnica

#endif  // ZESTAWNICA_APP_VERSION_H_
