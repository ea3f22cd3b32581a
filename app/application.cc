#include "app/application.h"

#include <QFileInfo>
#include <QLibraryInfo>
#include <QMessageBox>

namespace zestawnica {

QString ApplicationTitle(const QString& program_path) {
  const QString name = QFileInfo(program_path).fileName().section('.', 0, 0);
  return name.left(1) + name.mid(1).toLower();
}

QString ErrorBoxText(const QString& message, const QString& detail) {
  QString text = message;
  if (!text.isEmpty() && text.back() > QChar('.')) text += '.';
  if (!detail.isEmpty()) text += '\n' + detail;
  return text;
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
  if (qt_polish_.load("qtbase_pl", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    installTranslator(&qt_polish_);
  }
}

void Application::ShowErrorBox(QWidget* parent, const QString& message, const QString& detail) {
  QMessageBox box(QMessageBox::Critical, ApplicationTitle(applicationFilePath()),
                  ErrorBoxText(message, detail), QMessageBox::Ok, parent);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

}  // namespace zestawnica
