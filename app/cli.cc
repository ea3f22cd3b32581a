#include "app/cli.h"

#include <getopt.h>
#include <unistd.h>

#include <cstring>
#include <new>
#include <optional>

#include "app/commands.h"
#include "app/front_end.h"
#include "keys/collation.h"
#include "text/cp1250.h"
#include "report/report.h"

namespace zestawnica {

namespace {

constexpr const char* kProgram = "zestawnica-cli";
constexpr const char* kVersion = "zestawnica-cli 1.0.0";
// What every message on the error stream begins with.
constexpr const char* kMessagePrefix = "zestawnica-cli: ";

constexpr const char* kHelp =
    "Użycie:\n"
    "  zestawnica-cli [-d PLIK] [-p PLIK] [-o PLIK] [-q] (-a NAZWA)... | -A\n"
    "  zestawnica-cli [-d PLIK] [-p PLIK] -l\n"
    "\n"
    "Liczy, ile rekordów punktów każdego obrębu ma każdy kod zaznaczonych\n"
    "atrybutów, i zapisuje zestawienie do pliku.\n"
    "\n"
    "Opcje:\n"
    "  -d, --parcels=PLIK     plik działek (domyślnie Dzialki.edz)\n"
    "  -p, --points=PLIK      plik punktów (domyślnie Punkty.acs)\n"
    "  -a, --attribute=NAZWA  zaznacza atrybut o tej nazwie (można powtarzać);\n"
    "                         nazwy porównuje jak klucze, bez względu na\n"
    "                         wielkość liter\n"
    "  -A, --all-attributes   zaznacza wszystkie atrybuty kodowane\n"
    "  -l, --list             wypisuje atrybuty: pozycję, nazwę, rodzaj, liczbę\n"
    "                         kodów\n"
    "  -o, --output=PLIK      plik wyniku (domyślnie wkz_zestawnica.txt);\n"
    "                         \"-\" wypisuje wynik na standardowe wyjście;\n"
    "                         plik zastępuje dopiero gotowym wynikiem,\n"
    "                         dowiązanie symboliczne prowadzi do swojego celu,\n"
    "                         a urządzenie, kolejkę FIFO i gniazdo zapisuje\n"
    "                         wprost\n"
    "  -q, --quiet            bez komunikatu o zapisaniu wyniku\n"
    "  -h, --help             wypisuje ten opis\n"
    "  -V, --version          wypisuje wersję programu\n"
    "\n"
    "Opcje długie można skracać, póki skrót jest jednoznaczny; \"--\" kończy\n"
    "opcje. Wartość można podać w tym samym słowie: -oPLIK, --output=PLIK.\n"
    "\n"
    "Kod wyjścia:\n"
    "  0  sukces\n"
    "  1  pliku nie da się wczytać albo obliczenie się nie powiodło\n"
    "     (wcześniejszy wynik zostaje bez zmian)\n"
    "  2  błędne wywołanie\n"
    "\n"
    "Przykłady:\n"
    "  zestawnica-cli -a ZRD\n"
    "  zestawnica-cli -d obreb1.edz -p obreb1.acs -A -o zestawienie.txt\n"
    "  zestawnica-cli --list\n"
    "  zestawnica-cli -a zrd -o - | iconv -f cp1250 -t utf-8\n";

struct Options {
  std::string parcels = "Dzialki.edz";
  std::string points = "Punkty.acs";
  std::string output = std::string(kReportName);
  std::vector<std::string> attributes;
  bool all_attributes = false;
  bool list = false;
  bool quiet = false;
  bool help = false;
  bool version = false;
};

// A front end with no window: no check list, no progress bar, messages
// on the error stream.
class CliFrontEnd : public FrontEnd {
 public:
  CliFrontEnd(std::ostream& err, bool quiet) : err_(err), quiet_(quiet) {}

  void ShowProgress() override {}
  void HideProgress() override {}
  void SetProgressMinimum(int32_t) override {}
  void SetProgressMaximum(int32_t) override {}
  void SetProgressPosition(int32_t) override {}
  void ShowCatalogue(const Catalogue&) override {}

  void ShowMessage(const std::string& text, Icon icon) override {
    if (icon == Icon::kError || !quiet_) err_ << kMessagePrefix << OneLine(text) << "\n";
  }

  void ShowLoadError(const std::string& text, const LoadError& error) override {
    err_ << kMessagePrefix << OneLine(text) << " (" << error.what() << ")\n";
  }

  void EndProgram(int code) override { exit_code_ = code; }

  std::optional<int> exit_code() const { return exit_code_; }

 private:
  static std::string OneLine(std::string text) {
    for (size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 2);
    return text;
  }

