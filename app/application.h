// The Qt application of the window program, in Polish, with its error box.
#ifndef ZESTAWNICA_APP_APPLICATION_H_
#define ZESTAWNICA_APP_APPLICATION_H_

#include <QApplication>
#include <QString>
#include <QTranslator>

namespace zestawnica {

// The title of the application for a program file: ApplicationTitleStem
// (app/error_box.h), every character after the first in lower case.
QString ApplicationTitle(const QString& program_path);

// ErrorBoxText of app/error_box.h for Qt's texts.
QString ErrorBoxText(const QString& message, const QString& detail = QString());

class Application : public QApplication {
  Q_OBJECT

 public:
  // Installs Qt's own Polish translation, whatever the locale, so that the
  // standard dialogs and buttons speak Polish like the rest of the program.
  Application(int& argc, char** argv);

  // Shows the modal error box for message and detail (ErrorBoxText) over
  // parent, captioned with the application title, and waits until it is
  // closed.
  static void ShowErrorBox(QWidget* parent, const QString& message, const QString& detail = QString());

 private:
  QTranslator qt_polish_;
};

}  // namespace zestawnica

#endif  // ZESTAWNICA_APP_APPLICATION_H_
