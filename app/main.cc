#include "app/application.h"
#include "app/main_window.h"
#include "app/working_data.h"

int main(int argc, char** argv) {
  // The data outlives the window, which reads and releases it.
  zestawnica::WorkingData data;
  zestawnica::Application app(argc, argv);
  zestawnica::MainWindow window(data, zestawnica::Application::applicationFilePath());
  QObject::connect(&window, &zestawnica::MainWindow::programEnded, &app, &QCoreApplication::exit);
  window.show();
  return app.exec();
}
