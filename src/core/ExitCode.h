#pragma once

// The exit status of the program. A run ends with Success only when everything
// it was asked to do was done; every kind of failure has its own code, so that
// a program that starts Marquillo can tell them apart. The README lists them.

enum class ExitCode : int {
    Success = 0,
    StartupFailed = 1,      // no usable database, or no preset to stamp with
    NoDocument = 2,         // command-line run without a document to process
    DocumentUnreadable = 3, // the document is missing, unreadable or not a PDF
    WrongPassword = 4,      // the document needs a password that was not given
    PresetNotFound = 5,     // no preset has the id of the "s" option
    SaveFailed = 6,         // the document could not be saved to the "d" path
    PrintFailed = 7,        // the document could not be printed
    LogNotStored = 8,       // the run log could not be stored in the database
    NumbersNotTaken = 9,    // the stamp numbers could not be taken from the database
    CounterOutOfRange = 10, // a counter, or a run's numbers, beyond CounterRange's bound
    ContentLost = 11,       // saved, but some page could not be read whole, or not at all
    BadOption = 12,         // an option argument that is no option of the program

    // A value refused as it was given: a counter beyond the bound, or a value
    // of --c or --t that is none.
    BadValue = CounterOutOfRange,
};
