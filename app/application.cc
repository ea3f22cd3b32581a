/*
 * Gives the window program its Polish Qt texts and its error message box, converting between
 * QString and the std::string functions that shape the title and text.
 */
#include "app/application.h"

#include <QLibraryInfo>
#include <QMessageBox>

#include "app/error_box.h"

namespace zestawnica {

QString ApplicationTitle(const QString& program_path) {
  const QString name = QString::fromStdString(ApplicationTitleStem(program_path.toStdString()));
  return name.left(1) + name.mid(1).toLower();
}

QString ErrorBoxText(const QString& message, const QString& detail) {
  // The std::string arguments select the overload of app/error_box.h, so this is no recursion.
  return QString::fromStdString(zestawnica::ErrorBoxText(message.toStdString(), detail.toStdString()));
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
  // installTranslator keeps only a pointer, so the translator is a member; if loading fails, Qt's
  // texts stay untranslated.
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
