/*
 * Prepares text for labels, mnemonic-reading titles and tool tips so that Qt shows its characters
 * literally.
 */
#include "app/views/PlainText.h"

#include <QLabel>
#include <QTextDocument>

namespace quorvel::PlainText {

QLabel* label(const QString& text, QWidget* parent, bool wrap) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setWordWrap(wrap);
    label->setText(text);
    return label;
}

QString escapingMnemonics(const QString& text) {
    QString escaped = text;
    escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return escaped;
}

QString toolTip(const QString& text) {
    if (!Qt::mightBeRichText(text)) return text;
    // Escaping alone could leave text that Qt no longer takes for rich, showing the entities
    // themselves; the enclosing tag makes Qt decode them.
    return QStringLiteral("<qt>") + text.toHtmlEscaped() + QStringLiteral("</qt>");
}

}  // namespace quorvel::PlainText
