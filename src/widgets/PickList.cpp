/*
 * Turns a non-editable QComboBox into a type-to-pick list. Each printable key builds a prefix from
 * the first typedLength_ characters of the selected text plus the new text, and pickByTyping
 * selects the first entry that starts with it. typedLength_ is shared by the key handling,
 * pickByTyping and paintEvent. It drops to zero on activation, on focus-in, on setValue, on
 * clearing and on any key passed to QComboBox. selected() comes only from QComboBox::activated,
 * and exited() comes from application-wide focus changes.
 */
#include "PickList.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <algorithm>

namespace clavix {

namespace {

bool isTypedText(const QKeyEvent& event) {
    const QString typed = event.text();
    if (typed.isEmpty() ||
        (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        return false;
    }
    // Every character must be printable, so keys whose text is a control character are not treated
    // as typing.
    return std::all_of(typed.begin(), typed.end(), [](QChar c) { return c.isPrint(); });
}

// Decides which remaining keys QComboBox sees; any other key is ignored here and goes on to the
// parent.
bool isPassedToComboBox(const QKeyEvent& event) {
    switch (event.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return true;
        default:
            // Keys without text: arrows, pages, F4. A control character would reach the
            // combo box's own type-ahead, which runs the select handler.
            return event.text().isEmpty();
    }
}

}  // namespace

PickList::PickList(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    setMaxVisibleItems(8);
    // activated fires only when the user chooses an entry, so the setCurrentIndex calls in
    // setValue and pickByTyping never emit selected().
    connect(this, &QComboBox::activated, this, [this] {
        typedLength_ = 0;
        emit selected();
    });
    // Application-wide, so focusChanged sees every focus move in the program and picks out the
    // ones that leave this list.
    connect(qApp, &QApplication::focusChanged, this, &PickList::focusChanged);
}

void PickList::addEntry(const QString& text, const QString& value) {
    const int selectedBefore = currentIndex();
    addItem(text, value);
    // A combo box selects its first entry by itself; here only the caller selects.
    if (currentIndex() != selectedBefore) {
        setCurrentIndex(selectedBefore);
    }
}

void PickList::clearEntries() {
    clear();
    typedLength_ = 0;
}

QString PickList::entryValue(int index) const {
    return itemData(index).toString();
}

QString PickList::text() const {
    return currentIndex() >= 0 ? itemText(currentIndex()) : QString();
}

QString PickList::value() const {
    QString shown = text();
    for (int i = 0; i < count(); ++i) {
        // Letter case is ignored, so of two entries that differ only in case, the first one's
        // value is returned.
        if (itemText(i).compare(shown, Qt::CaseInsensitive) == 0) {
            const QString entry = entryValue(i);
            return entry.isEmpty() ? shown : entry;
        }
    }
    return shown;
}

void PickList::setValue(const QString& value) {
    typedLength_ = 0;
    for (int i = 0; i < count(); ++i) {
        const QString entry = entryValue(i);
        // An entry with an empty value is matched by its shown text instead.
        if ((entry.isEmpty() ? itemText(i) : entry) == value) {
            setCurrentIndex(i);
            return;
        }
    }
    // When nothing matches, an unknown value clears the selection.
    setCurrentIndex(-1);
}

void PickList::pickByTyping(const QString& typed) {
    for (int i = 0; i < count(); ++i) {
        if (itemText(i).startsWith(typed, Qt::CaseInsensitive)) {
            setCurrentIndex(i);
            // With entries "Apple" and "Banana", typing "b" selects Banana with typedLength_ 1 and
            // "ba" raises it to 2. "bx" matches nothing, so it beeps and leaves both the entry and
            // typedLength_ as they were.
            typedLength_ = static_cast<int>(typed.size());
            update();
            return;
        }
    }
    QApplication::beep();
}

void PickList::keyPressEvent(QKeyEvent* event) {
    // Accepted by default; only keys that are neither handled here nor passed on are ignored, so
    // that they propagate.
    event->accept();
    if (isTypedText(*event)) {
        // The prefix is taken from the selected entry's own text, so its letter case, not the case
        // typed, carries into the next search.
        pickByTyping(text().left(typedLength_) + event->text());
        return;
    }
    switch (event->key()) {
        case Qt::Key_Delete:
            // Delete clears the selection only while nothing has been typed; otherwise it does
            // nothing.
            if (currentIndex() >= 0 && typedLength_ == 0) {
                setCurrentIndex(-1);
            }
            return;
        case Qt::Key_Backspace:
            // Backspace shortens the prefix by one and picks again. At one typed character or none
            // it only drops the typed part and keeps the entry.
            if (typedLength_ > 1) {
                pickByTyping(text().left(typedLength_ - 1));
            } else {
                typedLength_ = 0;
                update();
            }
            return;
        default:
            break;
    }
    if (!isPassedToComboBox(*event)) {
        event->ignore();
        return;
    }
    typedLength_ = 0;
    update();
    QComboBox::keyPressEvent(event);
}

void PickList::focusInEvent(QFocusEvent* event) {
    typedLength_ = 0;
    QComboBox::focusInEvent(event);
}

void PickList::focusChanged(const QWidget* old, const QWidget* now) {
    // A switch to another window, the splash or the drop-down list included, is no exit.
    if (old == this && now != nullptr && now != this && now->window() == window()) {
        emit exited();
    }
}

void PickList::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The style draws the frame and arrow without text; the text is drawn by hand below so that
    // its typed and untyped parts can look different.
    option.currentText.clear();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);

    const QString shown = text();
    if (shown.isEmpty()) {
        return;
    }
    const QRect field =
        style()
            ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this)
            .adjusted(1, 0, -1, 0);
    // Clipped to the edit field so that long text never runs over the arrow.
    painter.setClipRect(field);
    const QPalette& colours = palette();
    if (!hasFocus()) {
        painter.setPen(colours.color(QPalette::Text));
        painter.drawText(field, Qt::AlignLeft | Qt::AlignVCenter, shown);
        return;
    }
    // While focused, the part the user did not type is highlighted, as a pick list shows it.
    const QString typed = shown.left(typedLength_);
    const QString rest = shown.mid(typedLength_);
    const QFontMetrics metrics = fontMetrics();
    const int typedWidth = metrics.horizontalAdvance(typed);
    const int top = field.top() + (field.height() - metrics.height()) / 2;
    // The highlight starts where the typed part ends and is one line high, centred: with
    // typedLength_ 2 on "Banana" it covers "nana".
    const QRect restRect(field.left() + typedWidth, top, metrics.horizontalAdvance(rest),
                         metrics.height());
    painter.fillRect(restRect, colours.brush(QPalette::Highlight));
    painter.setPen(colours.color(QPalette::Text));
    painter.drawText(field, Qt::AlignLeft | Qt::AlignVCenter, typed);
    painter.setPen(colours.color(QPalette::HighlightedText));
    painter.drawText(restRect, Qt::AlignLeft | Qt::AlignVCenter, rest);
}

}  // namespace clavix
