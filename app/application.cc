#include "app/application.h"

#include <QFileInfo>
#include <QLibraryInfo>
#include <QMessageBox>

#include <exception>

namespace zestawnica {

QString ApplicationTitle(const QString& program_path) {
  const QString name = QFileInfo(program_path).fileName().section('.', 0, 0);
  return name.left(1) + name.mid(1).toLower();
}

QString ErrorBoxText(const QString& message) {
  if (!message.isEmpty() && message.back() > QChar('.')) return message + '.';
  return message;
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
  if (qt_polish_.load("qtbase_pl", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    installTranslator(&qt_polish_);
  }
}

bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    ShowErrorBox(QString::fromUtf8(error.what()));
    return true;
  }
}

void Application::ShowErrorBox(const QString& message) {
  QMessageBox box(QMessageBox::Critical, ApplicationTitle(applicationFilePath()),
                  ErrorBoxText(message), QMessageBox::Ok);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

}  // namespace zestawnica
