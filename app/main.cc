#include <QSettings>

#include <cstdio>

#include "app/application.h"
#include "app/main_window.h"
#include "app/window_command_line.h"
#include "app/working_data.h"

namespace {

QStringList WordsOf(int argc, char** argv) {
  QStringList words;
  for (int at = 1; at < argc; ++at) words << QString::fromLocal8Bit(argv[at]);
  return words;
}

}  // namespace

int main(int argc, char** argv) {
  using zestawnica::WindowCommandLine;
  // Everything but the files is answered on the terminal, with or without
  // a display: the toolkit would abort without one.
  const WindowCommandLine asked = zestawnica::ParseWindowCommandLine(WordsOf(argc, argv));
  if (asked.action == WindowCommandLine::Action::kHelp) {
    std::fputs(zestawnica::kWindowHelp, stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  if (asked.action == WindowCommandLine::Action::kVersion) {
    std::printf("%s", qPrintable(zestawnica::WindowVersion()));
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  if (asked.action == WindowCommandLine::Action::kUsageError) {
    std::fprintf(stderr, "zestawnica: %s\nzestawnica: opis opcji: zestawnica --help\n", qPrintable(asked.error));
    return 2;
  }

  // The data outlives the window, which reads and releases it.
  zestawnica::WorkingData data;
  zestawnica::Application app(argc, argv);
#ifdef ZESTAWNICA_INSTALLED
  // An installed program starts with the files last read, kept in the
  // user's configuration folder; a copy run from a folder of its own
  // reads no settings.
  QSettings settings("zestawnica", "zestawnica");
  QSettings* const installed_settings = &settings;
#else
  QSettings* const installed_settings = nullptr;
#endif
  zestawnica::MainWindow window(data, zestawnica::Application::applicationFilePath(), installed_settings);
  for (const QString& ignored : window.SetFiles(asked.files)) {
    std::fprintf(stderr, "%s\n", qPrintable(zestawnica::IgnoredFileLine(ignored)));
  }
  window.show();
  return app.exec();
}
