#include "shell/recovery_offer.h"

#include <QFile>
#include <QtGlobal>
#include <exception>

#include "printing/sheet_printing.h"
#include "recovery/recovery_store.h"
#include "shell/command_boundary.h"
#include "shell/dialogs.h"
#include "shell/main_window.h"
#include "shell/unsaved_results.h"

namespace vexa {

namespace {

QString recoveryQuestion(std::int32_t samples)
{
    if (samples == 1)
        return QStringLiteral("VEXA did not close normally. Recover the sample of the last session?");
    return QStringLiteral("VEXA did not close normally. Recover the %1 samples of the last session?").arg(samples);
}

} // namespace

void offerRecovery(TForm1& form, Dialogs& dialogs, const RecoveryStore& store)
{
    for (LeftRecovery& left : store.findLeft()) {
        std::int32_t samples = 0;
        try {
            samples = left.read().rowCount() - 1;
        } catch (const std::exception& e) {
            qWarning("VEXA: the recovery file %s cannot be read: %s", left.file().c_str(), e.what());
            continue;
        }
        if (samples < 1) {
            left.remove();
            continue;
        }
        if (!dialogs.askYesNo(recoveryQuestion(samples))) {
            left.remove();
            continue;
        }
        const QString path = QFile::decodeName(left.file().c_str());
        const bool recovered = runCommand(dialogs, [&] {
            form.openResultsFile(path);
            form.setWindowTitle(windowCaption(QStringLiteral("(recovered)")));
            form.unsavedResults().changed();
        });
        if (recovered)
            left.remove();
        return;
    }
}

} // namespace vexa
