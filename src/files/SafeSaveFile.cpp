#include "SafeSaveFile.h"

#ifdef _WIN32
#include <QFileInfo>
#else
#include <sys/stat.h>
#endif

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

// The new file gets the old one's permissions even where the user may write over a file that
// forbids writing (root over a read-only file), which QSaveFile leaves at the default.
void keepPermissionsOf(const QString& fileName, QSaveFile& file) {
    std::error_code error;
    const auto old = std::filesystem::status(pathOf(fileName), error);
    if (old.type() != std::filesystem::file_type::regular) {
        return;
    }
    const auto mode = static_cast<unsigned>(old.permissions() & std::filesystem::perms::mask);
#ifdef _WIN32
    const bool kept = file.setPermissions(QFileInfo(fileName).permissions());
#else
    const bool kept = ::fchmod(file.handle(), static_cast<mode_t>(mode)) == 0;
#endif
    if (!kept) {
        file.cancelWriting();
        file.commit();
        throw cannotSave(fileName, "its permissions cannot be kept");
    }
}

}  // namespace

SafeSaveFile::SafeSaveFile(const QString& fileName) : fileName_(fileName), file_(fileName) {
    refuseWhatIsNoFile(fileName_);
    if (!file_.open(QIODevice::WriteOnly)) {
        throw cannotSave(fileName_, file_.errorString().toStdString());
    }
    keepPermissionsOf(fileName_, file_);
}

void SafeSaveFile::commit() {
    refuseWhatIsNoFile(fileName_);
    // Bytes still buffered are written now: a failure there (a full disk) must not let a
    // shortened file take the old one's place.
    if (!file_.flush()) {
        const std::string why = file_.errorString().toStdString();
        file_.cancelWriting();
        file_.commit();
        throw cannotSave(fileName_, why);
    }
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
