#pragma once

#include <QByteArrayView>
#include <QSaveFile>
#include <QString>

namespace clavix {

// The one way the program saves a file: to a new name or over a regular file (through a link,
// the file it points to), never over a folder, a device or a FIFO, which are refused and left
// as they were. The bytes go to a temporary file in the same folder, which takes the old
// file's place, and its permissions, only once it is whole. Failures throw FileAccessError
// with a message that names the file.
class SafeSaveFile {
public:
    explicit SafeSaveFile(const QString& fileName);

    QIODevice& device() { return file_; }
    void commit();

private:
    QString fileName_;
    QSaveFile file_;
};

void saveFileBytes(const QString& fileName, QByteArrayView bytes);

}  // namespace clavix
