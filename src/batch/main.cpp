// vexa-batch: the colour method of VEXA for whole files of samples.
#include <CLI/CLI.hpp>

#include <QGuiApplication>

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "batch/command_suggestion.h"
#include "batch/commands.h"
#include "batch/journal_commands.h"
#include "batch/scan_commands.h"
#include "common/version.h"
#include "fileio/safe_writer.h"
#include "fileio/temporary_cleanup.h"

namespace {

// Qt's own notes (no runtime directory, and the like) say nothing to the
// user of a command-line program; only its failures are passed on.
void quietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::cerr << "vexa-batch: " << message.toStdString() << '\n';
}

// A note of the writer about a file it saved, on standard error like the
// program's other notes.
void writerNote(const std::string& path, const std::string& note)
{
    std::cerr << "vexa-batch: " << path << ": " << note << ".\n";
}

// --delimiter for a command that writes CSV: ',' (numbers with a decimal
// point) or ';' (with a decimal comma, as spreadsheets set to a decimal comma
// read them). Left unset, the command keeps its own default.
void addDelimiterOption(CLI::App& command, vexa::CsvDelimiterOption& delimiter, const std::string& byDefault)
{
    command
        .add_option_function<std::string>(
            "--delimiter", [&delimiter](const std::string& text) { delimiter = text.front(); },
            "Field delimiter of the CSV written: ',' with decimal points, ';' with decimal commas; default: "
                + byDefault)
        ->check(CLI::Validator(
            [](std::string& text) { return text == "," || text == ";" ? std::string() : "it is ',' or ';'"; }, ""))
        ->type_name(", | ;");
}

// --journal [PATH] on a command that computes samples: each is recorded in
// the journal of readings, the user's own unless PATH names another.
CLI::Option* addJournalOption(CLI::App& command, std::vector<std::string>& path)
{
    return command
        .add_option("--journal", path,
                    "Record every sample computed in the journal of readings: PATH, or by default the user's own "
                    "($XDG_DATA_HOME/vexa/journal.sqlite)")
        ->expected(0, 1)
        ->type_name("[PATH]");
}

// What a --journal option asked for, once parsed.
std::optional<std::string> journalOf(const CLI::Option* option, const std::vector<std::string>& path)
{
    if (option->count() == 0)
        return std::nullopt;
    return path.empty() ? std::string() : path.front();
}

// --replicates and --max-spread D, for compute and spectrum alike.
void addReplicateOptions(CLI::App& command, bool& replicates, std::optional<double>& maxSpread)
{
    CLI::Option* grouped = command.add_flag(
        "--replicates", replicates,
        "One row a sample: readings grouped by the column sample, or else by equal names (case and spaces "
        "around ignored); n, the mean X to b* (C* and h from the mean a*, b*), sd_L*, sd_a*, sd_b* and dE00_max");
    command
        .add_option_function<double>(
            "--max-spread", [&maxSpread](double limit) { maxSpread = limit; },
            "With --replicates: a column spread_ok, 'no' for samples whose dE00_max exceeds D; exit status 1 if any "
            "does")
        ->check(CLI::NonNegativeNumber)
        ->needs(grouped)
        ->type_name("D");
}

// --wine, --pathlength and --values: what turns the files of a command into
// scan files, each a spectrum or a table of them as instruments export them.
void addScanOptions(CLI::App& command, vexa::ScanInputs& scan, bool& given)
{
    const auto mark = [&given](const std::string&) { given = true; };
    command.add_option("--wine", scan.wine, "Wine type of the scans: red, rose, white or brandy")
        ->type_name("TYPE")
        ->each(mark);
    command.add_option("--pathlength", scan.pathlength, "Pathlength of the instrument's cell, in mm")
        ->type_name("MM")
        ->each(mark);
    command
        .add_option_function<std::string>(
            "--values",
            [&scan](const std::string& text) {
                scan.values = text == "absorbance" ? vexa::TableValues::Absorbance
                              : text == "percent"  ? vexa::TableValues::PercentTransmittance
                                                   : vexa::TableValues::FractionTransmittance;
            },
            "What an instrument table's values are, where its words do not say: absorbance, percent "
            "(transmittance in %) or fraction (transmittance from 0 to 1)")
        ->check(CLI::IsMember({"absorbance", "percent", "fraction"}))
        ->type_name("absorbance|percent|fraction");
}

