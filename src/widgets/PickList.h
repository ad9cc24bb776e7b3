#pragma once

#include <QComboBox>
#include <QString>

namespace clavix {

// A drop-down list of entries, each a shown text with a hidden value, from which the user can
// only pick: typing picks the first entry that begins with the characters typed so far and
// highlights the rest of its text; it never runs the select handler, unlike a stock combo
// box's type-ahead. Entries are never sorted.
class PickList : public QComboBox {
    Q_OBJECT

public:
    explicit PickList(QWidget* parent = nullptr);

    // Adds an entry at the end; the selection stays as it is.
    void addEntry(const QString& text, const QString& value);
    // Removes every entry; nothing is selected.
    void clearEntries();
    QString entryValue(int index) const;

    // The shown text of the selected entry; empty while none is selected.
    QString text() const;
    // The value of the first entry whose shown text equals text(), letter case ignored; text()
    // itself when that entry's value is empty or no entry matches.
    QString value() const;
    // Selects the first entry whose value (for an entry without one: whose shown text) equals
    // value exactly, or nothing when none does. Never emits selected().
    void setValue(const QString& value);
    // How many leading characters of the text the user typed; the rest shows highlighted.
    int typedLength() const { return typedLength_; }

signals:
    // The user chose an entry in the drop-down list or stepped to one with the arrow keys.
    void selected();
    // The focus moved from the selector to another control of its window.
    void exited();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void pickByTyping(const QString& typed);
    void focusChanged(const QWidget* old, const QWidget* now);

    // How many characters of the text the user typed; the rest of it is highlighted.
    int typedLength_ = 0;
};

}  // namespace clavix
