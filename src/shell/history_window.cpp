#include "shell/history_window.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

#include "fileio/safe_writer.h"
#include "journal/journal_csv.h"
#include "numbers/number_settings.h"
#include "shell/command_boundary.h"
#include "shell/window_journal.h"
#include "spreadsheet/spreadsheet_text.h"

namespace vexa {

namespace {

// The table's columns: when, what, the inputs, then the results as the grid
// showed them.
enum HistoryColumn {
    kTime,
    kName,
    kWine,
    kPathlength,
    kA450,
    kA520,
    kA570,
    kA630,
    kX,
    kY,
    kZ,
    kL,
    kC,
    kH,
    kA,
    kB,
    kSource,
    kHistoryColumnCount
};
const char* const kHistoryHeaders[kHistoryColumnCount] = {"Calculated", "Sample", "Wine", "mm", "450 nm", "520 nm",
                                                          "570 nm",     "630 nm", "X",    "Y",  "Z",      "L*",
                                                          "C*",         "h",      "a*",   "b*", "From"};

// Dates before this stand for "no limit" in the date fields.
const QDate kNoDate(2000, 1, 1);

QString text(const std::string& s)
{
    return QString::fromStdString(s);
}

// "2026-12-13T09:15:01.123+01:00" as "2026-12-13 09:15:01".
QString shownTime(const std::string& time)
{
    QString shown = text(time.substr(0, 19));
    if (shown.size() > 10)
        shown[10] = QLatin1Char(' ');
    return shown;
}

QDateEdit* dateField(const char* name, QWidget* parent)
{
    auto* field = new QDateEdit(parent);
    field->setObjectName(QLatin1String(name));
    field->setCalendarPopup(true);
    field->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    field->setMinimumDate(kNoDate);
    field->setSpecialValueText(QStringLiteral("any day"));
    field->setDate(kNoDate);
    return field;
}

std::string dateOf(const QDateEdit* field)
{
    return field->date() <= kNoDate ? std::string() : field->date().toString(Qt::ISODate).toStdString();
}

} // namespace

// Records read at a time.
constexpr std::size_t kPage = 200;

std::vector<JournalRecord> HistoryModel::nextPage() const
{
    const std::size_t first = records_.size();
    const std::size_t last = std::min(seqs_.size(), first + kPage) - 1;
    JournalQuery query = query_;
    query.seqRange = std::minmax(seqs_[first], seqs_[last]);
    std::vector<JournalRecord> page;
    store_->read(query, [&](JournalRecord&& record) { page.push_back(std::move(record)); });
    return page;
}

void HistoryModel::setQuery(const JournalStore* store, JournalQuery query)
{
    beginResetModel();
    store_ = store;
    query_ = std::move(query);
    records_.clear();
    seqs_.clear();
    complete_ = true;
    try {
        if (store_) {
            seqs_ = store_->sequence(query_);
            if (!seqs_.empty())
                records_ = nextPage();
            complete_ = records_.size() >= seqs_.size();
        }
    } catch (...) {
        endResetModel();
        throw;
    }
    endResetModel();
}

bool HistoryModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && !complete_;
}

void HistoryModel::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid() || complete_)
        return;
    std::vector<JournalRecord> page;
    try {
        page = nextPage();
    } catch (const std::exception&) {
        // The journal went away under the window: what is shown stays.
    }
    if (page.empty()) {
        complete_ = true;
        return;
    }
    const int first = static_cast<int>(records_.size());
    beginInsertRows({}, first, first + static_cast<int>(page.size()) - 1);
    std::move(page.begin(), page.end(), std::back_inserter(records_));
    endInsertRows();
    complete_ = records_.size() >= seqs_.size();
}

int HistoryModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(records_.size());
}

int HistoryModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kHistoryColumnCount;
}

