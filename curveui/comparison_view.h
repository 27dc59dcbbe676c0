#pragma once
// The runs' comparison in the window: the table of the differences at the
// common speeds (what "Save comparison" writes), and above it, in words, what
// the table leaves out and why: a run whose speeds do not overlap the base's,
// a run without results, a speed a run gives twice.

#include <QWidget>

class QLabel;
class QTableView;

namespace curveui {

class ComparisonModel;
class RunList;

class ComparisonView : public QWidget {
    Q_OBJECT
public:
    explicit ComparisonView(RunList& runs, QWidget* parent = nullptr);

    // Compares the checked runs again, as they are now.
    void refresh();
    // Whether the table is the comparison of the runs as they are (none is being corrected).
    bool ready() const { return ready_; }
    // Whether there is a table to save: ready, and some run overlaps the base.
    bool comparable() const;

    ComparisonModel* model() const { return model_; }
    QTableView* table() const { return table_; }
    QLabel* noteLabel() const { return note_; }

private:
    RunList& runs_;
    ComparisonModel* model_ = nullptr;
    QTableView* table_ = nullptr;
    QLabel* note_ = nullptr;
    bool ready_ = false;
};

} // namespace curveui
