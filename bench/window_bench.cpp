// The main window's commands, each timed as a whole the way a user runs it:
// the click, the handler and the repaint it causes (the events are processed
// inside the timing). Headless: the windows draw on the offscreen platform.
//
//   Calculate      a valid sample typed in, the button pressed (the grid is
//                  cleared, untimed, when it fills up)
//   CalculateKeptForRecovery
//                  the same with the window keeping its unsaved results in a
//                  recovery file (in a temporary folder), as the program does
//   RecoveryWrite  one write of that file for a full grid
//   Clear          Edit > Delete all on a full grid of 50 samples
//   SelectRow      a click on a cell of another sample's row, which marks
//                  that sample again from its cell texts
//   Save           File > Save of a full grid, the file dialog confirmed
//                  at once with a name in a temporary folder
//   PrintSheet     the printed sheet of a full grid: laid out for an A4 page
//                  at 600 dpi and played onto an image of that size (what a
//                  printer gets; the print dialog and the spooler are left out)
//   PrintSheetPdf  the same sheet written as a PDF file, the vector form in
//                  which Qt hands a print job to the printing system
//   CalculateJournalled
//                  Calculate with each sample recorded in a journal of
//                  readings (in a temporary folder), beside Calculate above
//   HistoryOpen    File > History... over a journal of 100,000 samples
//   HistoryFilter  a text typed into the History window's filter, there
//   JournalExport  those 100,000 samples written as the journal's CSV file
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <memory>

#include "../tests/support/main_window_parts.h"
#include "numbers/number_settings.h"
#include "printing/sheet_layout.h"
#include "printing/sheet_painter.h"
#include "printing/sheet_printing.h"
#include "colour/colour_coordinates.h"
#include "fileio/safe_writer.h"
#include "journal/journal_csv.h"
#include "journal/sqlite_journal.h"
#include "recovery/recovery_store.h"
#include "shell/dialogs.h"
#include "shell/history_window.h"
#include "shell/main_window.h"
#include "shell/numbering_dialog.h"
#include "shell/results_file_grid.h"
#include "shell/string_grid.h"
#include "shell/unsaved_results.h"
#include "shell/window_journal.h"

namespace {

// Boxes that show nothing; an error box ends the benchmark with its text.
class SilentDialogs : public vexa::Dialogs {
public:
    void showMessage(const QString&) override {}
    void showError(const QString& text) override { lastError = text; }
    void showModal(QDialog&) override {}
    // Confirms a file dialog with `saveTo` when that is set.
    bool executeFileDialog(vexa::FileDialog& dialog) override
    {
        if (saveTo.isEmpty())
            return false;
        dialog.fileName = saveTo;
        dialog.files = QStringList{saveTo};
        return true;
    }
    bool showPrintDialog(QPrintDialog&) override { return false; }
    // The grid is cleared between rounds without a question.
    vexa::SaveAnswer askToSave(const QString&) override { return vexa::SaveAnswer::Discard; }
    bool askYesNo(const QString&) override { return false; }
    QString lastError;
    QString saveTo;
};

struct Window {
    Window()
        : form1(dialogs, settings),
          form4(dialogs, [this](std::int32_t n) { form1.NumOrden = n; })
    {
        form1.setNumberingDialog(&form4);
        form1.resize(1024, 768);
        form1.show();
        QApplication::processEvents();
    }

    void typeSample()
    {
        ui.NomMuestra->setText(QStringLiteral("Crianza"));
        ui.Espesor->setText(QStringLiteral("2"));
        ui.PrimLong->setText(QStringLiteral("0.5"));
        ui.SegLong->setText(QStringLiteral("0.6"));
        ui.TercLong->setText(QStringLiteral("0.4"));
        ui.CuartLong->setText(QStringLiteral("0.2"));
    }

    // Calculates samples until the grid holds `count`.
    void fillTo(int count)
    {
        typeSample();
        while (form1.NumFila <= count)
            ui.Calcular->click();
        QApplication::processEvents();
    }

    bool failed(benchmark::State& state)
    {
        if (dialogs.lastError.isEmpty())
            return false;
        state.SkipWithError(dialogs.lastError.toStdString().c_str());
        return true;
    }

