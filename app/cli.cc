#include "app/cli.h"

#include <unistd.h>

#include <new>
#include <optional>

#include "app/commands.h"
#include "app/front_end.h"
#include "text/cp1250.h"
#include "report/report.h"

namespace zestawnica {

namespace {

constexpr const char* kVersion = "zestawnica-cli 1.0.0";

constexpr const char* kHelp =
    "Użycie:\n"
    "  zestawnica-cli [--parcels PLIK] [--points PLIK] [-o|--output PLIK]\n"
    "                 (--attribute NAZWA)... | --all-attributes\n"
    "  zestawnica-cli [--parcels PLIK] [--points PLIK] --list\n"
    "\n"
    "Liczy, ile rekordów punktów każdego obrębu ma każdy kod zaznaczonych\n"
    "atrybutów, i zapisuje zestawienie do pliku.\n"
    "\n"
    "Opcje:\n"
    "  --parcels PLIK      plik działek (domyślnie Dzialki.edz)\n"
    "  --points PLIK       plik punktów (domyślnie Punkty.acs)\n"
    "  -o, --output PLIK   plik wyniku (domyślnie wkz_zestawnica.txt);\n"
    "                      \"-\" wypisuje wynik na standardowe wyjście\n"
    "  --attribute NAZWA   zaznacza atrybut o tej nazwie (można powtarzać)\n"
    "  --all-attributes    zaznacza wszystkie atrybuty kodowane\n"
    "  --list              wypisuje atrybuty: pozycję, nazwę, rodzaj, liczbę kodów\n"
    "  --help              wypisuje ten opis\n"
    "  --version           wypisuje wersję programu\n"
    "\n"
    "Kod wyjścia: 0 sukces, 1 błąd pliku lub obliczeń, 2 błędne wywołanie.\n";

struct Options {
  std::string parcels = "Dzialki.edz";
  std::string points = "Punkty.acs";
  std::string output = std::string(kReportName);
  std::vector<std::string> attributes;
  bool all_attributes = false;
  bool list = false;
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
    if (icon == Icon::kError || !quiet_) err_ << OneLine(text) << "\n";
  }

  void ShowLoadError(const std::string& text, const LoadError& error) override {
    err_ << OneLine(text) << " (" << error.what() << ")\n";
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

Options ParseOptions(const std::vector<std::string>& args) {
  Options options;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> value;
    if (const size_t equals = name.find('='); name.starts_with("--") && equals != std::string::npos) {
      value = name.substr(equals + 1);
      name.resize(equals);
    }
    auto take_value = [&]() -> std::string {
      if (value) return *value;
      if (i + 1 >= args.size()) throw UsageError("opcja " + name + " wymaga wartości.");
      return args[++i];
    };
    auto no_value = [&] {
      if (value) throw UsageError("opcja " + name + " nie przyjmuje wartości.");
    };
    if (name == "--parcels") {
      options.parcels = take_value();
    } else if (name == "--points") {
      options.points = take_value();
    } else if (name == "-o" || name == "--output") {
      options.output = take_value();
    } else if (name == "--attribute") {
      options.attributes.push_back(take_value());
    } else if (name == "--all-attributes") {
      no_value();
      options.all_attributes = true;
    } else if (name == "--list") {
      no_value();
      options.list = true;
    } else if (name == "--help" || name == "-h") {
      no_value();
      options.help = true;
    } else if (name == "--version") {
      no_value();
      options.version = true;
    } else {
      throw UsageError("nieznana opcja lub argument: " + name + ".");
    }
  }
  if (!options.help && !options.version && !options.list && options.attributes.empty() &&
      !options.all_attributes) {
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

// Ticks the entries that options name; throws UsageError for a name that
// is not a coded attribute.
void TickAttributes(const Options& options, Catalogue& catalogue) {
  for (int32_t position = 0; position < catalogue.Count(); ++position) {
    AttributeEntry& entry = catalogue.entry(position);
    entry.ticked = options.all_attributes && entry.enabled;
  }
  for (const std::string& name : options.attributes) {
    const std::optional<std::string> bytes = Utf8ToCp1250(name);
    const int32_t position = bytes ? catalogue.FindName(*bytes) : -1;
    if (position < 0 || !catalogue.entry(position).enabled) {
      throw UsageError("\"" + name + "\" nie jest atrybutem kodowanym. Można zaznaczyć" +
                       TickableNames(catalogue));
    }
    catalogue.entry(position).ticked = true;
  }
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
    CliFrontEnd front_end(err, to_stdout);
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
      err << "zestawnica-cli: " << error.what() << "\n";
      return kExitFailure;
    }
    return front_end.exit_code().value_or(kExitFailure);
  } catch (const UsageError& error) {
    err << "zestawnica-cli: " << error.message << "\n"
        << "Opis opcji: zestawnica-cli --help\n";
    return kExitUsage;
  } catch (const std::bad_alloc&) {
    err << "zestawnica-cli: za mało pamięci na te pliki.\n";
    return kExitFailure;
  }
}

}  // namespace zestawnica
