#pragma once

#include <QMimeData>
#include <QString>
#include <optional>

namespace clavix {

// Copied rows on the clipboard: their text, and the same rows as an HTML table
// (clipboardHtml) offered beside it but made only when a paste target asks for it; most
// pastes take the text, and the table of a million rows costs more than the text itself.
class ClipboardMimeData : public QMimeData {
    Q_OBJECT

public:
    explicit ClipboardMimeData(const QString& text);

    QStringList formats() const override;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    mutable std::optional<QString> html_;
};

}  // namespace clavix
