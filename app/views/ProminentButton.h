#pragma once

#include <QColor>
#include <QPushButton>

class QPalette;

namespace quorvel {

// The look of a window's main action (a prominent button): a rounded rectangle filled with the
// desktop's accent colour, its title and symbol in the colour of highlighted text. In every
// other way a push button: it can be the default button, takes Return, focus and clicks alike.
// The title is shown exactly as given ("&" is no mnemonic).
class ProminentButton : public QPushButton {
    Q_OBJECT

public:
    explicit ProminentButton(const QString& title, QWidget* parent = nullptr);

    // The title as shown.
    const QString& title() const { return title_; }
    // The title as drawn in the present width: cut in the middle with "…" only when the button
    // is made narrower than it asks to be.
    QString shownTitle() const;

    // The colours of every prominent control (this button and the prominent pill): the fill, a
    // little darker while pressed and faint while disabled, and the text on it.
    static QColor fill(const QPalette& palette, bool enabled, bool down);
    static QColor textColour(const QPalette& palette, bool enabled);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect contentRoom() const;

    QString title_;
};

}  // namespace quorvel
