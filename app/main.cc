#include <QSettings>

#include <cstdio>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/main_window.h"
#include "app/window_command_line.h"
#include "app/working_data.h"

namespace {

std::vector<std::string> WordsOf(int argc, char** argv) {
  std::vector<std::string> words;
  for (int at = 1; at < argc; ++at) words.push_back(QString::fromLocal8Bit(argv[at]).toStdString());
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
    std::printf("%s", zestawnica::WindowVersion().c_str());
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  if (asked.action == WindowCommandLine::Action::kUsageError) {
    std::fprintf(stderr, "zestawnica: %s\nzestawnica: opis opcji: zestawnica --help\n", asked.error.c_str());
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
  QStringList files;
  for (const std::string& file : asked.files) files << QString::fromStdString(file);
  for (const QString& ignored : window.SetFiles(files)) {
    std::fprintf(stderr, "%s\n", zestawnica::IgnoredFileLine(ignored.toStdString()).c_str());
  }
  window.show();
  return app.exec();
}
