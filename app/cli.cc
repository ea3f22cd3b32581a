#include "app/cli.h"

#include <getopt.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <new>
#include <optional>

#include "app/commands.h"
#include "app/front_end.h"
#include "app/version.h"
#include "keys/collation.h"
#include "text/cp1250.h"
#include "text/error.h"
#include "text/terminal_safe.h"
#include "report/report.h"

namespace zestawnica {

namespace {

constexpr const char* kProgram = "zestawnica-cli";
// What every message on the error stream begins with.
constexpr const char* kMessagePrefix = "zestawnica-cli: ";

constexpr const char* kHelp =
    "Użycie:\n"
    "  zestawnica-cli [-d PLIK] [-p PLIK] [-o PLIK] [-f FORMAT] [-e KODOWANIE]\n"
    "                 [--diagnostics=PLIK] [-q] (-a NAZWA)... | -A\n"
    "  zestawnica-cli [-d PLIK] [-p PLIK] -l\n"
    "\n"
    "Liczy, ile rekordów punktów każdego obrębu ma każdy kod zaznaczonych\n"
    "atrybutów, i zapisuje zestawienie do pliku.\n"
    "\n"
    "Opcje:\n"
    "  -d, --parcels=PLIK     plik działek (domyślnie Dzialki.edz); \"-\" czyta\n"
    "                         standardowe wejście\n"
    "  -p, --points=PLIK      plik punktów (domyślnie Punkty.acs); \"-\" czyta\n"
    "                         standardowe wejście (nie oba pliki naraz)\n"
    "  -a, --attribute=NAZWA  zaznacza atrybut o tej nazwie (można powtarzać):\n"
    "                         pierwszy o dokładnie tej nazwie, a gdy takiego\n"
    "                         nie ma, pierwszy, którego nazwa różni się tylko\n"
    "                         wielkością liter (zrd zaznacza ZRD)\n"
    "  -A, --all-attributes   zaznacza wszystkie atrybuty kodowane\n"
    "  -l, --list             wypisuje atrybuty na standardowe wyjście: pozycję,\n"
    "                         nazwę, rodzaj, liczbę kodów; bez -a, -A, -o, -f\n"
    "                         i -e\n"
    "  -o, --output=PLIK      plik wyniku (domyślnie wkz_zestawnica.txt);\n"
    "                         \"-\" wypisuje wynik na standardowe wyjście;\n"
    "                         plik zastępuje dopiero gotowym wynikiem;\n"
    "                         urządzenie znakowe, kolejkę FIFO i gniazdo\n"
    "                         zapisuje wprost (na terminalu ze znakami\n"
    "                         sterującymi pokazanymi jako \\e, \\n...), a dysku\n"
    "                         (urządzenia blokowego) nie zapisuje, także\n"
    "                         jako \"-\"\n"
    "  -f, --format=FORMAT    text (domyślnie): zestawienie w tabelach tekstowych;\n"
    "                         csv: jedna tabela dla arkuszy kalkulacyjnych,\n"
    "                         pola rozdzielone \";\", nagłówek\n"
    "                         atrybut;obręb;kod;opis;liczba;\n"
    "                         xlsx: skoroszyt (arkusz na atrybut z tabelą\n"
    "                         i wykresem sum gminy, arkusz \"Do poprawy\"\n"
    "                         z numerami linii, arkusz \"Informacje\");\n"
    "                         wynik musi być plikiem, \"-\" tylko poza terminalem\n"
    "      --diagnostics=PLIK zapisuje też listę rekordów do poprawy: CSV\n"
    "                         w UTF-8 ze znacznikiem BOM, nagłówek\n"
    "                         linia;punkt;atrybut;wartość;powód;rekord; linia\n"
    "                         to numer linii rekordu w pliku punktów; plik\n"
    "                         inny niż wynik, zapisany tak jak wynik\n"
    "  -e, --encoding=KODOWANIE\n"
    "                         kodowanie wyniku: cp1250 albo utf-8; domyślnie\n"
    "                         cp1250 (bajty formatu zestawienia), a utf-8,\n"
    "                         gdy wynik idzie na terminal, i dla csv (csv\n"
    "                         w utf-8 zaczyna się znacznikiem BOM)\n"
    "  -q, --quiet            wypisuje tylko błędy: bez wiersza postępu\n"
    "                         i bez komunikatów o wyniku\n"
    "  -h, --help             wypisuje ten opis\n"
    "  -V, --version          wypisuje wersję programu\n"
    "\n"
    "Opcje długie można skracać, póki skrót jest jednoznaczny; \"--\" kończy\n"
    "opcje. Wartość można podać w tym samym słowie: -oPLIK, --output=PLIK.\n"
    "\n"
    "Kod wyjścia:\n"
    "  0  sukces\n"
    "  1  pliku nie da się wczytać albo obliczenie się nie powiodło\n"
    "     (wcześniejszy wynik i lista rekordów do poprawy zostają bez zmian)\n"
    "  2  błędne wywołanie\n"
    "\n"
    "Przykłady:\n"
    "  zestawnica-cli -a ZRD\n"
    "  zestawnica-cli -d obreb1.edz -p obreb1.acs -A -o zestawienie.txt\n"
    "  zestawnica-cli --list\n"
    "  zestawnica-cli -a zrd -o - -e utf-8 | less\n"
    "  zestawnica-cli -A -f csv -o zestawienie.csv\n"
    "  zestawnica-cli -A -f xlsx -o zestawienie.xlsx --diagnostics=do_poprawy.csv\n";

struct Options {
  std::string parcels = "Dzialki.edz";
  std::string points = "Punkty.acs";
  std::string output = std::string(kReportName);
  bool output_given = false;
  bool format_given = false;
  std::vector<std::string> attributes;
  bool all_attributes = false;
  bool list = false;
  ReportFormat format = ReportFormat::kText;
  std::optional<ReportEncoding> encoding;  // unset: as the format and output suggest
  std::string diagnostics;  // empty: no list
  bool quiet = false;
  bool help = false;
  bool version = false;
};

// A front end with no window: no check list, messages on the error stream,
// and the progress bar a line there, when a person watches it.
class CliFrontEnd : public FrontEnd {
 public:
  // quiet silences the closing line; progress is shown from show_from on,
  // when show_progress.
  CliFrontEnd(std::ostream& err, bool quiet, bool show_progress, std::chrono::steady_clock::time_point show_from)
      : err_(err), quiet_(quiet), show_progress_(show_progress), show_from_(show_from) {}
  CliFrontEnd(const CliFrontEnd&) = delete;
  CliFrontEnd& operator=(const CliFrontEnd&) = delete;
  ~CliFrontEnd() override { ClearProgress(); }

