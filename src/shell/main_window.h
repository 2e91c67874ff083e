#pragma once

#include <QMainWindow>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "shell/dialogs.h"
#include "shell/scan_import.h"
#include "shell/window_journal.h"

class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPrintDialog;
class QPrinter;
class QPushButton;
class QRadioButton;
class QStatusBar;

namespace vexa {

class ChartImage;
class HistoryWindow;
class WindowJournal;
struct JournalRecord;
enum class JournalKind;
class NumberSettings;
class ResultsTable;
class SheetClock;
class StringGrid;
class TForm4;
class UnsavedResults;

// The main window: the inputs of one sample, the results grid, the a*-b*
// chart and the L* scale, the menus and the commands behind them.
//
// Its parts keep the names of the window's design, which are also their
// object names. What the names stand for:
//
//   TForm1            the main window (TForm4 is the sample-number dialog)
//   NumFila           the grid row the next sample goes to, from 1
//   NumOrden          the number the next sample's name gets while numbering is on
//   EspesorRef        the reference pathlength in mm (2 or 10)
//   RadioButton1, 2   the wine type: red and rosé, white and brandy
//   NomMuestra        the sample's name
//   Espesor           the pathlength of the cell, in mm
//   PrimLong, SegLong, TercLong, CuartLong
//                     the absorbances at 450, 520, 570 and 630 nm
//   Calcular          the Calculate button; CalcularClick computes a sample
//   Guardar           the Save button (Guardar1 is File > Save)
//   Resultados1       the results grid: row numbers, names, X Y Z L* C* h a* b*
//   Imagen            the a*-b* chart
//   Image2            the L* scale beside it
//   Image1            the logo
//   Panel1 to Panel5, GroupBox1, GroupBox2, Label1 to Label12
//                     frames, boxes and texts of the layout
//   Archivo           the File menu: Nuevo1 New, Abrir1 Open, Guardar1 Save,
//                     ImportScans1 Import scans, Imprimir1 Print, Salir1 Exit
//   Edicin1           the Edit menu: Borrartodo1 Delete all
//   Opciones1         the Options menu: Nmerodemuestra1 Sample's number
//   Ayuda1            the Help menu: Ayuda Help, Acercade1 About
//   PopupMenu1        the pop-up menu of the window
//   PrintDialog1, SaveDialog1, OpenDialog1
//                     the print dialog and the results files' dialogs
class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    TForm1(Dialogs& dialogs, const NumberSettings& numberSettings, QWidget* parent = nullptr);
    ~TForm1() override;

    // The windows the menus open, made when first opened (and kept from then
    // on), so that start-up spends nothing on windows that may never be opened.
    using WindowMaker = std::function<QDialog*()>;
    void setAboutBox(WindowMaker make) { makeAboutBox_ = std::move(make); }
    void setHelpWindow(WindowMaker make) { makeHelpWindow_ = std::move(make); }
    void setNumberingDialog(TForm4* numbering) { numberingDialog_ = numbering; }
    // The journal of readings each sample and event is recorded in; none
    // unless set. It must outlive the window.
    void setJournal(WindowJournal* journal);

    // The clock and date formats of the printed sheet's title line; the
    // system's unless set. The clock must outlive the window.
    void setSheetClock(const SheetClock& clock) { sheetClock_ = &clock; }

    // Counters: the grid row of the next sample, the sample order number and
    // the reference pathlength in mm.
    std::int32_t NumFila = 0;
    std::int32_t NumOrden = 0;
    std::int32_t EspesorRef = 0;

    // The results files' save and open dialogs, with the names they keep.
    FileDialog SaveDialog1;
    FileDialog OpenDialog1;
    // The dialog that chooses scan files to import.
    FileDialog ImportDialog1;

    // Command handlers.
    void FormCreate();
    void CalcularClick();
    void Borrartodo1Click();
    void Abrir1Click();
    void Guardar1Click();
    void Imprimir1Click();
    void Salir1Click();
    void AyudaClick();
    void Acercade1Click();
    void Nmerodemuestra1Click();
    void GuardarClick();
    void HistoryClick();
    void ImportScansClick();
    void Resultados1SelectCell(int column, int row, bool& canSelect);

