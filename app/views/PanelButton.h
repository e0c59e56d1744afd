#pragma once

#include <QAbstractButton>
#include <functional>

namespace quorvel {

// A row button spanning its panel's width: the label on the leading side, a highlight in the
// accent colour (with white text) while the pointer is over an enabled button.
class PanelButton : public QAbstractButton {
    Q_OBJECT

public:
    // `label` becomes the button's child; clicks anywhere on the row run `action`.
    PanelButton(QWidget* label, std::function<void()> action, QWidget* parent = nullptr);
    // The common form: a symbol and a title, the title also the accessible name.
    PanelButton(const QString& symbol, const QString& title, std::function<void()> action,
                QWidget* parent = nullptr);

    QWidget* label() const { return label_; }
    // For a button of the common form: a new title, also the accessible name.
    void setTitle(const QString& title);
    bool hovering() const { return hovering_; }
    // What the highlight shows: hovering over an enabled button.
    bool highlighted() const { return hovering_ && isEnabled(); }

    // A label of a symbol icon and a plain-text title, 8 points apart.
    static QWidget* symbolLabel(const QString& symbol, const QString& title);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setHovering(bool hovering);
    void updateLook();

    QWidget* label_;
    bool hovering_ = false;
    bool whiteText_ = false;
};

}  // namespace quorvel