  // Names what the progress line shows the progress of.
  void SetPhase(std::string phase) { phase_ = std::move(phase); }

  void ShowProgress() override {}
  void HideProgress() override { ClearProgress(); }
  void SetProgressMinimum(int32_t minimum) override { minimum_ = minimum; }
  void SetProgressMaximum(int32_t maximum) override { maximum_ = maximum; }

  // Positions come some thousand times a range at most; the line is
  // written again only when its percent changes.
  void SetProgressPosition(int32_t position) override {
    if (!show_progress_ || std::chrono::steady_clock::now() < show_from_) return;
    const int64_t range = int64_t{maximum_} - minimum_;
    const int64_t percent = range <= 0 ? 100 : std::clamp<int64_t>((position - int64_t{minimum_}) * 100 / range, 0, 100);
    if (progress_shown_ && percent == shown_percent_) return;
    err_ << "\r" << kMessagePrefix << phase_ << " " << percent << "%\x1B[K" << std::flush;
    progress_shown_ = true;
    shown_percent_ = percent;
  }

  // Clears the progress line, when shown, for what comes next.
  void ClearProgress() {
    if (progress_shown_) err_ << "\r\x1B[K" << std::flush;
    progress_shown_ = false;
  }

  void ShowCatalogue(const Catalogue&) override {}

  void ShowMessage(const std::string& text, Icon icon) override {
    ClearProgress();
    if (icon == Icon::kError || !quiet_) err_ << kMessagePrefix << TerminalSafe(OneLine(text)) << "\n";
  }

  // The file's name and the reason, as every message about a file says.
  void ShowLoadError(const std::string&, const LoadError& error) override {
    ClearProgress();
    err_ << kMessagePrefix << TerminalSafe(error.file_name()) << ": " << error.what() << "\n";
  }

 private:
  static std::string OneLine(std::string text) {
    for (size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 2);
    return text;
  }