    // The open command once its file is chosen: reads the whole file and only
    // then clears the grid and fills it. A file that cannot be read or is not
    // a results file throws and leaves everything as it was.
    void openResultsFile(const QString& path);
    // What the open command does once it has read its file: clears the grid,
    // fills it with the table and shows `name` in the caption.
    void showResultsTable(const ResultsTable& table, const QString& name);

    // Enters samples of the journal as Calculate enters them, recomputed
    // from their inputs and numbered as numbering is set; the input fields
    // keep what the user typed. Stops at a full grid.
    void addSamples(const std::vector<JournalRecord>& records);

    // Whether the grid holds unsaved results, asked by every command that
    // would discard them.
    UnsavedResults& unsavedResults() { return *unsaved_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    void buildPopupMenu();
    void invokeMenuItem(QMenu* menu, int index);
    bool isMenuShortcut(const QKeyEvent& key) const;
    void markSample(std::int32_t row, double lightness, double a, double b);
    QPrintDialog& printDialog();
    bool saveResults();
    void recordEvent(JournalKind kind, const QString& file, std::int32_t lastRow);

    // The controls the commands work on, by their names in the window's design.
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QLineEdit* NomMuestra;
    QLineEdit* Espesor;
    QLineEdit* PrimLong;
    QLineEdit* SegLong;
    QLineEdit* TercLong;
    QLineEdit* CuartLong;
    QPushButton* Calcular;
    QPushButton* Guardar;
    StringGrid* Resultados1;
    ChartImage* Imagen;
    ChartImage* Image2;

    // The commands of the main menu "Principal".
    QAction* Nuevo1;
    QAction* Abrir1;
    QAction* Guardar1;
    QAction* Imprimir1;
    QAction* Salir1;
    QAction* Borrartodo1;
    QAction* ImportScans1;
    QAction* Nmerodemuestra1;
    QAction* Ayuda;
    QAction* Acercade1;
    QAction* History1; // File > History..., after Exit

    // Pop-up menu "PopupMenu1".
    QMenu* PopupMenu1;

    // The print dialog, made with its printer on the first print; both keep
    // the user's choices from one print to the next.
    QPrintDialog* PrintDialog1 = nullptr;

    // The rest of the layout, and the menus themselves.
    QFrame* Panel1;
    QGroupBox* GroupBox1;
    QLabel* Label6;
    QLabel* Label4;
    QLabel* Label5;
    QGroupBox* GroupBox2;
    QLabel* Label1;
    QLabel* Label3;
    QLabel* Label2;
    QLabel* Label12;
    QLabel* Image1;
    QLabel* Label10;
    QLabel* Label11;
    QFrame* Panel3;
    QLabel* Label7;
    QFrame* Panel4;
    QLabel* Label8;
    QFrame* Panel2;
    QFrame* Panel5;
    QStatusBar* StatusBar1;
    QMenu* Archivo;
    QMenu* Edicin1;
    QMenu* Opciones1;
    QMenu* Ayuda1;

    Dialogs& dialogs_;
    const NumberSettings& numberSettings_;
    QDialog* aboutBox_ = nullptr;
    QDialog* helpWindow_ = nullptr;
    WindowMaker makeAboutBox_;
    WindowMaker makeHelpWindow_;
    TForm4* numberingDialog_ = nullptr;
    WindowJournal* journal_ = nullptr;
    HistoryWindow* historyWindow_ = nullptr;
    const SheetClock* sheetClock_;
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<UnsavedResults> unsaved_;
    // Rows that came from a whole scan, by grid row: the reference method's
    // colour that their tooltip shows.
    std::map<int, ScanComparison> scanRows_;
    // The scan file of the sample Calculate is entering for Import scans, if
    // it is; its journal record names it.
    std::optional<SampleSource> importing_;
};

} // namespace vexa