    SilentDialogs dialogs;
    vexa::FixedNumberSettings settings{U'.'};
    vexa::TForm1 form1;
    vexa::TForm4 form4;
    vexa::test::MainWindowParts ui{form1};
};

// Calculate pressed again and again in the window as the caller set it up,
// the grid cleared whenever it is full.
void calculateSamples(benchmark::State& state, Window& w)
{
    w.typeSample();
    for (auto _ : state) {
        if (w.form1.NumFila > 50) {
            state.PauseTiming();
            w.ui.Borrartodo1->trigger();
            w.typeSample();
            QApplication::processEvents();
            state.ResumeTiming();
        }
        w.ui.Calcular->click();
        QApplication::processEvents();
    }
    w.failed(state);
}

void Calculate(benchmark::State& state)
{
    Window w;
    calculateSamples(state, w);
}
BENCHMARK(Calculate)->Unit(benchmark::kMicrosecond);

void CalculateKeptForRecovery(benchmark::State& state)
{
    QTemporaryDir dir;
    vexa::RecoveryStore recovery(QFile::encodeName(dir.path()).toStdString());
    Window w;
    w.form1.unsavedResults().setRecoveryStore(&recovery);
    calculateSamples(state, w);
}
BENCHMARK(CalculateKeptForRecovery)->Unit(benchmark::kMicrosecond);

// One write of the recovery file for a full grid: what a burst of changes
// costs once, a moment after it.
void RecoveryWrite(benchmark::State& state)
{
    Window w;
    w.fillTo(50);
    QTemporaryDir dir;
    vexa::RecoveryStore recovery(QFile::encodeName(dir.path()).toStdString());
    for (auto _ : state)
        recovery.write(vexa::resultsTableOf(*w.ui.Resultados1, w.form1.NumFila));
    w.failed(state);
}
BENCHMARK(RecoveryWrite)->Unit(benchmark::kMicrosecond);

void Clear(benchmark::State& state)
{
    Window w;
    for (auto _ : state) {
        state.PauseTiming();
        w.fillTo(50);
        state.ResumeTiming();
        w.ui.Borrartodo1->trigger();
        QApplication::processEvents();
    }
    w.failed(state);
}
BENCHMARK(Clear)->Unit(benchmark::kMicrosecond);

void SelectRow(benchmark::State& state)
{
    Window w;
    w.fillTo(12);
    vexa::StringGrid* grid = w.ui.Resultados1;
    // Two cells of different sample rows, both in view: each click moves the
    // selection and re-marks that row.
    const QPoint cells[] = {grid->visualRect(grid->model()->index(2, 4)).center(),
                            grid->visualRect(grid->model()->index(8, 4)).center()};
    int next = 0;
    for (auto _ : state) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cells[next]);
        QApplication::processEvents();
        next ^= 1;
    }
    if (!w.failed(state) && grid->selectedRow() != (next ? 3 : 9))
        state.SkipWithError("the clicks did not move the selection");
}
BENCHMARK(SelectRow)->Unit(benchmark::kMicrosecond);

void Save(benchmark::State& state)
{
    Window w;
    w.fillTo(50);
    QTemporaryDir dir;
    w.dialogs.saveTo = dir.filePath(QStringLiteral("full.qrl"));
    for (auto _ : state) {
        w.ui.Guardar1->trigger();
        QApplication::processEvents();
    }
    if (!w.failed(state) && !QFileInfo::exists(w.dialogs.saveTo))
        state.SkipWithError("nothing was saved");
}
BENCHMARK(Save)->Unit(benchmark::kMicrosecond);

void PrintSheet(benchmark::State& state)
{
    Window w;
    w.fillTo(50);
    // The printable area of the PDF sheet's page, in device pixels.
    const QRect area = vexa::sheetPdfPageLayout().paintRectPixels(vexa::kSheetPdfResolution);
    QImage page(area.size(), QImage::Format_RGB32);
    const int dotsPerMeter = qRound(vexa::kSheetPdfResolution / 0.0254);
    page.setDotsPerMeterX(dotsPerMeter);
    page.setDotsPerMeterY(dotsPerMeter);
    page.fill(Qt::white);
    const vexa::SheetContent sheet{w.form1.windowTitle(), QStringLiteral("11/12/2026 14:45:00"), w.form1.NumFila,
                                   [&w](int column, int row) { return w.ui.Resultados1->cell(column, row); }};
    for (auto _ : state) {
        const auto operations = vexa::layoutResultsSheet(page.width(), page.height(), sheet);
        QPainter painter(&page);
        vexa::playSheet(painter, operations);
    }
    w.failed(state);
}
BENCHMARK(PrintSheet)->Unit(benchmark::kMicrosecond);

void PrintSheetPdf(benchmark::State& state)
{
    Window w;
    w.fillTo(50);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sheet.pdf"));
    const vexa::SheetContent sheet{w.form1.windowTitle(), QStringLiteral("11/12/2026 14:45:00"), w.form1.NumFila,
                                   [&w](int column, int row) { return w.ui.Resultados1->cell(column, row); }};
    for (auto _ : state)
        vexa::writeSheetPdf(path, sheet);
    if (!w.failed(state) && !QFileInfo::exists(path))
        state.SkipWithError("no PDF was written");
}
BENCHMARK(PrintSheetPdf)->Unit(benchmark::kMicrosecond);