  std::ostream& err_;
  bool quiet_;
  std::optional<int> exit_code_;
};

class UsageError {
 public:
  explicit UsageError(std::string message) : message(std::move(message)) {}
  std::string message;
};

// The short options; the leading ":" has a missing value reported apart.
constexpr const char* kShortOptions = ":d:p:a:Alo:qhV";
constexpr option kLongOptions[] = {
    {"parcels", required_argument, nullptr, 'd'},
    {"points", required_argument, nullptr, 'p'},
    {"attribute", required_argument, nullptr, 'a'},
    {"all-attributes", no_argument, nullptr, 'A'},
    {"list", no_argument, nullptr, 'l'},
    {"output", required_argument, nullptr, 'o'},
    {"quiet", no_argument, nullptr, 'q'},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0},
};

// The usage error for an option getopt_long refused: word is the argument
// it was reading, and optopt the option's letter (0 for a long option it
// could not tell).
UsageError RefusedOption(const std::string& word, int letter) {
  if (letter == 0) return UsageError("nieznana lub niejednoznaczna opcja " + word + ".");
  // A known letter is refused only for a value given to a long option that
  // takes none.
  if (letter != ':' && std::strchr(kShortOptions, letter) != nullptr) {
    return UsageError("opcja " + word.substr(0, word.find('=')) + " nie przyjmuje wartości.");
  }
  return UsageError(std::string("nieznana opcja -") + static_cast<char>(letter) + ".");
}

Options ParseOptions(const std::vector<std::string>& args) {
  // getopt_long reorders the pointers, never the words themselves.
  std::vector<std::string> words = args;
  std::vector<char*> argv = {const_cast<char*>(kProgram)};
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(argv.size()) - 1;
  optind = 0;  // glibc starts afresh, also after an earlier parse
  opterr = 0;  // the errors are told here, in Polish
  Options options;
  for (int letter; (letter = getopt_long(argc, argv.data(), kShortOptions, kLongOptions, nullptr)) != -1;) {
    switch (letter) {
      case 'd':
        options.parcels = optarg;
        break;
      case 'p':
        options.points = optarg;
        break;
      case 'a':
        options.attributes.push_back(optarg);
        break;
      case 'A':
        options.all_attributes = true;
        break;
      case 'l':
        options.list = true;
        break;
      case 'o':
        options.output = optarg;
        break;
      case 'q':
        options.quiet = true;
        break;
      case 'h':
        options.help = true;
        break;
      case 'V':
        options.version = true;
        break;
      case ':':
        throw UsageError("opcja " + std::string(argv[optind - 1]) + " wymaga wartości.");
      default:
        throw RefusedOption(argv[optind - 1], optopt);
    }
  }
  if (optind < argc) throw UsageError("nieoczekiwany argument: " + std::string(argv[optind]) + ".");
  if (options.help || options.version) return options;
  const bool ticks = !options.attributes.empty() || options.all_attributes;
  if (options.list && ticks) {
    throw UsageError("--list nie łączy się z --attribute ani z --all-attributes.");
  }
  if (!options.list && !ticks) {
    throw UsageError("nie podano atrybutu: użyj --attribute NAZWA lub --all-attributes.");
  }
  return options;
}

void PrintList(const Catalogue& catalogue, std::ostream& out) {
  for (int32_t position = 0; position < catalogue.Count(); ++position) {
    const AttributeEntry& entry = catalogue.entry(position);
    const int32_t codes = entry.dictionary != nullptr ? entry.dictionary->Count() : 0;
    out << position << "\t" << Cp1250ToUtf8(entry.name) << "\t"
        << (entry.enabled ? "kodowany" : "niekodowany") << "\t" << codes << "\n";
  }
}

// The names of the entries that may be ticked, for a usage error.
std::string TickableNames(const Catalogue& catalogue) {
  std::string names;
  for (int32_t position = 0; position < catalogue.Count(); ++position) {
    const AttributeEntry& entry = catalogue.entry(position);
    if (entry.enabled) names += "\n  " + Cp1250ToUtf8(entry.name);
  }
  return names.empty() ? " brak." : ":" + names;
}

// Ticks the entries that options name, a name ticking every coded entry
// whose name the keys' collation calls equal to it (letter case ignored);
// throws UsageError for a name that is no coded attribute's.
void TickAttributes(const Options& options, Catalogue& catalogue) {
  for (int32_t position = 0; position < catalogue.Count(); ++position) {
    AttributeEntry& entry = catalogue.entry(position);
    entry.ticked = options.all_attributes && entry.enabled;
  }
  for (const std::string& name : options.attributes) {
    const std::optional<std::string> bytes = Utf8ToCp1250(name);
    bool found = false;
    if (bytes) {
      const std::string key = SortKey(*bytes);
      for (int32_t position = 0; position < catalogue.Count(); ++position) {
        AttributeEntry& entry = catalogue.entry(position);
        if (entry.enabled && SortKey(entry.name) == key) {
          entry.ticked = true;
          found = true;
        }
      }
    }
    if (!found) {
      throw UsageError("\"" + name + "\" nie jest atrybutem kodowanym. Można zaznaczyć" +
                       TickableNames(catalogue));
    }
  }
}

// The line that tells error: its place, when it has one, and its message.
std::string ErrorLine(const Error& error) {
  std::string line = kMessagePrefix;
  if (!error.place().empty()) line += error.place() + ": ";
  return line + error.what() + "\n";
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  try {
    const Options options = ParseOptions(args);
    if (options.help) {
      out << kHelp;
      return kExitSuccess;
    }
    if (options.version) {
      out << kVersion << "\n";
      return kExitSuccess;
    }
    const bool to_stdout = options.output == "-";
    CliFrontEnd front_end(err, options.quiet || to_stdout);
    WorkingData data;
    if (!ReadFiles(data, front_end, options.parcels, options.points)) return kExitFailure;
    if (options.list) {
      PrintList(data.catalogue, out);
      return kExitSuccess;
    }
    TickAttributes(options, data.catalogue);
    const ReportTarget target{to_stdout ? std::string() : options.output, STDOUT_FILENO,
                              options.output};
    try {
      RunStatistics(data, front_end, target);
    } catch (const Error& error) {
      err << ErrorLine(error);
      return kExitFailure;
    }
    return front_end.exit_code().value_or(kExitFailure);
  } catch (const UsageError& error) {
    err << kMessagePrefix << error.message << "\n"
        << kMessagePrefix << "opis opcji: zestawnica-cli --help\n";
    return kExitUsage;
  } catch (const std::bad_alloc&) {
    err << kMessagePrefix << "za mało pamięci na te pliki.\n";
    return kExitFailure;
  }
}

}  // namespace zestawnica
