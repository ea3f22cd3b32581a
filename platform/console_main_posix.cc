/*
 * Copies the arguments after argv[0] into strings and runs ConsoleMain.
 */
#include <string>
#include <vector>

#include "platform/console_main.h"

int main(int argc, char** argv) {
  return zestawnica::ConsoleMain(std::vector<std::string>(argv + 1, argv + argc));
}
