#pragma once

#include <QStringList>
#include <QStyledItemDelegate>

class QComboBox;

namespace clavix {

// The session selector's drop-down list: beside each entry's shown text (the session number)
// the session's trading date and record count, in columns. The entry's text stays the number;
// the two columns come from kSessionDetailRole, and a screen reader reads all three.
class SessionListDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int kSessionDetailRole = Qt::UserRole + 1;

    explicit SessionListDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// Gives the selector's entry its columns ("Fri 11 Dec 2026", "18,885 presses"); the text a
// screen reader reads becomes "348, Fri 11 Dec 2026, 18,885 presses". The list widens to fit.
void setSessionDetail(QComboBox& selector, int index, const QStringList& columns);

// The drop-down list's text of an entry, as a screen reader reads it.
QString sessionEntrySpoken(const QComboBox& selector, int index);

}  // namespace clavix