  std::ostream& err_;
  bool quiet_;
  bool show_progress_;
  std::chrono::steady_clock::time_point show_from_;
  std::string phase_;
  int32_t minimum_ = 0;
  int32_t maximum_ = 100;
  bool progress_shown_ = false;
  int64_t shown_percent_ = 0;
};

class UsageError {
 public:
  explicit UsageError(std::string message) : message(std::move(message)) {}
  std::string message;
};

// The option that has no short form.
constexpr int kDiagnosticsOption = 256;

// The short options; the leading ":" has a missing value reported apart.
constexpr const char* kShortOptions = ":d:p:a:Alo:f:e:qhV";
constexpr option kLongOptions[] = {
    {"parcels", required_argument, nullptr, 'd'},
    {"points", required_argument, nullptr, 'p'},
    {"attribute", required_argument, nullptr, 'a'},
    {"all-attributes", no_argument, nullptr, 'A'},
    {"list", no_argument, nullptr, 'l'},
    {"output", required_argument, nullptr, 'o'},
    {"format", required_argument, nullptr, 'f'},
    {"encoding", required_argument, nullptr, 'e'},
    {"diagnostics", required_argument, nullptr, kDiagnosticsOption},
    {"quiet", no_argument, nullptr, 'q'},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0},
};

// The usage error for an option getopt_long refused: word is the argument
// it was reading, and optopt the option's letter (0 for a long option it
// could not tell).
UsageError RefusedOption(const std::string& word, int letter) {
  if (letter == 0) {
    // A long option that no name, or more than one, begins with.
    const std::string given = word.substr(0, word.find('='));
    std::string candidates;
    for (const option* known = kLongOptions; known->name != nullptr; ++known) {
      if (given.size() > 2 && std::string_view(known->name).starts_with(given.substr(2))) {
        candidates += (candidates.empty() ? " " : ", ") + std::string("--") + known->name;
      }
    }
    if (candidates.find(',') != std::string::npos) {
      return UsageError("niejednoznaczna opcja " + TerminalSafe(given) + "; pasuje do:" + candidates + ".");
    }
    return UsageError("nieznana opcja " + TerminalSafe(given) + ".");
  }
  // A known letter is refused only for a value given to a long option that
  // takes none.
  if (letter != ':' && std::strchr(kShortOptions, letter) != nullptr) {
    return UsageError("opcja " + TerminalSafe(word.substr(0, word.find('='))) + " nie przyjmuje wartości.");
  }
  // A letter outside ASCII is a byte of a longer character: the word
  // names it whole.
  if (static_cast<unsigned char>(letter) >= 0x80) return UsageError("nieznana opcja w " + TerminalSafe(word) + ".");
  return UsageError(std::string("nieznana opcja -") + static_cast<char>(letter) + ".");
}

// How messages name standard output.
constexpr const char* kStandardOutput = "standardowe wyjście";

// How messages name the output given as name ("-": standard output).
std::string OutputName(const std::string& name) { return name == "-" ? kStandardOutput : name; }

// The usage error for a report and a list that go to one file.
UsageError SameOutputs(const Options& options) {
  return UsageError("lista rekordów do poprawy (" + TerminalSafe(OutputName(options.diagnostics)) + ") i wynik (" +
                    TerminalSafe(OutputName(options.output)) + ") nie mogą iść do tego samego pliku.");
}

// The format that --format names, letter case ignored.
ReportFormat FormatNamed(const std::string& name) {
  if (::strcasecmp(name.c_str(), "text") == 0) return ReportFormat::kText;
  if (::strcasecmp(name.c_str(), "csv") == 0) return ReportFormat::kCsv;
  if (::strcasecmp(name.c_str(), "xlsx") == 0) return ReportFormat::kXlsx;
  throw UsageError("nieznany format " + TerminalSafe(name) + ": można podać text, csv albo xlsx.");
}

// The encoding that --encoding names, letter case ignored.
ReportEncoding EncodingNamed(const std::string& name) {
  if (::strcasecmp(name.c_str(), "cp1250") == 0) return ReportEncoding::kCp1250;
  if (::strcasecmp(name.c_str(), "utf-8") == 0 || ::strcasecmp(name.c_str(), "utf8") == 0) {
    return ReportEncoding::kUtf8;
  }
  throw UsageError("nieznane kodowanie " + TerminalSafe(name) + ": można podać cp1250 albo utf-8.");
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
        // An empty name would be no file at all (and not standard output).
        if (*optarg == '\0') throw UsageError("pusta nazwa pliku wyniku; standardowe wyjście to \"-\".");
        options.output = optarg;
        options.output_given = true;
        break;
      case 'f':
        options.format = FormatNamed(optarg);
        options.format_given = true;
        break;
      case 'e':
        options.encoding = EncodingNamed(optarg);
        break;
      case kDiagnosticsOption:
        if (*optarg == '\0') throw UsageError("pusta nazwa pliku listy rekordów do poprawy.");
        options.diagnostics = optarg;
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
        // mingw-w64's getopt_long answers ':' also for a value given to an
        // option that takes none ("--list=x"), which glibc answers '?'.
        if (std::strchr(argv[optind - 1], '=') == nullptr) {
          throw UsageError("opcja " + TerminalSafe(argv[optind - 1]) + " wymaga wartości.");
        }
        [[fallthrough]];
      default: {
        // A byte outside ASCII starts a longer character, and getopt_long
        // may still be reading the word that holds it.
        const char* word = argv[optind - 1];
        if (static_cast<unsigned char>(optopt) >= 0x80 && (word[0] != '-' || std::strchr(word, optopt) == nullptr) &&
            optind < argc) {
          word = argv[optind];
        }
        throw RefusedOption(word, optopt);
      }
    }
  }
  if (optind < argc) throw UsageError("nieoczekiwany argument: " + TerminalSafe(argv[optind]) + ".");
  if (options.help || options.version) return options;
  const bool ticks = !options.attributes.empty() || options.all_attributes;
  if (options.list &&
      (ticks || options.output_given || options.format_given || options.encoding || !options.diagnostics.empty())) {
    throw UsageError("--list wypisuje atrybuty na standardowe wyjście i nie łączy się z opcjami "
                     "--attribute, --all-attributes, --output, --format, --encoding ani --diagnostics.");
  }
  if (options.format == ReportFormat::kXlsx && options.encoding) {
    throw UsageError("skoroszyt xlsx ma zawsze teksty w UTF-8: --encoding nie łączy się z --format xlsx.");
  }
  if (!options.diagnostics.empty() && options.diagnostics == options.output) throw SameOutputs(options);
  if (options.parcels == "-" && options.points == "-") {
    throw UsageError("tylko jeden z plików można czytać ze standardowego wejścia (\"-\").");
  }
  if (!options.list && !ticks) {
    throw UsageError("nie podano atrybutu: użyj --attribute NAZWA lub --all-attributes.");
  }
  return options;
}

