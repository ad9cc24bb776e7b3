#include <gtest/gtest.h>

#ifndef _WIN32
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <fstream>
#include <sstream>

#include "Fifo.h"
#include "FileKinds.h"
#include "FilterBuilderDialog.h"
#include "FilterFile.h"
#include "GridColumns.h"

namespace clavix::testing {
namespace {

// FIFOs and device nodes: POSIX systems only.
// The builder's Open answers at once for what is no filter file and keeps the tree; its Save As
// leaves such an entry as it was.
TEST(FilterBuilderFiles, openAndSaveAsRefuseWhatIsNoFilterFile) {
    FilterGroup root;
    root.children.emplace_back(
        FilterCondition::compare(kStation, FilterOperator::Equal, Value::smallInt(2)));
    FilterBuilderDialog builder(root);
    TempFolder folder;
    for (const auto& entry : makeFileKinds(folder, "voids.flt", "clavix-filter 1\n")) {
        if (entry.kind == FileKind::Regular || entry.kind == FileKind::Unreadable) {
            continue;
        }
        SCOPED_TRACE(entry.name);
        const QString path = QString::fromStdString(entry.path.string());
        const std::string before = entryState(entry.path);
        std::string opened;
        std::string saved;
        EXPECT_TRUE(returnsByItself(entry.path, [&] {
            try {
                builder.openFile(path);
            } catch (const FilterFileError& error) {
                opened = error.what();
            }
            try {
                builder.saveFile(path);
            } catch (const FilterFileError& error) {
                saved = error.what();
            }
        }));
        const std::string what = entry.kind == FileKind::Folder ? "a folder"
                                 : entry.kind == FileKind::Fifo ? "a pipe"
                                                                : "a device";
        EXPECT_EQ(opened, "'" + entry.path.string() + "' is " + what + ", not a filter file");
        EXPECT_EQ(saved, "Cannot save '" + entry.path.string() + "': it is " + what +
                             ", and only a file is ever replaced");
        EXPECT_EQ(entryState(entry.path), before);
        EXPECT_EQ(builder.root(), root);
    }
}

std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// What Save As did when the user typed name into its file dialog and, asked whether to replace
// a file, said No.
struct SaveAsRun {
    std::string question;  // the overwrite question, if one was asked
    bool dialogStayed = false;
};

SaveAsRun saveAsTyping(FilterBuilderDialog& builder, const std::filesystem::path& name) {
    SaveAsRun run;
    QTimer::singleShot(0, &builder, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
            ->setText(QString::fromStdString(name.string()));
        QTimer::singleShot(0, dialog, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                run.question = box->text().toStdString();
                box->button(QMessageBox::No)->click();
            }
        });
        QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
        run.dialogStayed = dialog->isVisible();
        if (run.dialogStayed) {
            dialog->reject();
        }
    });
    for (auto* button : builder.findChildren<QPushButton*>()) {
        if (button->text() == QStringLiteral("&Save As...")) {
            button->click();
        }
    }
    return run;
}

// The suffix is the dialog's: it asks before replacing the file it names, and it adds ".flt"
// to a name without one also in a folder whose name holds a dot.
TEST(FilterBuilderFiles, saveAsAddsTheSuffixBeforeAskingToReplace) {
    FilterBuilderDialog builder(FilterGroup{});
    TempFolder folder;
    const auto dotted = folder / "head.office";
    std::filesystem::create_directory(dotted);
    std::ofstream(dotted / "voids.flt") << "kept";

    const SaveAsRun replacing = saveAsTyping(builder, dotted / "voids");
    EXPECT_NE(replacing.question.find("voids.flt already exists"), std::string::npos)
        << replacing.question;
    EXPECT_TRUE(replacing.dialogStayed);
    EXPECT_EQ(fileText(dotted / "voids.flt"), "kept");

    const SaveAsRun fresh = saveAsTyping(builder, dotted / "refunds");
    EXPECT_EQ(fresh.question, "");
    EXPECT_EQ(fileText(dotted / "refunds.flt").rfind("clavix-filter 1", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(dotted / "refunds"));
}

}  // namespace
}  // namespace clavix::testing
#endif
