#include <fcntl.h>
#include <io.h>

#include <string>
#include <vector>

#include "platform/console_main.h"
#include "platform/windows_support.h"

// The arguments come in UTF-16, whatever the code page: no name is lost.
extern "C" int wmain(int argc, wchar_t** argv) {
  // Bytes unchanged: the C library's text mode would write LF as CR LF,
  // drop CR and end its reading at byte 0x1A.
  for (const int fd : {0, 1, 2}) ::_setmode(fd, _O_BINARY);
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(zestawnica::Utf8(argv[i]));
  return zestawnica::ConsoleMain(std::move(args));
}
