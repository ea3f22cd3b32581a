/*
 * Builds the version text by joining the caller's program name to one literal, into which the
 * macro ZESTAWNICA_VERSION is spliced at compile time.
 */
#include "app/version.h"

namespace zestawnica {

std::string VersionText(const std::string& program) {
  return program + " (zestawnica) " ZESTAWNICA_VERSION "\n"
         "Copyright (C) 2026 Zestawnica\n"
         "Licencja GPLv3+: GNU GPL w wersji 3 lub późniejszej <https://gnu.org/licenses/gpl.html>.\n"
         "To jest wolne oprogramowanie: można je zmieniać i rozpowszechniać.\n"
         "Nie ma ŻADNEJ GWARANCJI w granicach dopuszczonych przez prawo.\n";
}

}  // namespace zestawnica
