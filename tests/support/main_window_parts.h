#pragma once

// The controls and menu commands of the main window and the numbering dialog
// that tests and benchmarks drive, found by their object names (their names
// in the windows' design).

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

#include "shell/chart_image.h"
#include "shell/main_window.h"
#include "shell/numbering_dialog.h"
#include "shell/string_grid.h"

namespace vexa::test {

// The window's child of that type and name; a missing one stops the program,
// since every test of it would go wrong.
template <typename T>
T* partNamed(const QObject& window, const char* name)
{
    T* part = window.findChild<T*>(QLatin1String(name));
    if (!part)
        qFatal("the window has no %s", name);
    return part;
}

struct MainWindowParts {
    explicit MainWindowParts(const TForm1& window)
        : RadioButton1(partNamed<QRadioButton>(window, "RadioButton1")),
          RadioButton2(partNamed<QRadioButton>(window, "RadioButton2")),
          NomMuestra(partNamed<QLineEdit>(window, "NomMuestra")),
          Espesor(partNamed<QLineEdit>(window, "Espesor")),
          PrimLong(partNamed<QLineEdit>(window, "PrimLong")),
          SegLong(partNamed<QLineEdit>(window, "SegLong")),
          TercLong(partNamed<QLineEdit>(window, "TercLong")),
          CuartLong(partNamed<QLineEdit>(window, "CuartLong")),
          Calcular(partNamed<QPushButton>(window, "Calcular")),
          Guardar(partNamed<QPushButton>(window, "Guardar")),
          Resultados1(partNamed<StringGrid>(window, "Resultados1")),
          Imagen(partNamed<ChartImage>(window, "Imagen")),
          Image2(partNamed<ChartImage>(window, "Image2")),
          Nuevo1(partNamed<QAction>(window, "Nuevo1")),
          Abrir1(partNamed<QAction>(window, "Abrir1")),
          Guardar1(partNamed<QAction>(window, "Guardar1")),
          Imprimir1(partNamed<QAction>(window, "Imprimir1")),
          Salir1(partNamed<QAction>(window, "Salir1")),
          Borrartodo1(partNamed<QAction>(window, "Borrartodo1")),
          Nmerodemuestra1(partNamed<QAction>(window, "Nmerodemuestra1")),
          Ayuda(partNamed<QAction>(window, "Ayuda")),
          Acercade1(partNamed<QAction>(window, "Acercade1")),
          PopupMenu1(partNamed<QMenu>(window, "PopupMenu1"))
    {
    }

    QRadioButton* RadioButton1; // red and rosé wines
    QRadioButton* RadioButton2; // white wines and brandies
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
    QAction* Nuevo1;
    QAction* Abrir1;
    QAction* Guardar1;
    QAction* Imprimir1;
    QAction* Salir1;
    QAction* Borrartodo1;
    QAction* Nmerodemuestra1;
    QAction* Ayuda;
    QAction* Acercade1;
    QMenu* PopupMenu1;
};

inline MainWindowParts parts(const TForm1& window)
{
    return MainWindowParts(window);
}

struct NumberingDialogParts {
    explicit NumberingDialogParts(const TForm4& dialog)
        : GroupBox1(partNamed<QGroupBox>(dialog, "GroupBox1")),
          RadioButton1(partNamed<QRadioButton>(dialog, "RadioButton1")),
          RadioButton2(partNamed<QRadioButton>(dialog, "RadioButton2")),
          Label1(partNamed<QLabel>(dialog, "Label1")),
          Edit1(partNamed<QLineEdit>(dialog, "Edit1")),
          Button1(partNamed<QPushButton>(dialog, "Button1"))
    {
    }

    QGroupBox* GroupBox1;
    QRadioButton* RadioButton1; // "Yes"
    QRadioButton* RadioButton2; // "No"
    QLabel* Label1;
    QLineEdit* Edit1;     // the number to begin with
    QPushButton* Button1; // OK
};

} // namespace vexa::test
