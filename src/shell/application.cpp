#include "shell/application.h"

#include <QApplication>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <exception>
#include <memory>

#include "fonts/design_fonts.h"
#include "infowindows/about_box.h"
#include "infowindows/help_window.h"
#include "infowindows/splash_window.h"
#include "recovery/recovery_store.h"
#include "shell/application_palette.h"
#include "shell/application_style.h"
#include "shell/command_boundary.h"
#include "shell/command_line.h"
#include "shell/dialogs.h"
#include "shell/icon_after_first_frame.h"
#include "shell/main_window.h"
#include "shell/numbering_dialog.h"
#include "shell/recovery_offer.h"
#include "shell/session_end.h"
#include "shell/system_number_settings.h"
#include "shell/unsaved_results.h"
#include "shell/window_journal.h"

namespace vexa {

namespace {

QString noRecoveryText(const QString& folder, const QString& reason)
{
    return QStringLiteral("Unsaved results are not kept for recovery: the recovery folder %1 cannot be used. %2.")
        .arg(folder, reason);
}

} // namespace

int runApplication(int argc, char* argv[])
{
    // The command line is read before the application object exists, which
    // needs a display: --help and --version answer without one.
    const CommandLine commandLine = parseCommandLine(decodeArguments(argc, argv));
    switch (commandLine.action) {
    case CommandLine::Action::Help:
    case CommandLine::Action::Version:
        std::fputs(commandLine.text.toLocal8Bit().constData(), stdout);
        return 0;
    case CommandLine::Action::Error:
        std::fputs(commandLine.text.toLocal8Bit().constData(), stderr);
        return kUsageExitCode;
    case CommandLine::Action::Run:
        break;
    }

    QApplication app(argc, argv);
    // The desktop's style; the menu bar's overflow arrow is read when first shown.
    QApplication::setStyle(new ApplicationStyle);
    QApplication::setApplicationName(QStringLiteral("VEXA"));
    QApplication::setFont(windowFont());
    QApplication::setPalette(applicationPalette(QApplication::palette()));

    ScreenDialogs dialogs;
    SystemNumberSettings numberSettings;

    // This session's recovery file; without one (no writable state folder,
    // or one that other users could reach) the program runs as before, only
    // without recovery, and says so once.
    std::unique_ptr<RecoveryStore> recovery;
    QString noRecovery;
    try {
        recovery = std::make_unique<RecoveryStore>(defaultRecoveryFolder());
    } catch (const std::exception& e) {
        noRecovery = noRecoveryText(QFile::decodeName(defaultRecoveryFolder().c_str()), QString::fromUtf8(e.what()));
        std::fprintf(stderr, "VEXA: %s\n", noRecovery.toLocal8Bit().constData());
    }

    // The journal of readings: made when first used, so that start-up does
    // not wait for the file.
    SettingsJournalPreference journalPreference;
    WindowJournal journal(dialogs, journalPreference, WindowJournal::userJournal());

    TForm1 form1(dialogs, numberSettings);
    form1.setJournal(&journal);
    TForm5 form5; // shows itself, above the main window, until its timer hides it
    TForm4 form4(dialogs, [&form1](std::int32_t startNumber) { form1.NumOrden = startNumber; });

    // The about box and the help window are made when first opened; the main
    // window owns them from then on.
    form1.setAboutBox([&form1]() -> QDialog* { return new TForm2(&form1); });
    form1.setHelpWindow([&form1]() -> QDialog* { return new TForm3(&form1); });
    form1.setNumberingDialog(&form4);
    form1.unsavedResults().setRecoveryStore(recovery.get());
    connectSessionEnd(form1);

    form1.showMaximized();
    // The main window and the splash carry the icon's small drawings
    // themselves, and the application none yet: a window made while the
    // application has an icon is sent it twice, once as it is made and once
    // more as its own.
    giveFullIconAfterFirstFrame(form1, {&form1, &form5});
    // Once the event loop runs, so that the main window is up and the boxes
    // have it to sit on: first what a crashed session left, then the file
    // named on the command line.
    QTimer::singleShot(0, &form1, [&form1, &dialogs, &commandLine, &recovery, &noRecovery] {
        if (recovery)
            offerRecovery(form1, dialogs, *recovery);
        else
            dialogs.showMessage(noRecovery);
        openStartupFile(form1, dialogs, commandLine.file);
    });
    return QApplication::exec();
}

void openStartupFile(TForm1& form, Dialogs& dialogs, const QString& path)
{
    // A session ended during the recovery question opens nothing more: the
    // grid it leaves is what the recovery file keeps.
    if (path.isEmpty() || form.unsavedResults().sessionEnding())
        return;
    runCommand(dialogs, [&form, &path] {
        UnsavedResults& unsaved = form.unsavedResults();
        if (!unsaved.mayDiscard(UnsavedResults::Discarding::Open))
            return;
        const UnsavedResults::Agreed agreed(unsaved);
        form.openResultsFile(path);
    });
}

} // namespace vexa
