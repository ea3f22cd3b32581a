#include "app/application.h"
#include "app/main_window.h"
#include "data/working_data.h"

int main(int argc, char** argv) {
  // The data outlives the window, which reads and releases it.
  zestawnica::WorkingData data;
  zestawnica::Application app(argc, argv);
  zestawnica::TForm1 Form1(data, zestawnica::Application::applicationFilePath());
  QObject::connect(&Form1, &zestawnica::TForm1::programEnded, &app, &QCoreApplication::exit);
  Form1.show();
  return app.exec();
}