// The files of a command: one sample or spectrum file as it always was, or,
// with --wine and --pathlength, scan files. Returns an error message, or
// nothing when the files are right for the options.
std::string checkScanFiles(const std::vector<std::string>& inputs, const vexa::ScanInputs& scan, bool scanOptions)
{
    if (scanOptions && (scan.wine.empty() || scan.pathlength.empty()))
        return "scan files need both --wine and --pathlength";
    if (!scanOptions && scan.values)
        return "--values is for scan files, which need --wine and --pathlength";
    if (!scanOptions && inputs.size() > 1)
        return "several files are read as scan files, which need --wine and --pathlength";
    return {};
}

// Pictures are drawn without a display.
int withGui(int argc, char* argv[], const auto& run)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietQtMessages);
    QGuiApplication app(argc, argv);
    return run();
}

} // namespace

int main(int argc, char* argv[])
{
    using namespace vexa;
    // An interrupted run leaves no half-written file behind.
    removeTemporaryFilesOnSignals();
    vexa::replaceWriterNoteHandler(&writerNote);

    CLI::App app{"Colour of wines and brandies from four absorbances, for whole files of samples.\n"
                 "Every figure is the one the VEXA window shows for the same input.",
                 "vexa-batch"};
    app.set_version_flag("--version", std::string("vexa-batch ") + VEXA_VERSION);
    app.require_subcommand(1);
    app.footer("Exit status: 0 success, 1 some rows failed (--keep-going) or spread too far (--max-spread),\n"
               "2 nothing written.\n"
               "See vexa-batch(1).");

    RunFiles files;
    std::vector<std::string> inputs;
    ScanInputs scanInputs;
    bool scanOptions = false;
    ComputeOptions computeOptions;
    CsvDelimiterOption convertDelimiter;

    CLI::App* compute = app.add_subcommand("compute", "Compute the colour of every sample of a CSV file");
    compute->footer("IN.csv: a header row naming the columns name (optional), pathlength_mm, wine (red, rose,\n"
                    "white or brandy), A450, A520, A570 and A630, in any order; then one sample a row.\n"
                    "Output: name, X, Y, Z, L*, C*, h, a*, b* as the VEXA window's results grid shows them.\n"
                    "With ';' between fields numbers carry a decimal comma, with ',' a decimal point.\n"
                    "A file that is not UTF-8 is read as Windows-1252 (spreadsheets' plain CSV on Windows).\n"
                    "With --wine and --pathlength, IN... are scan files as instruments export them (JCAMP-DX, or a\n"
                    "table with the wavelength in nm in its first column and one sample a column): each spectrum\n"
                    "is computed from its values at 450, 520, 570 and 630 nm.\n"
                    "Exit status: 0 success, 1 some rows failed (--keep-going) or a sample spread beyond\n"
                    "--max-spread, 2 nothing written.");
    compute->add_option("IN", inputs, "Sample file (CSV; - reads standard input), or scan files")->required();
    addScanOptions(*compute, scanInputs, scanOptions);
    compute->add_option("-o,--output", files.output,
                        "OUT.csv, or OUT.qrl for a results file the window opens (at most 50 samples); "
                        "- or none: CSV to standard output");
    compute->add_flag("--full", computeOptions.fullPrecision,
                      "Write 17 significant digits instead of the grid's cell texts");
    compute->add_flag("--keep-going", computeOptions.keepGoing,
                      "Write every good row, and an error column for rows that fail; exit status 1 if any did");
    compute
        ->add_option("--reference", computeOptions.reference,
                     "Add the columns dE76 and dE00: each sample's colour difference from the sample NAME")
        ->type_name("NAME");
    compute->add_flag("--swatch", computeOptions.swatch, "Add the column swatch: the sample's sRGB colour as #RRGGBB");
    addDelimiterOption(*compute, computeOptions.delimiter, "the input's");
    std::vector<std::string> computeJournal;
    CLI::Option* computeJournalOption = addJournalOption(*compute, computeJournal);
    addReplicateOptions(*compute, computeOptions.replicates, computeOptions.maxSpread);

    SpectrumOptions spectrumOptions;
    CLI::App* spectrum = app.add_subcommand(
        "spectrum", "Colour from whole absorbance spectra by the CIE sums, beside the four-wavelength method");
    spectrum->footer("IN.csv: a header row naming the columns name (optional), pathlength_mm, wine (red, rose,\n"
                     "white or brandy) and one column a wavelength, 380 or 380nm, in steps of 1, 2, 5 or 10 nm from\n"
                     "380 to 780 nm (or to 770 nm: 775 and 780 nm then take the 770 nm value); then one sample a row.\n"
                     "Absorbances are referred to the wine type's reference cell as compute refers them, or to\n"
                     "--refer-to-mm MM for every sample.\n"
                     "Output: name, X, Y, Z, L*, C*, h, a*, b* summed over the spectrum (D65, 10 degree observer,\n"
                     "CIE 15), then L*_quick, a*_quick, b*_quick from 450, 520, 570 and 630 nm as compute gives them,\n"
                     "dE00_quick and dEab_quick, the CIEDE2000 and CIE 1976 differences between the two methods, and\n"
                     "Glories' indices at 1 cm: CI, tint, yellow_pct, red_pct, blue_pct, dA_pct.\n"
                     "With --wine and --pathlength, IN... are scan files as instruments export them (JCAMP-DX, or a\n"
                     "table with the wavelength in nm in its first column and one sample a column).\n"
                     "Exit status: 0 success, 1 a sample spread beyond --max-spread, 2 nothing written.");
    spectrum->add_option("IN", inputs, "Spectrum file (CSV; - reads standard input), or scan files")->required();
    addScanOptions(*spectrum, scanInputs, scanOptions);
    spectrum->add_option("-o,--output", files.output,
                         "OUT.csv, or OUT.qrl for a results file of the reference values (at most 50 samples); "
                         "default: CSV to standard output");
    spectrum->add_flag("--full", spectrumOptions.fullPrecision,
                       "Write 17 significant digits instead of the grid's cell texts");
    addDelimiterOption(*spectrum, spectrumOptions.delimiter, "the input's");
    std::vector<std::string> spectrumJournal;
    CLI::Option* spectrumJournalOption = addJournalOption(*spectrum, spectrumJournal);
    spectrum
        ->add_option_function<std::int32_t>(
            "--refer-to-mm", [&spectrumOptions](std::int32_t mm) { spectrumOptions.referTo = mm; },
            "Refer every sample to a path of MM mm, the quick columns too (10: the OIV's 1 cm); default: 2 mm red "
            "and rose, 10 mm white and brandy")
        ->check(CLI::PositiveNumber)
        ->type_name("MM");
    addReplicateOptions(*spectrum, spectrumOptions.replicates, spectrumOptions.maxSpread);

    CLI::App* convert = app.add_subcommand("convert", "Convert a results file (.qrl) to CSV, or a results CSV to .qrl");
    convert->add_option("IN", files.input, "IN.qrl, or a results CSV (name, X, Y, Z, L*, C*, h, a*, b*)")->required();
    convert->add_option("-o,--output", files.output, "OUT.csv for IN.qrl, OUT.qrl for IN.csv")->required();
    addDelimiterOption(*convert, convertDelimiter, "','");
    convert->footer("Names pass unchanged; numbers take the CSV's decimal separator, and a column 'selected'\n"
                    "marks rows shown with decimal commas, so qrl -> csv -> qrl gives back the same bytes.\n"
                    "Exit status: 0 success, 2 nothing written.");

    CLI::App* chart =
        app.add_subcommand("chart", "Draw the a*-b* chart and the L* scale with the samples marked, as PNG");
    chart->footer("The samples (at most 50) are marked by their row numbers, as the window marks them: computed\n"
                  "samples at their computed values, those of results files from their L*, a* and b* texts.\n"
                  "Exit status: 0 success, 2 nothing written.");
    chart->add_option("IN", files.input, "Sample or spectrum file (CSV), results CSV or results file (.qrl)")
        ->required();
    chart->add_option("-o,--output", files.output, "Picture OUT.png")->required();

    CLI::App* sheet =
        app.add_subcommand("sheet", "Write the printed results sheet as a one-page PDF, the file's name in its title");
    sheet->add_option("IN", files.input, "Sample or spectrum file (CSV), results CSV or results file (.qrl)")
        ->required();
    sheet->add_option("-o,--output", files.output, "OUT.pdf")->required();
    sheet->footer("At most 50 samples, one grid's worth. Exit status: 0 success, 2 nothing written.");

    CLI::App* journal = app.add_subcommand("journal", "Check the journal of readings, or write its samples out as CSV");
    journal->require_subcommand(1);
    journal->footer("The journal keeps every sample the window calculates (and those of compute and spectrum\n"
                    "with --journal): its inputs, method, time, user and host, each record chained to the one\n"
                    "before by its SHA-256 hash. By default $XDG_DATA_HOME/vexa/journal.sqlite\n"
                    "(~/.local/share/vexa/journal.sqlite).");
    std::string verifyJournal;
    CLI::App* verify = journal->add_subcommand("verify", "Check that no record has been changed, removed or inserted");
    verify->add_option("--journal", verifyJournal, "The journal to check; default: the user's own")->type_name("PATH");
    verify->footer("Exit status: 0 'N records intact', 1 the first record that does not match is named,\n"
                   "2 the journal cannot be read.");
    JournalExportOptions exportOptions;
    CLI::App* exportCommand = journal->add_subcommand("export", "Write the journal's samples as CSV, oldest first");
    exportCommand->add_option("--journal", exportOptions.journal, "The journal to read; default: the user's own")
        ->type_name("PATH");
    exportCommand->add_option("--from", exportOptions.from, "Only samples from this day on")->type_name("YYYY-MM-DD");
    exportCommand->add_option("--to", exportOptions.to, "Only samples up to this day")->type_name("YYYY-MM-DD");
    exportCommand->add_option("--name", exportOptions.name, "Only samples whose name holds TEXT (any case)")
        ->type_name("TEXT");
    exportCommand->add_option("-o,--output", exportOptions.output, "OUT.csv; - or none: standard output");
    addDelimiterOption(*exportCommand, exportOptions.delimiter, "','");
    exportCommand->footer("Columns: time, id, name, pathlength_mm, wine, A450, A520, A570, A630, X, Y, Z, L*, C*, h,\n"
                          "a*, b* (full precision), method, method_version, program_version, user, host, source,\n"
                          "file, file_sha256, file_part, name_typed, row. vexa-batch compute reads the export as a\n"
                          "sample file and gives every result again. Exit status: 0 success, 2 nothing written.");

    // A first word that is neither a command nor an option is a mistyped
    // command, about which the parser would only say that a command is needed.
    if (argc > 1 && argv[1][0] != '-') {
        std::vector<std::string> commands;
        for (const CLI::App* command : app.get_subcommands([](const CLI::App*) { return true; }))
            commands.push_back(command->get_name());
        if (std::find(commands.begin(), commands.end(), argv[1]) == commands.end()) {
            std::cerr << "vexa-batch: " << unknownCommandMessage(argv[1], commands)
                      << ".\nRun 'vexa-batch --help' for the commands.\n";
            return kExitFailure;
        }
    }

    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& e) { // --help, --help-all, --version
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "vexa-batch: " << e.what() << "\nRun 'vexa-batch --help' for the commands.\n";
        return kExitFailure;
    }

    computeOptions.journal = journalOf(computeJournalOption, computeJournal);
    spectrumOptions.journal = journalOf(spectrumJournalOption, spectrumJournal);
    if (compute->parsed() || spectrum->parsed()) {
        if (const std::string fault = checkScanFiles(inputs, scanInputs, scanOptions); !fault.empty()) {
            std::cerr << "vexa-batch: " << fault << ".\n";
            return kExitFailure;
        }
        if (scanOptions && (compute->parsed() ? computeOptions.journal : spectrumOptions.journal)) {
            std::cerr << "vexa-batch: --journal does not record samples read from scan files yet.\n";
            return kExitFailure;
        }
        if (scanOptions)
            return compute->parsed()
                       ? runComputeScans(inputs, files.output, computeOptions, scanInputs, std::cout, std::cerr)
                       : runSpectrumScans(inputs, files.output, spectrumOptions, scanInputs, std::cout, std::cerr);
        files.input = inputs.front();
        return compute->parsed() ? runCompute(files, computeOptions, std::cout, std::cerr)
                                 : runSpectrum(files, spectrumOptions, std::cout, std::cerr);
    }
    if (verify->parsed())
        return runJournalVerify(verifyJournal, std::cout, std::cerr);
    if (exportCommand->parsed())
        return runJournalExport(exportOptions, std::cout, std::cerr);
    if (convert->parsed())
        return runConvert(files, convertDelimiter, std::cerr);
    if (chart->parsed())
        return withGui(argc, argv, [&] { return runChart(files, std::cerr); });
    if (sheet->parsed())
        return withGui(argc, argv, [&] { return runSheet(files, std::cerr); });
    return kExitFailure;
}