// Prints the catalogue, a line an entry; on a terminal the names are shown
// safely, elsewhere they are the file's text in UTF-8.
void PrintList(const Catalogue& catalogue, std::ostream& out, bool terminal) {
  for (int32_t position = 0; position < catalogue.Count(); ++position) {
    const AttributeEntry& entry = catalogue.entry(position);
    const int32_t codes = entry.dictionary != nullptr ? entry.dictionary->Count() : 0;
    const std::string name = Cp1250ToUtf8(entry.name);
    out << position << "\t" << (terminal ? TerminalSafe(name) : name) << "\t"
        << (entry.enabled ? "kodowany" : "niekodowany") << "\t" << codes << "\n";
  }
}

// The names of the entries that may be ticked, for a usage error.
std::string TickableNames(const Catalogue& catalogue) {
  std::string names;
  for (int32_t position = 0; position < catalogue.Count(); ++position) {
    const AttributeEntry& entry = catalogue.entry(position);
    if (entry.enabled) names += "\n  " + TerminalSafe(Cp1250ToUtf8(entry.name));
  }
  return names;
}

// The position of the attribute that name (UTF-8) names: the first whose
// name is name's bytes exactly, or else the first whose name equals it as
// a key (Polish collation, letter case ignored); -1 when there is none.
int32_t AttributeNamed(const Catalogue& catalogue, const std::string& name) {
  const std::optional<std::string> bytes = Utf8ToCp1250(name);
  if (!bytes) return -1;
  for (int32_t position = 0; position < catalogue.Count(); ++position) {
    if (catalogue.entry(position).name == *bytes) return position;
  }
  const std::string key = SortKey(*bytes);
  for (int32_t position = 0; position < catalogue.Count(); ++position) {
    if (SortKey(catalogue.entry(position).name) == key) return position;
  }
  return -1;
}

// Ticks the entries that options name, one attribute a name
// (AttributeNamed); throws UsageError for a name that finds no coded
// attribute.
void TickAttributes(const Options& options, Catalogue& catalogue) {
  for (int32_t position = 0; position < catalogue.Count(); ++position) {
    AttributeEntry& entry = catalogue.entry(position);
    entry.ticked = options.all_attributes && entry.enabled;
  }
  for (const std::string& name : options.attributes) {
    const int32_t position = AttributeNamed(catalogue, name);
    if (position < 0 || !catalogue.entry(position).enabled) {
      const std::string names = TickableNames(catalogue);
      throw UsageError("\"" + TerminalSafe(name) + "\" nie jest atrybutem kodowanym. " +
                       (names.empty() ? std::string("Plik punktów nie ma żadnego atrybutu kodowanego.")
                                      : "Można zaznaczyć:" + names));
    }
    catalogue.entry(position).ticked = true;
  }
}

