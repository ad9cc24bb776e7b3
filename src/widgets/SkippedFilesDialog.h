#pragma once

#include <QDialog>
#include <QString>
#include <utility>
#include <vector>

class QTableWidget;

namespace clavix {

// The files of a set that could not be read, each with the reader's message, in a table a
// screen reader reads as such; Ctrl+C in it copies the selected lines as text.
class SkippedFilesDialog : public QDialog {
    Q_OBJECT

public:
    using SkippedFile = std::pair<QString, QString>;  // the file, the message

    SkippedFilesDialog(const std::vector<SkippedFile>& files, QWidget* parent);

    QTableWidget* table() const { return table_; }

private:
    QTableWidget* table_ = nullptr;
};

// "1 file skipped", "3 files skipped".
QString skippedFilesText(std::size_t files);

}  // namespace clavix
