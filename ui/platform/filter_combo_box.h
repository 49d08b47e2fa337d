#pragma once

#include <QComboBox>
#include <QString>

// The choice of which names the file list shows: the descriptions of a
// "description|mask|..." filter. It hands masks to the file list; the matching
// itself is the file list's.

namespace plaindoc {

class FileListBox;

class FilterComboBox : public QComboBox {
  Q_OBJECT

 public:
  explicit FilterComboBox(QWidget* parent = nullptr);

  // Replaces the entries; the first one is selected afterwards. The file list's mask
  // is not touched. A description without a mask gets the empty mask.
  void SetFilter(const QString& filter);
  QString Filter() const { return filter_; }

  void SetFileList(FileListBox* files) { files_ = files; }
  FileListBox* FileList() const { return files_; }

  // The mask of entry `index`; empty when there is no such entry.
  QString MaskAt(int index) const;

  // Hands the selected entry's mask to the file list, which reads its list anew.
  // With nothing selected, the last entry is selected first. Selecting an entry with
  // setCurrentIndex() does not do this by itself; the user's choice does.
  void ApplyMask();

 private:
  QString filter_;
  FileListBox* files_ = nullptr;
};

}  // namespace plaindoc
