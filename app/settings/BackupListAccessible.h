#pragma once

#include <QAccessibleWidget>
#include <map>

namespace quorvel {

class BackupList;

// The backups list as assistive technology reads it. Its buttons are drawn, not widgets, so
// nothing would name them: each backup is a list item read as its kind and date, holding a
// "Restore…" button whose press asks for that backup like a click does (and does nothing while
// restoring is off). Keyboard focus stays with the list's rows, as on screen.
class BackupListAccessible : public QAccessibleWidget {
public:
    explicit BackupListAccessible(BackupList* list);
    ~BackupListAccessible() override;

    // Makes the interface of a BackupList; none for any other object.
    static QAccessibleInterface* create(const QString& className, QObject* object);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

private:
    BackupList* list() const;

    // The rows' interfaces made so far, by row; they live as long as this one.
    mutable std::map<int, QAccessible::Id> rows_;
};

}  // namespace quorvel