QVariant HistoryModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    const JournalRecord& r = record(index.row());
    switch (index.column()) {
    case kTime:
        return shownTime(r.time);
    case kName:
        return text(r.name);
    case kWine:
        return text(r.wine);
    case kPathlength:
        return text(r.pathlengthText);
    case kA450:
    case kA520:
    case kA570:
    case kA630:
        return text(r.absorbanceTexts[static_cast<std::size_t>(index.column() - kA450)]);
    case kSource:
        return r.source == JournalSource::Window ? QStringLiteral("window") : QStringLiteral("vexa-batch");
    default:
        return text(r.cellTexts[static_cast<std::size_t>(index.column() - kX)]);
    }
}

QVariant HistoryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal && section >= 0 && section < kHistoryColumnCount)
        return QLatin1String(kHistoryHeaders[section]);
    return QAbstractTableModel::headerData(section, orientation, role);
}

HistoryWindow::HistoryWindow(WindowJournal& journal, Dialogs& dialogs, const NumberSettings& numberSettings,
                             std::function<void(const std::vector<JournalRecord>&)> addToGrid, QWidget* parent)
    : QDialog(parent),
      journal_(journal),
      dialogs_(dialogs),
      numberSettings_(numberSettings),
      addToGrid_(std::move(addToGrid))
{
    setObjectName(QStringLiteral("HistoryWindow"));
    setWindowTitle(QStringLiteral("VEXA - History"));
    resize(900, 500);

    filter_ = new QLineEdit(this);
    filter_->setObjectName(QStringLiteral("Filter"));
    filter_->setPlaceholderText(QStringLiteral("Name, wine, file, user or host"));
    filter_->setClearButtonEnabled(true);
    from_ = dateField("From", this);
    to_ = dateField("To", this);

    model_ = new HistoryModel(this);
    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("Samples"));
    table_->setModel(model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    table_->horizontalHeader()->setStretchLastSection(true);
    // Widths from the texts a column typically holds, not from its rows:
    // measuring a long journal's rows would cost more than reading them.
    const char* const kTypical[kHistoryColumnCount] = {"2026-12-31 23:59:59",
                                                       "Sample name 00",
                                                       "White, Brandy",
                                                       "mm",
                                                       "450 nm",
                                                       "520 nm",
                                                       "570 nm",
                                                       "630 nm",
                                                       "100.000",
                                                       "100.000",
                                                       "100.000",
                                                       "100.0",
                                                       "100.00",
                                                       "100.00",
                                                       "-100.00",
                                                       "-100.00",
                                                       "vexa-batch"};
    for (int column = 0; column < kHistoryColumnCount; ++column)
        table_->setColumnWidth(column, fontMetrics().horizontalAdvance(QLatin1String(kTypical[column])) + 16);

    keep_ = new QCheckBox(QStringLiteral("Keep a journal of calculated samples"), this);
    keep_->setObjectName(QStringLiteral("KeepJournal"));
    keep_->setChecked(journal_.keeping());
    state_ = new QLabel(this);
    state_->setObjectName(QStringLiteral("JournalState"));
    state_->setWordWrap(true);
    state_->setTextFormat(Qt::PlainText);
    addButton_ = new QPushButton(QStringLiteral("Add to grid"), this);
    addButton_->setObjectName(QStringLiteral("AddToGrid"));
    exportButton_ = new QPushButton(QStringLiteral("Export..."), this);
    exportButton_->setObjectName(QStringLiteral("Export"));
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("Close"));

    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("Filter:"), this));
    filters->addWidget(filter_, 1);
    filters->addWidget(new QLabel(QStringLiteral("From:"), this));
    filters->addWidget(from_);
    filters->addWidget(new QLabel(QStringLiteral("To:"), this));
    filters->addWidget(to_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(keep_);
    buttons->addStretch(1);
    buttons->addWidget(addButton_);
    buttons->addWidget(exportButton_);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(table_, 1);
    layout->addWidget(state_);
    layout->addLayout(buttons);

    ExportDialog.kind = FileDialog::Kind::Save;
    ExportDialog.fileName = QStringLiteral("journal.csv");
    ExportDialog.defaultExtension = QStringLiteral("csv");
    ExportDialog.filters = {QStringLiteral("CSV files (*.csv)")};

    connect(filter_, &QLineEdit::textChanged, this, &HistoryWindow::refresh);
    connect(from_, &QDateEdit::dateChanged, this, &HistoryWindow::refresh);
    connect(to_, &QDateEdit::dateChanged, this, &HistoryWindow::refresh);
    connect(keep_, &QCheckBox::toggled, this, [this](bool keep) {
        journal_.setKeeping(keep);
        showState();
    });
    connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { addButton_->setEnabled(table_->selectionModel()->hasSelection()); });
    connectCommand(dialogs_, addButton_, &QPushButton::clicked, this, [this] { addChosen(); });
    connectCommand(dialogs_, exportButton_, &QPushButton::clicked, this, [this] { exportChosen(); });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
}

