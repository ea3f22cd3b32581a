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

FileNameEdit::FileNameEdit(QWidget* parent) : QWidget(parent) {
  edit_ = new QLineEdit(this);
  button_ = new QToolButton(this);
  button_->setText("...");
  button_->setFocusPolicy(Qt::NoFocus);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(edit_);
  layout->addWidget(button_);
  setFocusProxy(edit_);
  connect(button_, &QToolButton::clicked, this, &FileNameEdit::Browse);
}

QString FileNameEdit::text() const { return edit_->text(); }

void FileNameEdit::setText(const QString& text) { edit_->setText(text); }

void FileNameEdit::Browse() {
  const QFileInfo current(FileName());
  const bool names_folder = FileName().contains('/') && current.dir().exists();
  const QString folder = names_folder ? current.absolutePath() : initial_dir_;
  const QString chosen = QFileDialog::getOpenFileName(
      this, QString(), QDir(folder).filePath(current.fileName()), QString(), nullptr,
      QFileDialog::DontUseNativeDialog);
  if (!chosen.isEmpty()) setText(TextOfChosenFile(chosen));
}

}  // namespace zestawnica
