#pragma once

// The main window and the numbering dialog wired as at start-up, with boxes
// that record what they would show instead of waiting for a user.

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QStringList>
#include <QtTest>
#include <functional>
#include <memory>

#include "main_window_parts.h"
#include "numbers/number_settings.h"
#include "samples/result_columns.h"
#include "shell/dialogs.h"
#include "shell/main_window.h"
#include "shell/numbering_dialog.h"
#include "shell/string_grid.h"

namespace vexa::test {

class RecordingDialogs : public Dialogs {
public:
    void showMessage(const QString& text) override { messages << text; }
    void showError(const QString& text) override { errors << text; }
    void showModal(QDialog& window) override { modalWindows << window.objectName(); }
    bool showPrintDialog(QPrintDialog& dialog) override
    {
        ++printDialogs;
        return answerPrintDialog && answerPrintDialog(dialog);
    }

    // Plays a user who prints to the PDF file `path`: the job's title the
    // dialog was given goes to printJobTitle, the PDF file becomes the
    // output, `choose` makes any further choice in the dialog, and the
    // dialog is confirmed or cancelled.
    void answerPrintToPdf(const QString& path, bool confirm, std::function<void(QPrintDialog&)> choose = {})
    {
        answerPrintDialog = [this, path, confirm, choose](QPrintDialog& dialog) {
            QPrinter& printer = *dialog.printer();
            printJobTitle = printer.docName();
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            if (choose)
                choose(dialog);
            return confirm;
        };
    }

    // Answers each file dialog with the next of `fileAnswers`: the files
    // chosen, or an empty list (or none left) for a cancel.
    bool executeFileDialog(FileDialog& dialog) override
    {
        fileDialogs << dialog;
        const QStringList answer = fileAnswers.isEmpty() ? QStringList() : fileAnswers.takeFirst();
        if (answer.isEmpty())
            return false;
        dialog.files = answer;
        dialog.fileName = answer.first();
        return true;
    }

    // The question before unsaved results are lost: recorded, and answered
    // with the next of `saveAnswers`, or Discard (what every command did
    // before the question was asked) when none is left.
    SaveAnswer askToSave(const QString& text) override
    {
        questions << text;
        return saveAnswers.isEmpty() ? SaveAnswer::Discard : saveAnswers.takeFirst();
    }
    bool askYesNo(const QString& text) override
    {
        questions << text;
        if (whileAsking)
            whileAsking();
        return !yesNoAnswers.isEmpty() && yesNoAnswers.takeFirst();
    }

    void clear()
    {
        questions.clear();
        messages.clear();
        errors.clear();
        modalWindows.clear();
        printDialogs = 0;
        fileDialogs.clear();
    }

    QStringList messages;
    QStringList errors;
    QStringList modalWindows;
    int printDialogs = 0;
    // Plays the user in the print dialog: may change its printer, and
    // returns true to confirm. Unset, the dialog is cancelled.
    std::function<bool(QPrintDialog&)> answerPrintDialog;
    QString printJobTitle;
    QList<FileDialog> fileDialogs; // as each was shown
    QList<QStringList> fileAnswers;
    QStringList questions;
    QList<SaveAnswer> saveAnswers;
    QList<bool> yesNoAnswers;
    // Runs while a yes-or-no question is open, before it is answered: what
    // happens meanwhile (a session that ends, say).
    std::function<void()> whileAsking;
};

struct Shell {
    explicit Shell(char32_t separator = U'.')
        : settings(separator), form1(dialogs, settings), form4(dialogs, [this](std::int32_t n) {
              form1.NumOrden = n;
              startNumbers << n;
          })
    {
        form1.setNumberingDialog(&form4);
        form1.show();
        form1.activateWindow();
        if (!QTest::qWaitForWindowActive(&form1))
            qWarning("main window did not become active");
    }

    // Types a sample into the input fields and presses Enter in the last one.
    void calculate(const QString& name, const QString& pathlength, const QStringList& absorbances)
    {
        const QList<QLineEdit*> fields{ui.NomMuestra, ui.Espesor, ui.PrimLong, ui.SegLong, ui.TercLong, ui.CuartLong};
        const QStringList texts = QStringList{name, pathlength} + absorbances;
        for (int i = 0; i < fields.size(); ++i) {
            fields[i]->setFocus();
            fields[i]->clear();
            if (!texts.value(i).isEmpty())
                QTest::keyClicks(fields[i], texts[i]);
        }
        QTest::keyClick(ui.CuartLong, Qt::Key_Return);
    }

    void calculateWorkedExample(const QString& name = QStringLiteral("Crianza"))
    {
        calculate(name, QStringLiteral("2"), {"0.5", "0.6", "0.4", "0.2"});
    }

    // The texts of row r from column `first` to column `last`; by default the
    // name and the eight values.
    QStringList row(int r, int first = kNameColumn, int last = kLastValueColumn) const
    {
        QStringList texts;
        for (int c = first; c <= last; ++c)
            texts << ui.Resultados1->cell(c, r);
        return texts;
    }

    RecordingDialogs dialogs;
    FixedNumberSettings settings;
    TForm1 form1;
    TForm4 form4;
    MainWindowParts ui{form1};
    NumberingDialogParts numbering{form4};
    QList<std::int32_t> startNumbers;
};

} // namespace vexa::test