// The line that tells error: its place, when it has one, and its message,
// which may quote the file.
std::string ErrorLine(const Error& error) {
  std::string line = kMessagePrefix;
  if (!error.place().empty()) line += TerminalSafe(error.place()) + ": ";
  return line + TerminalSafe(error.what()) + "\n";
}

// The line that tells that the file named name could not be written.
std::string OutputErrorLine(const std::string& name, const InOutError& error) {
  return kMessagePrefix + TerminalSafe(name) + ": " + error.reason() + "\n";
}

// The exit status of a run that wrote its output to out: success once out
// has taken all of it, a failure told on err when it could not.
int Finished(std::ostream& out, std::ostream& err) {
  errno = 0;
  if (out.flush()) return kExitSuccess;
  err << OutputErrorLine(kStandardOutput, InOutError::FromErrno(errno != 0 ? errno : EIO));
  return kExitFailure;
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           const ProgressDisplay& display) {
  const auto started = std::chrono::steady_clock::now();
  try {
    const Options options = ParseOptions(args);
    if (options.help) {
      out << kHelp;
      return Finished(out, err);
    }
    if (options.version) {
      out << VersionText(kProgram);
      return Finished(out, err);
    }
    const bool to_stdout = options.output == "-";
    const bool report_on_terminal = to_stdout && display.out_is_terminal;
    // A workbook's bytes are no text: a terminal would take them for
    // commands.
    if (report_on_terminal && options.format == ReportFormat::kXlsx) {
      throw UsageError("skoroszytu xlsx nie wypisuję na terminal: podaj plik (--output PLIK) albo przekieruj wyjście.");
    }
    const bool list_to_stdout = options.diagnostics == "-";
    CliFrontEnd front_end(err, options.quiet || to_stdout,
                          display.err_is_terminal && !options.quiet && !report_on_terminal, started + display.after);
    WorkingData data;
    front_end.SetPhase("wczytywanie plików");
    if (!ReadFiles(data, front_end, options.parcels, options.points)) return kExitFailure;
    if (options.list) {
      PrintList(data.catalogue, out, display.out_is_terminal);
      return Finished(out, err);
    }
    TickAttributes(options, data.catalogue);
    if (options.all_attributes && TickableNames(data.catalogue).empty()) {
      err << kMessagePrefix << TerminalSafe(options.points) << ": nie ma żadnego atrybutu kodowanego do zliczenia\n";
      return kExitFailure;
    }
    // Spreadsheets and terminals read UTF-8; anywhere else the text report
    // keeps its own bytes.
    const bool utf8 = options.format == ReportFormat::kCsv || report_on_terminal;
    const ReportTarget target{to_stdout ? std::string() : options.output, STDOUT_FILENO, options.output,
                              options.encoding.value_or(utf8 ? ReportEncoding::kUtf8 : ReportEncoding::kCp1250),
                              options.format, list_to_stdout ? std::string() : options.diagnostics,
                              list_to_stdout ? STDOUT_FILENO : -1};
    front_end.SetPhase("liczenie");
    try {
      const StatisticsResult result = RunStatistics(data, front_end, target);
      if (options.format == ReportFormat::kCsv && !options.quiet) {
        err << kMessagePrefix << "wierszy diagnostycznych raportu tekstowego (rekordy bez działki lub z "
            << "błędną wartością): " << result.diagnostic_lines << "\n";
      }
    } catch (const SameOutputsError&) {
      front_end.ClearProgress();
      throw SameOutputs(options);
    } catch (const DiagnosticsListError& error) {
      front_end.ClearProgress();
      err << OutputErrorLine(OutputName(options.diagnostics), error);
      return kExitFailure;
    } catch (const InOutError& error) {
      // Only the report is written: the inputs were read whole before.
      front_end.ClearProgress();
      err << OutputErrorLine(OutputName(options.output), error);
      return kExitFailure;
    } catch (const Error& error) {
      front_end.ClearProgress();
      err << ErrorLine(error);
      return kExitFailure;
    }
    return kExitSuccess;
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
