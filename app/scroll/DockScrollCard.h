#pragma once

#include <QWidget>
#include <cstddef>

class QLabel;
class QProgressBar;

namespace quorvel {

class AppModel;
class DockScrollState;
struct Profile;

// The card shown while scrolling over the Dock: "Switch the Dock to" the previewed profile, its
// first apps, where it stands in the list, the countdown and how to stop. Empty while no
// profile of the library is previewed. Follows the state and the library by observation.
class DockScrollCard : public QWidget {
    Q_OBJECT

public:
    static constexpr int maxIcons = 9;
    static constexpr int iconSize = 34;
    static constexpr int minimumWidth = 340;
    static constexpr int outerMargin = 4;

    DockScrollCard(DockScrollState& state, AppModel& model, QWidget* parent = nullptr);

    bool isEmpty() const { return empty_; }
    QProgressBar* progressBar() const { return progress_; }

    // Builds and paints, off screen and on a card of its own, the cards the first notch can
    // show, so that the first card shown does not wait for fonts, the icon theme, symbol and
    // tile images and the style's first layout. Nothing shows; no card on screen changes.
    static void paintAhead(AppModel& model, qreal devicePixelRatio);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    void fill(const Profile& profile, std::ptrdiff_t position, std::size_t count);
    void showProgress();

    DockScrollState& state_;
    AppModel& model_;
    QWidget* body_ = nullptr;
    QProgressBar* progress_ = nullptr;
    bool empty_ = true;
};

}  // namespace quorvel
