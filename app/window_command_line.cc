#include "app/window_command_line.h"

#include <algorithm>
#include <iterator>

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
    ".acs do pola punktów, także podany sam; pliki, na które nie ma już\n"
    "pola, program pomija. Bez plików zainstalowany\n"
    "program zaczyna od plików ostatnio wczytanych.\n"
    "\n"
    "Opcje:\n"
    "  -h, --help     wypisuje ten opis\n"
    "  -V, --version  wypisuje wersję programu\n"
    "\n"
    "Kod wyjścia: 0 po zamknięciu okna lub po zapisaniu wyniku, 2 przy\n"
    "błędnym wywołaniu.\n";

QString WindowVersion() { return QString::fromStdString(VersionText("zestawnica")); }

namespace {

// The toolkit's options that take the next word as their value, and those
// that stand alone; each may be given with one dash or two, and a value
// also after "=".
constexpr const char* kToolkitOptionsWithValue[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "geometry", "qwindowtitle",
    "title", "qwindowicon", "icon", "session", "display", "name", "style", "stylesheet"};
constexpr const char* kToolkitOptionsAlone[] = {"reverse", "widgetcount", "nograb", "dograb", "testability", "sync"};

// The option word names without its dashes and any "=value"; empty for a
// word that is no option.
QString OptionName(const QString& word) {
  if (!word.startsWith('-')) return QString();
  const QString name = word.mid(word.startsWith("--") ? 2 : 1);
  return name.section('=', 0, 0);
}

bool IsOneOf(const QString& name, const auto& names) {
  return std::any_of(std::begin(names), std::end(names), [&](const char* known) { return name == known; });
}

}  // namespace

WindowCommandLine ParseWindowCommandLine(const QStringList& args) {
  WindowCommandLine asked;
  bool options_ended = false;
  for (qsizetype at = 0; at < args.size(); ++at) {
    const QString& word = args[at];
    const QString option = options_ended ? QString() : OptionName(word);
    if (!options_ended && (word == "--help" || word == "-h")) return {WindowCommandLine::Action::kHelp, {}, {}};
    if (!options_ended && (word == "--version" || word == "-V")) {
      return {WindowCommandLine::Action::kVersion, {}, {}};
    }
    if (!options_ended && word == "--") {
      options_ended = true;
    } else if (IsOneOf(option, kToolkitOptionsWithValue)) {
      if (!word.contains('=')) ++at;
    } else if (IsOneOf(option, kToolkitOptionsAlone) || option.startsWith("qmljsdebugger")) {
      continue;
    } else if (!options_ended && word.startsWith('-') && asked.error.isEmpty()) {
      asked.error = "nieznana opcja " + word + ".";
    } else if (options_ended || !word.startsWith('-')) {
      asked.files << word;
    }
  }
  if (!asked.error.isEmpty()) asked.action = WindowCommandLine::Action::kUsageError;
  return asked;
}

QString IgnoredFileLine(const QString& file) {
  return "zestawnica: pomijam plik " + file + " (okno ma pole na jeden plik działek i jeden plik punktów).";
}

}  // namespace zestawnica
