/*
 * Puts copied text on the clipboard and adds an HTML format. formats() lists text/html before any
 * HTML exists, and retrieveData builds it from text() on the first request.
 */
#include "ClipboardMimeData.h"

#include "ClipboardText.h"

namespace clavix {

namespace {

const QString kHtml = QStringLiteral("text/html");

}  // namespace

ClipboardMimeData::ClipboardMimeData(const QString& text) {
    setText(text);
}

QStringList ClipboardMimeData::formats() const {
    QStringList offered = QMimeData::formats();
    if (!offered.contains(kHtml)) {
        offered.append(kHtml);
    }
    return offered;
}

QVariant ClipboardMimeData::retrieveData(const QString& mimeType, QMetaType type) const {
    if (mimeType != kHtml) {
        return QMimeData::retrieveData(mimeType, type);
    }
    // html_ is mutable so the const retrieveData can cache the built HTML; later requests for
    // text/html return it without building again.
    if (!html_) {
        html_ = clipboardHtml(text());
    }
    return *html_;
}

}  // namespace clavix
