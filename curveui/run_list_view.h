#pragma once
// The runs in the window: each with its check box (compared or not) and how
// far its correction is, the choice of the base, and a button that takes a
// run out of the list. Choosing a run shows it in the window (its settings,
// its rows), where its settings are changed as a single file's are.

#include <QWidget>

#include <cstddef>
#include <optional>

class QComboBox;
class QPushButton;
class QTreeWidget;

namespace curveui {

class RunList;

class RunListView : public QWidget {
    Q_OBJECT
public:
    explicit RunListView(RunList& runs, QWidget* parent = nullptr);

    // The run the window shows: the list's current one, without telling anyone.
    void setShown(std::optional<std::size_t> run);

    QTreeWidget* list() const { return list_; }
    QComboBox* baseBox() const { return base_; }
    QPushButton* removeButton() const { return remove_; }

signals:
    void runChosen(std::size_t run);   // to be shown
    void removeAsked(std::size_t run); // to be taken out of the list

private:
    void fill();
    void showStatus();

    RunList& runs_;
    QTreeWidget* list_ = nullptr;
    QComboBox* base_ = nullptr;
    QPushButton* remove_ = nullptr;
    std::optional<std::size_t> shown_;
    bool quiet_ = false;
};

} // namespace curveui
