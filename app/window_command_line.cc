/*
 * Turns the window program's argument words into one WindowCommandLine value and builds the texts
 * printed around it. Parsing is a single left-to-right pass: OptionName strips a word to its bare
 * name, IsOneOf looks that name up in the toolkit tables, and what is left is either a file or an
 * error. Nothing here prints or opens anything, so the caller acts on the returned action.
 */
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

std::string WindowVersion() { return VersionText("zestawnica"); }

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
std::string OptionName(const std::string& word) {
  if (!word.starts_with('-')) return std::string();
  // "--style=fusion" and "-style=fusion" both give "style"; without "=" find returns npos and the
  // whole name is kept.
  const std::string name = word.substr(word.starts_with("--") ? 2 : 1);
  return name.substr(0, name.find('='));
}

bool IsOneOf(const std::string& name, const auto& names) {
  // One side is a std::string, so this compares characters and not pointers.
  return std::any_of(std::begin(names), std::end(names), [&](const char* known) { return name == known; });
}

}  // namespace

// For example, "-style fusion a.edz -- -b.acs" skips the first two words and yields the files
// a.edz and -b.acs.
WindowCommandLine ParseWindowCommandLine(const std::vector<std::string>& args) {
  WindowCommandLine asked;
  bool options_ended = false;
  for (size_t at = 0; at < args.size(); ++at) {
    const std::string& word = args[at];
    // Left empty after "--", so a later word such as "-style" matches no toolkit table and is kept
    // as a file.
    const std::string option = options_ended ? std::string() : OptionName(word);
    // Returns a fresh value, dropping files and any error gathered so far.
    if (!options_ended && (word == "--help" || word == "-h")) return {WindowCommandLine::Action::kHelp, {}, {}};
    if (!options_ended && (word == "--version" || word == "-V")) {
      return {WindowCommandLine::Action::kVersion, {}, {}};
    }
    if (!options_ended && word == "--") {
      options_ended = true;
    } else if (IsOneOf(option, kToolkitOptionsWithValue)) {
      // The value is the next word, which must be skipped or it would be taken for a file;
      // "-style=fusion" already carries its own.
      if (word.find('=') == std::string::npos) ++at;
    } else if (IsOneOf(option, kToolkitOptionsAlone) || option.starts_with("qmljsdebugger")) {
      continue;
    } else if (!options_ended && word.starts_with('-') && asked.error.empty()) {
      // Only the first unknown option is reported, and the loop goes on because a later --help
      // still wins.
      asked.error = "nieznana opcja " + word + ".";
    } else if (options_ended || !word.starts_with('-')) {
      asked.files.push_back(word);
    }
  }
  if (!asked.error.empty()) asked.action = WindowCommandLine::Action::kUsageError;
  return asked;
}

std::string IgnoredFileLine(const std::string& file) {
  return "zestawnica: pomijam plik " + file + " (okno ma pole na jeden plik działek i jeden plik punktów).";
}

}  // namespace zestawnica
