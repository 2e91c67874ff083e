#pragma once

namespace vexa {

class Dialogs;
class RecoveryStore;
class TForm1;

// Offers the results of sessions that did not end normally, newest first:
// "VEXA did not close normally. Recover the N samples of the last session?"
// Yes opens that recovery file as File > Open would, with the caption
// "VEXA - (recovered)" and the grid holding unsaved results; its file is then
// removed and nothing further is offered. No removes the file and offers the
// next. A file that cannot be read is left where it is.
void offerRecovery(TForm1& form, Dialogs& dialogs, const RecoveryStore& store);

} // namespace vexa
