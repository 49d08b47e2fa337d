#pragma once

#include <QListWidget>
#include <QString>

// The directory being browsed: its path from "/" down, then its subdirectories, and
// the process's current directory kept equal to it. Entering a directory is the only
// thing it does to the file system; it never creates, renames or removes one.

namespace plaindoc {

class FileListBox;

class DirectoryListBox : public QListWidget {
  Q_OBJECT

 public:
  // Shows the current directory.
  explicit DirectoryListBox(QWidget* parent = nullptr);

  // Enters `path` (a relative one from the current directory): makes it the current
  // directory, lists it, hands it to the file list and emits DirectoryChanged.
  // Throws IoError, changing nothing, when it cannot be entered.
  void SetDirectory(const QString& path);
  // Absolute, without a trailing "/" except for "/" itself.
  QString Directory() const { return directory_; }

  // The list that follows this directory; it is handed the directory at once.
  void SetFileList(FileListBox* files);
  FileListBox* FileList() const { return files_; }

 signals:
  void DirectoryChanged(const QString& absolutePath);

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Fill();
  // Enters the directory of an entry chosen by the user, reporting any failure.
  void Open(QListWidgetItem* entry);

  QString directory_;
  FileListBox* files_ = nullptr;
};

}  // namespace plaindoc
