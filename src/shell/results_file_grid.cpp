#include "shell/results_file_grid.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

#include "fileio/safe_writer.h"
#include "samples/result_columns.h"
#include "shell/string_grid.h"

namespace vexa {

namespace {

std::string localFileName(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

} // namespace

ResultsTable resultsTableOf(const StringGrid& grid, std::int32_t numFila)
{
    ResultsTable table(numFila);
    for (int column = kNameColumn; column <= kFileColumnCount; ++column)
        for (std::int32_t row = 1; row <= numFila; ++row)
            table.setCell(column, row, grid.cell(column, row).toStdString());
    return table;
}

void putResultsTable(StringGrid& grid, const ResultsTable& table)
{
    for (int column = kNameColumn; column <= kFileColumnCount; ++column)
        for (std::int32_t row = 1; row <= table.rowCount(); ++row)
            grid.setCell(column, row, QString::fromStdString(table.cell(column, row)));
}

ResultsTable readResultsTable(const QString& path)
{
    const std::string shown = QDir::toNativeSeparators(path).toStdString();
    try {
        return readResultsFile(localFileName(path));
    } catch (const NotAResultsFile& e) {
        throw std::runtime_error(shown + " is " + e.what());
    } catch (const FileError& e) {
        throw std::runtime_error("Cannot open " + shown + ": " + e.what());
    }
}

QString saveResultsTable(const QString& path, const ResultsTable& table)
{
    // The writer's note is for the window, not for standard error.
    static std::string note;
    note.clear();
    const WriterNoteHandler previous =
        replaceWriterNoteHandler([](const std::string&, const std::string& text) { note = text; });
    const std::string shown = QDir::toNativeSeparators(path).toStdString();
    try {
        saveResultsFile(localFileName(path), table);
    } catch (const FileError& e) {
        replaceWriterNoteHandler(previous);
        throw std::runtime_error("Cannot save " + shown + ": " + e.what());
    } catch (...) {
        replaceWriterNoteHandler(previous);
        throw;
    }
    replaceWriterNoteHandler(previous);
    return note.empty() ? QString() : QString::fromStdString(shown + ": " + note + ".");
}

} // namespace vexa
