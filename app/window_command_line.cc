#include "app/window_command_line.h"

#include "app/version.h"

namespace zestawnica {

const char* const kWindowHelp =
    "Użycie: zestawnica [PLIK_DZIAŁEK [PLIK_PUNKTÓW]]\n"
    "\n"
    "Otwiera okno, które wczytuje plik działek i plik punktów (\"Czytaj\"),\n"
    "liczy, ile rekordów punktów każdego obrębu ma każdy kod zaznaczonych\n"
    "atrybutów, i zapisuje zestawienie do pliku wkz_zestawnica.txt\n"
    "(\"Statystyka\").\n"
    "\n"
    "Podane pliki wypełniają pola okna: pierwszy pole działek, drugi pole\n"
    "punktów; plik o rozszerzeniu .edz trafia zawsze do pola działek, a plik\n"
    ".acs do pola punktów, także podany sam. Bez plików zainstalowany\n"
    "program zaczyna od plików ostatnio wczytanych.\n"
    "\n"
    "Opcje:\n"
    "  -h, --help     wypisuje ten opis\n"
    "  -V, --version  wypisuje wersję programu\n"
    "\n"
    "Kod wyjścia: 0 po zamknięciu okna lub po zapisaniu wyniku, 2 przy\n"
    "błędnym wywołaniu.\n";

QString WindowVersion() { return QString::fromStdString(VersionText("zestawnica")); }

WindowCommandLine ParseWindowCommandLine(const QStringList& args) {
  WindowCommandLine asked;
  bool options_ended = false;
  for (const QString& word : args) {
    if (!options_ended && (word == "--help" || word == "-h")) return {WindowCommandLine::Action::kHelp, {}, {}};
    if (!options_ended && (word == "--version" || word == "-V")) {
      return {WindowCommandLine::Action::kVersion, {}, {}};
    }
    if (!options_ended && word == "--") {
      options_ended = true;
    } else if (!options_ended && word.startsWith('-') && asked.error.isEmpty()) {
      asked.error = "nieznana opcja " + word + ".";
    } else if (asked.files.size() == 2 && asked.error.isEmpty()) {
      asked.error = "nieoczekiwany argument: " + word + " (można podać dwa pliki: działek i punktów).";
    } else if (asked.files.size() < 2) {
      asked.files << word;
    }
  }
  if (!asked.error.isEmpty()) asked.action = WindowCommandLine::Action::kUsageError;
  return asked;
}

}  // namespace zestawnica
