#include <csignal>
#include <string>
#include <vector>

#include "platform/console_main.h"

int main(int argc, char** argv) {
  // A reader that closes the pipe early (`| head`) ends the program
  // quietly, by the signal, as it ends coreutils, also where the signal was
  // ignored by whoever started it.
  std::signal(SIGPIPE, SIG_DFL);
  // A file-size limit fails the write, which then names the reason, rather
  // than ending the program on the spot.
  std::signal(SIGXFSZ, SIG_IGN);
  return zestawnica::ConsoleMain(std::vector<std::string>(argv + 1, argv + argc));
}
