#include "app/file_name_edit.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace zestawnica {

QString FileNameOfText(const QString& text) {
  if (!text.isEmpty() && QFileInfo(text).isFile()) return text;
  QString word;
  bool quoted = false;
  int at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  for (; at < text.size(); ++at) {
    const QChar c = text[at];
    if (c == '"') {
      quoted = !quoted;
    } else if (c == ' ' && !quoted) {
      break;
    } else {
      word += c;
    }
  }
  return word;
}

QString TextOfChosenFile(const QString& file_name) {
  return file_name.contains(' ') ? '"' + file_name + '"' : file_name;
}

FileNameEdit::FileNameEdit(const QString& kind_filter, QWidget* parent)
    : QWidget(parent), kind_filter_(kind_filter) {
  edit_ = new QLineEdit(this);
  button_ = new QToolButton(this);
  button_->setText("...");
  button_->setFocusPolicy(Qt::TabFocus);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(edit_);
  layout->addWidget(button_);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setFocusProxy(edit_);
  connect(edit_, &QLineEdit::returnPressed, this, &FileNameEdit::returnPressed);
  connect(button_, &QToolButton::clicked, this, &FileNameEdit::onBrowseClicked);
}

QString FileNameEdit::text() const { return edit_->text(); }

void FileNameEdit::setText(const QString& text) { edit_->setText(text); }

void FileNameEdit::onBrowseClicked() {
  const QFileInfo current(FileName());
  const bool names_folder = FileName().contains('/') && current.dir().exists();
  QFileDialog dialog(this, QString(), names_folder ? current.absolutePath() : initial_dir_);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setViewMode(QFileDialog::Detail);
  dialog.setNameFilters({kind_filter_, "Wszystkie pliki (*)"});
  dialog.selectFile(current.fileName());
  // Wide enough for the name, size, type and date columns side by side.
  const QFontMetrics metrics = dialog.fontMetrics();
  dialog.resize(metrics.averageCharWidth() * 110, metrics.height() * 28);
  if (dialog.exec() == QDialog::Accepted) setText(TextOfChosenFile(dialog.selectedFiles().value(0)));
}

}  // namespace zestawnica
