#pragma once

namespace vexa {

class Dialogs;
class RecoveryStore;
class TForm1;

// Offers the results of the sessions that did not end normally, with one
// question: "VEXA did not close normally. Recover the N samples of the last
// session?", or "... Recover the samples of N earlier sessions?" when
// several left files. Yes puts the newest into the grid, as File > Open
// would, with the caption "VEXA - (recovered)" and the grid holding unsaved
// results; its file goes once this session's own recovery file holds them.
// The other sessions' samples are kept as results files in the recovery
// folder, and the user is told where. No removes them all.
//
// A recovery file that cannot be read is not loaded: it is set aside as
// damaged, where it is not offered again, and the user is told where it is.
// A session ended while the question is open (a termination signal, a
// logout) leaves every file as it was, for the next start.
void offerRecovery(TForm1& form, Dialogs& dialogs, const RecoveryStore& store);

} // namespace vexa
