#include "SafeSaveFile.h"

#include <filesystem>
#include <string>

#include "FileAccess.h"

namespace clavix {

namespace {

std::filesystem::path pathOf(const QString& fileName) {
    return std::filesystem::path(fileName.toStdU16String());
}

FileAccessError cannotSave(const QString& fileName, const std::string& why) {
    return FileAccessError("Cannot save '" + pathForMessage(pathOf(fileName)) + "': " + why);
}

// Checked before the temporary file is made and again before it takes the name, so that a
// FIFO or device put in place meanwhile is not replaced either.
void refuseWhatIsNoFile(const QString& fileName) {
    if (const auto refusal = refusalToReplace(pathOf(fileName))) {
        throw cannotSave(fileName, "it is " + std::string(refusalText(*refusal)) +
                                       ", and only a file is ever replaced");
    }
}

}  // namespace

SafeSaveFile::SafeSaveFile(const QString& fileName) : fileName_(fileName), file_(fileName) {
    refuseWhatIsNoFile(fileName_);
    if (!file_.open(QIODevice::WriteOnly)) {
        throw cannotSave(fileName_, file_.errorString().toStdString());
    }
}

void SafeSaveFile::commit() {
    refuseWhatIsNoFile(fileName_);
    if (!file_.commit()) {
        throw cannotSave(fileName_, file_.errorString().toStdString());
    }
}

void saveFileBytes(const QString& fileName, QByteArrayView bytes) {
    SafeSaveFile file(fileName);
    if (file.device().write(bytes.data(), bytes.size()) != bytes.size()) {
        throw cannotSave(fileName, file.device().errorString().toStdString());
    }
    file.commit();
}

}  // namespace clavix
