#pragma once

#include <QAbstractTableModel>
#include <QDialog>
#include <functional>
#include <vector>

#include "journal/journal_record.h"
#include "journal/journal_store.h"
#include "shell/dialogs.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace vexa {

class NumberSettings;
class WindowJournal;

// The journal's samples as a table, read a page at a time as the view
// scrolls to them, so that a long journal opens as fast as a short one.
class HistoryModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;
    // Shows what the query selects, from its first page. Throws JournalError.
    void setQuery(const JournalStore* store, JournalQuery query);
    // How many records the query selects in all.
    std::int64_t total() const { return static_cast<std::int64_t>(seqs_.size()); }
    const JournalRecord& record(int row) const { return records_[static_cast<std::size_t>(row)]; }

    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<JournalRecord> nextPage() const;

    const JournalStore* store_ = nullptr;
    JournalQuery query_;
    std::vector<std::int64_t> seqs_;     // of every record selected, in the table's order
    std::vector<JournalRecord> records_; // those read so far
    bool complete_ = true;
};

// The History window: the samples of past sessions from the journal of
// readings, newest first, with their inputs and results; filtered by a text
// and a range of dates. The samples chosen can be entered into the grid
// again, as Calculate enters them, or written out as CSV. Here the user
// also turns the journal off and on.
class HistoryWindow : public QDialog {
    Q_OBJECT

public:
    // `addToGrid` enters samples into the grid as Calculate would, oldest first.
    HistoryWindow(WindowJournal& journal, Dialogs& dialogs, const NumberSettings& numberSettings,
                  std::function<void(const std::vector<JournalRecord>&)> addToGrid, QWidget* parent = nullptr);

    // Reads the journal again and shows the window in front.
    void showHistory();
    // Reads the journal again with the filter as it stands.
    void refresh();

    // The export's file dialog, with the name it keeps.
    FileDialog ExportDialog;

private:
    JournalQuery query() const; // the filter, oldest first
    std::vector<JournalRecord> chosenRecords(bool allWhenNoneChosen) const;
    void addChosen();
    void exportChosen();
    void showState();

    WindowJournal& journal_;
    Dialogs& dialogs_;
    const NumberSettings& numberSettings_;
    std::function<void(const std::vector<JournalRecord>&)> addToGrid_;
    HistoryModel* model_;
    QLineEdit* filter_;
    QDateEdit* from_;
    QDateEdit* to_;
    QTableView* table_;
    QPushButton* addButton_;
    QPushButton* exportButton_;
    QCheckBox* keep_;
    QLabel* state_;
};

} // namespace vexa