void HistoryWindow::showHistory()
{
    keep_->setChecked(journal_.keeping());
    refresh();
    show();
    raise();
    activateWindow();
}

JournalQuery HistoryWindow::query() const
{
    JournalQuery query;
    query.text = filter_->text().toStdString();
    query.fromDate = dateOf(from_);
    query.toDate = dateOf(to_);
    return query;
}

void HistoryWindow::refresh()
{
    JournalQuery newestFirst = query();
    newestFirst.newestFirst = true;
    runCommand(dialogs_, [&] { model_->setQuery(journal_.store(), newestFirst); });
    addButton_->setEnabled(false);
    showState();
}

void HistoryWindow::showState()
{
    QString state;
    if (!journal_.keeping())
        state = QStringLiteral("The journal is off: samples calculated now are not recorded.");
    else if (!journal_.failure().isEmpty())
        state = QStringLiteral("The journal cannot be used: %1.").arg(journal_.failure());
    if (JournalStore* store = journal_.store()) {
        const auto count = model_->total();
        const QString where = QStringLiteral("%1 %2 · journal %3")
                                  .arg(count)
                                  .arg(count == 1 ? QStringLiteral("sample") : QStringLiteral("samples"))
                                  .arg(text(store->location()));
        state = state.isEmpty() ? where : state + QLatin1Char('\n') + where;
    }
    state_->setText(state);
    exportButton_->setEnabled(model_->total() > 0);
}

std::vector<JournalRecord> HistoryWindow::chosenRecords(bool allWhenNoneChosen) const
{
    std::vector<int> rows;
    for (const QModelIndex& index : table_->selectionModel()->selectedRows())
        rows.push_back(index.row());
    if (rows.empty() && allWhenNoneChosen) {
        // Every sample the filter selects, also those not read into the table yet.
        std::vector<JournalRecord> records;
        if (const JournalStore* store = journal_.store())
            store->read(query(), [&](JournalRecord&& record) { records.push_back(std::move(record)); });
        return records;
    }
    // Oldest first, as they were calculated.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    std::vector<JournalRecord> records;
    records.reserve(rows.size());
    for (int row : rows)
        records.push_back(model_->record(row));
    return records;
}

void HistoryWindow::addChosen()
{
    const std::vector<JournalRecord> records = chosenRecords(false);
    if (!records.empty())
        addToGrid_(records);
}

void HistoryWindow::exportChosen()
{
    const std::vector<JournalRecord> records = chosenRecords(true);
    if (records.empty() || !dialogs_.executeFileDialog(ExportDialog))
        return;
    const JournalCsv csv(csvDelimiterFor(numberSettings_.decimalSeparator()));
    std::string bytes = csv.header();
    for (const JournalRecord& record : records)
        bytes += csv.row(record);
    writeFileSafely(ExportDialog.fileName.toStdString(), bytes);
}

} // namespace vexa
