#include "SkippedFilesDialog.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace clavix {

SkippedFilesDialog::SkippedFilesDialog(const std::vector<SkippedFile>& files, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("dlgSkippedFiles"));
    setWindowTitle(skippedFilesText(files.size()));

    table_ = new QTableWidget(static_cast<int>(files.size()), 2, this);
    table_->setObjectName(QStringLiteral("tblSkippedFiles"));
    table_->setAccessibleName(tr("Files that could not be read"));
    table_->setHorizontalHeaderLabels({tr("File"), tr("Message")});
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    for (int row = 0; row < static_cast<int>(files.size()); ++row) {
        const SkippedFile& file = files[static_cast<std::size_t>(row)];
        table_->setItem(row, 0, new QTableWidgetItem(file.first));
        table_->setItem(row, 1, new QTableWidgetItem(file.second));
    }
    table_->resizeColumnToContents(0);
    table_->setCurrentCell(0, 0);

    auto* copy = new QAction(tr("Copy"), table_);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetShortcut);
    table_->addAction(copy);
    connect(copy, &QAction::triggered, this, [this] {
        QStringList lines;
        for (int row = 0; row < table_->rowCount(); ++row) {
            if (table_->item(row, 0)->isSelected()) {
                lines << table_->item(row, 0)->text() + '\t' + table_->item(row, 1)->text();
            }
        }
        QApplication::clipboard()->setText(lines.join(QStringLiteral("\r\n")));
    });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_);
    layout->addWidget(buttons);
    resize(560, 240);
}

QString skippedFilesText(std::size_t files) {
    return files == 1 ? SkippedFilesDialog::tr("1 file skipped")
                      : SkippedFilesDialog::tr("%1 files skipped").arg(files);
}

}  // namespace clavix