class AlwaysKeep : public vexa::JournalPreference {
public:
    bool keep() const override { return true; }
    void setKeep(bool) override {}
};

// A journal of readings in a temporary folder, for the window.
struct TemporaryJournal {
    explicit TemporaryJournal(vexa::Dialogs& dialogs)
        : path(std::filesystem::path(QFile::encodeName(dir.path()).toStdString()) / "vexa" / "journal.sqlite"),
          journal(dialogs, preference, [this](std::string&) -> std::unique_ptr<vexa::JournalStore> {
              return std::make_unique<vexa::SqliteJournal>(path, vexa::SqliteJournal::Mode::Record);
          })
    {
    }

    // Fills it with samples, a thousand to a transaction.
    void fill(int samples)
    {
        vexa::JournalStore& store = *journal.store();
        std::vector<vexa::JournalRecord> records;
        for (int i = 0; i < samples; ++i) {
            vexa::JournalRecord record = vexa::newJournalRecord(vexa::JournalKind::Sample, vexa::JournalSource::Window);
            record.name = record.nameTyped = "Sample " + std::to_string(i);
            record.wine = i % 3 ? "Red, Rosé" : "White, Brandy";
            record.pathlengthText = "2";
            record.pathlength = 2;
            record.absorbanceTexts = {"0.5", "0.6", "0.4", "0.2"};
            record.absorbances = {0.5, 0.6, 0.4, 0.2};
            record.colour = vexa::computeColourCoordinates(record.absorbances, 2, 2);
            record.cellTexts = {"42.292", "37.023", "33.550", "67.3", "24.31", "18.96", "22.99", "7.90"};
            record.row = i % 50 + 1;
            records.push_back(std::move(record));
            if (records.size() == 1000) {
                store.append(records);
                records.clear();
            }
        }
        store.append(records);
    }

    QTemporaryDir dir;
    std::filesystem::path path;
    AlwaysKeep preference;
    vexa::WindowJournal journal;
};

constexpr int kJournalSamples = 100000;

void CalculateJournalled(benchmark::State& state)
{
    Window w;
    TemporaryJournal journal(w.dialogs);
    w.form1.setJournal(&journal.journal);
    calculateSamples(state, w);
}
BENCHMARK(CalculateJournalled)->Unit(benchmark::kMicrosecond);

// The window over a journal of 100,000 samples, made once for the benchmarks below.
struct LongHistory {
    LongHistory() : journal(dialogs) { journal.fill(kJournalSamples); }
    SilentDialogs dialogs;
    vexa::FixedNumberSettings settings{U'.'};
    TemporaryJournal journal;
};

LongHistory& longHistory()
{
    static LongHistory history;
    return history;
}

void HistoryOpen(benchmark::State& state)
{
    LongHistory& h = longHistory();
    for (auto _ : state) {
        vexa::HistoryWindow window(h.journal.journal, h.dialogs, h.settings, [](const auto&) {});
        window.showHistory();
        QApplication::processEvents();
    }
}
BENCHMARK(HistoryOpen)->Unit(benchmark::kMillisecond);

void HistoryFilter(benchmark::State& state)
{
    LongHistory& h = longHistory();
    vexa::HistoryWindow window(h.journal.journal, h.dialogs, h.settings, [](const auto&) {});
    window.showHistory();
    QApplication::processEvents();
    auto* filter = window.findChild<QLineEdit*>(QStringLiteral("Filter"));
    const QString texts[] = {QStringLiteral("Sample 9999"), QStringLiteral("white")};
    int next = 0;
    for (auto _ : state) {
        filter->setText(texts[next]);
        QApplication::processEvents();
        next ^= 1;
    }
}
BENCHMARK(HistoryFilter)->Unit(benchmark::kMillisecond);

void JournalExport(benchmark::State& state)
{
    LongHistory& h = longHistory();
    const vexa::SqliteJournal store(h.journal.path, vexa::SqliteJournal::Mode::Read);
    const std::string path = (h.journal.path.parent_path() / "export.csv").string();
    for (auto _ : state) {
        const vexa::JournalCsv csv(',');
        std::string bytes = csv.header();
        store.read({}, [&](const vexa::JournalRecord& record) { bytes += csv.row(record); });
        vexa::writeFileSafely(path, bytes);
    }
}
BENCHMARK(JournalExport)->Unit(benchmark::kMillisecond);

// The offscreen platform warns on every window it sizes; that says nothing here.
QtMessageHandler defaultHandler = nullptr;

void quietOffscreenWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!message.contains(QLatin1String("does not support propagateSizeHints")))
        defaultHandler(type, context, message);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    defaultHandler = qInstallMessageHandler(quietOffscreenWarnings);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
