#pragma once

#include <QScrollArea>
#include <optional>
#include <string>
#include <vector>

#include "core/dock/DockLayout.h"
#include "core/dock/Uuid.h"

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace quorvel {

class AppModel;
class CoalescedRefresh;
class CurrentMatchSearch;
class DetailSection;
class SymbolPicker;

// The detail column of the profiles window for one profile: the model's last notice, the name
// and symbol, whether the Dock shows this profile or a button to switch to it, the Dock settings
// it keeps with a preview of its tiles, the tiles no longer on this Mac, and duplicate, export
// and delete. Every change goes through the model; the pane holds only the name being typed.
//
// Made for one profile and never re-pointed: the profiles window makes a fresh pane when the
// selection changes, and the old pane commits its name as it goes.
class ProfileDetailView : public QScrollArea {
    Q_OBJECT

public:
    ProfileDetailView(AppModel& model, const Uuid& id, QWidget* parent = nullptr);
    ~ProfileDetailView() override;

    const Uuid& profileId() const { return id_; }

    // Brings the pane up to date with the model now.
    void refresh();

    // Saves the name field's text: cleaned, a blank name puts the saved name back, a changed
    // one renames the profile; the field then shows the name as saved. Run on Return, when the
    // field loses the focus, when the pane goes and when the model wants pending edits (a quit).
    void commitName();

    // The name commit without the field: the text the field should show afterwards, or none
    // when the profile no longer exists (the field is then left as it is).
    static std::optional<QString> committedName(AppModel& model, const Uuid& id,
                                                const QString& fieldText);

    QLineEdit* nameField() const { return nameField_; }
    SymbolPicker* symbolPicker() const { return picker_; }
    QPushButton* switchButton() const { return switchButton_; }
    // Shown instead of the switch button while the Dock shows this profile.
    QWidget* currentMark() const { return currentMark_; }
    // False while the profile does not exist.
    bool showsProfile() const;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void build();
    QWidget* buildNameRow();
    QWidget* buildSwitchRow();
    void buildDockSection();
    void buildActionsSection();
    // Puts Duplicate, Export… and Delete Profile where they show whole.
    void placeActions();
    void showDockValues(const DockLayout& layout, const std::vector<QString>& values);
    void showSkipped(const std::vector<DockTile>& skipped);
    bool isCurrent() const;
    // True while the field holds text that differs from the saved name (typing not yet saved).
    bool nameTyped() const;

    AppModel& model_;
    const Uuid id_;
    CoalescedRefresh* refresh_;
    CurrentMatchSearch* matchSearch_;
    std::optional<std::string> savedName_;

    QWidget* content_ = nullptr;
    QLabel* title_ = nullptr;
    DetailSection* noticeSection_ = nullptr;
    QLabel* notice_ = nullptr;
    QLineEdit* nameField_ = nullptr;
    SymbolPicker* picker_ = nullptr;
    QPushButton* switchButton_ = nullptr;
    QWidget* currentMark_ = nullptr;
    DetailSection* dockSection_ = nullptr;
    QVBoxLayout* previewSlot_ = nullptr;
    QWidget* preview_ = nullptr;
    std::optional<DockLayout> previewLayout_;
    std::vector<QLabel*> values_;
    DetailSection* skippedSection_ = nullptr;
    DetailSection* actions_ = nullptr;
    std::vector<DockTile> skippedShown_;
    bool skippedBuilt_ = false;
};

}  // namespace quorvel
