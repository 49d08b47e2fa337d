/*
 * Shows the browsed path as an indented chain of open folders with the subdirectories beneath, and
 * turns a double click or Return into a change of directory. User input reaches SetDirectory
 * through Open, which reports failures, while other callers get the exception themselves.
 * SetDirectory changes the process's directory, then rebuilds the rows with Fill and passes the
 * result to the file list and the signal's listeners. Each row carries its own path and depth, so
 * neither opening nor drawing has to parse its text.
 */
#include "ui/platform/directory_list_box.h"

#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cerrno>

#include "batch/errors.h"
#include "batch/name_order.h"
#include "ui/platform/error_report.h"
#include "ui/platform/file_list_box.h"
#include "ui/platform/wildcard.h"

namespace plaindoc {

namespace {

constexpr int kPathRole = Qt::UserRole;       // the absolute path an entry opens
constexpr int kDepthRole = Qt::UserRole + 1;  // how many levels below "/" it lies

// Draws each entry indented by its depth, so the list reads as a path and its branches.
class IndentDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem indented(option);
    indented.rect.setLeft(option.rect.left() + Indent(option, index));
    QStyledItemDelegate::paint(painter, indented, index);
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // Widened by the same indent that paint applies, so that deep entries are not cut short.
    return QStyledItemDelegate::sizeHint(option, index) + QSize(Indent(option, index), 0);
  }

 private:
  // Two average characters per level: at depth 3 with a 7 pixel average the indent is 42 pixels.
  static int Indent(const QStyleOptionViewItem& option, const QModelIndex& index) {
    return index.data(kDepthRole).toInt() * option.fontMetrics.averageCharWidth() * 2;
  }
};

}  // namespace

DirectoryListBox::DirectoryListBox(QWidget* parent)
    : QListWidget(parent), directory_(QDir::currentPath()) {
  setItemDelegate(new IndentDelegate(this));
  Fill();
}

// Since chdir comes first, a failure leaves the list, the file list and the listeners as they
// were. Fill reads directory_, so that is set before it, and the file list follows before the
// signal, so a slot finds both lists up to date.
void DirectoryListBox::SetDirectory(const QString& path) {
  if (::chdir(QFile::encodeName(path).constData()) != 0) throw IoErrorFromErrno(errno);
  // The path as the system resolved it, so that it always names the current directory.
  directory_ = QDir::currentPath();
  Fill();
  if (files_ != nullptr) files_->SetDirectory(directory_);
  emit DirectoryChanged(directory_);
}

void DirectoryListBox::SetFileList(FileListBox* files) {
  files_ = files;
  if (files_ != nullptr) files_->SetDirectory(directory_);
}

// For "/usr/share" the rows are "/" at depth 0, "usr" at 1, "share" at 2, then the sorted
// subdirectories at 3. For "/" the split gives no parts, so `here` stays on the first row.
void DirectoryListBox::Fill() {
  clear();
  const QIcon open_icon = style()->standardIcon(QStyle::SP_DirOpenIcon, nullptr, this);
  const QIcon closed_icon = style()->standardIcon(QStyle::SP_DirClosedIcon, nullptr, this);
  const auto add = [this](const QIcon& icon, const QString& text, const QString& path, int depth) {
    auto* entry = new QListWidgetItem(icon, text, this);
    entry->setData(kPathRole, path);
    entry->setData(kDepthRole, depth);
    return entry;
  };

  QListWidgetItem* here = add(open_icon, QStringLiteral("/"), QStringLiteral("/"), 0);
  QString path;
  int depth = 0;
  for (const QString& part : directory_.split(u'/', Qt::SkipEmptyParts)) {
    path += u'/' + part;
    here = add(open_icon, part, path, ++depth);
  }

  QStringList names;
  QDirIterator it(directory_, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
  while (it.hasNext()) {
    const QString name = it.nextFileInfo().fileName();
    if (!name.startsWith(u'.')) names << name;
  }
  std::sort(names.begin(), names.end(),
            [](const QString& a, const QString& b) { return FileNameLess(Utf16(a), Utf16(b)); });
  // The root already ends in a slash; adding another would give "//usr".
  const QString prefix = directory_ == u'/' ? directory_ : directory_ + u'/';
  for (const QString& name : names) add(closed_icon, name, prefix + name, depth + 1);

  // With the entered directory current, pressing Return at once enters it again, which rereads it.
  setCurrentItem(here);
}

void DirectoryListBox::Open(QListWidgetItem* entry) {
  // Copied first: entering the directory rebuilds the list and deletes `entry`.
  const QString path = entry->data(kPathRole).toString();
  Guarded(this, [&] { SetDirectory(path); });
}

void DirectoryListBox::mouseDoubleClickEvent(QMouseEvent* event) {
  QListWidgetItem* entry = itemAt(event->position().toPoint());
  // Other buttons and clicks beside the entries keep the base class's behaviour.
  if (event->button() != Qt::LeftButton || entry == nullptr) {
    QListWidget::mouseDoubleClickEvent(event);
    return;
  }
  event->accept();
  Open(entry);
}

void DirectoryListBox::keyPressEvent(QKeyEvent* event) {
  if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
    QListWidget::keyPressEvent(event);
    return;
  }
  // Taken here even without an entry, so that the dialog's default button stays unpressed.
  event->accept();
  if (QListWidgetItem* entry = currentItem()) Open(entry);
}

}  // namespace plaindoc
