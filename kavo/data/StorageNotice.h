#pragma once
// Tells the user, once a run, that saved data could not be read or saved: a log line alone is
// never seen by the family using the app.

namespace KavoUtils::Data {

struct StorageNotice {
    enum class Problem {
        /// A stored copy is there but cannot be read: the app runs on defaults and leaves it alone.
        UNREADABLE,
        /// A save failed (a full disk, a folder that cannot be written): the old files are kept.
        NOT_SAVED,
    };

    /// Shows a message box about `problem` the first time it is reported in this run; later
    /// reports of the same problem do nothing. The box comes up on the next frame, after the
    /// language of the run is chosen. Main thread only.
    static void report(Problem problem);
    /// Forgets what was shown (tests).
    static void reset();
};

}  // namespace KavoUtils::Data
