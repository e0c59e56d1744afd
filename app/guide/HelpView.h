#pragma once

#include <QUrl>
#include <QWidget>
#include <optional>
#include <vector>

#include "app/guide/HelpTopic.h"

class QListWidget;
class QScrollArea;

namespace quorvel {

class Workspace;

// The help window's content: the topics on the left, the chosen topic's text on the right. The
// chosen topic lives as long as the view, so a window that keeps its view keeps it too. Links
// go to the desktop through the workspace. Main thread only.
class HelpView : public QWidget {
    Q_OBJECT

public:
    using Topic = HelpTopic;

    static constexpr const char* firstTopic = "start";
    static constexpr int columnWidth = 640;  // the text column at its widest
    static constexpr int padding = 24;       // around the text column

    explicit HelpView(Workspace& workspace, QWidget* parent = nullptr);

    // Every topic, looked up anew in the current language.
    static std::vector<Topic> topics() { return HelpTopic::all(); }

    // The identifier of the chosen topic; none when nothing is chosen in the list.
    const std::optional<QString>& selection() const { return selection_; }
    void setSelection(const std::optional<QString>& id);
    // The topic the detail shows: none when nothing is chosen or the choice names no topic.
    std::optional<Topic> shownTopic() const;

    // The support topic's two links, in their order.
    struct Link {
        QString label;
        QUrl url;
    };
    static std::vector<Link> supportLinks();

signals:
    void selectionChanged();

private:
    void takeListSelection();
    void showSelectionInList();
    void showDetail();
    QWidget* makeDetail(const Topic& topic);

    Workspace& workspace_;
    std::optional<QString> selection_;
    QListWidget* list_;
    QScrollArea* detail_;
};

}  // namespace quorvel
