#pragma once

// A test program runs many tests in one process (anyone running it while
// working does; ctest runs one test per process and would hide the rest).
// What one test leaves behind must not reach the next, whatever order they
// run in, so after every test the program is put back as the test found it:
// the windows the test made are gone, with everything deleted later; a quit
// that the test asked for is over; nobody answers the alerts; the module
// values of the model and the engine are at their start.
//
// A program that runs inside the application object also gets the
// application back as it was when the tests began: its hooks, preferences,
// menu items, run log and restart mark; no database open and an empty data
// folder; and a close that a test made is forgotten.

#include <QString>

class App;

// Installs the clean-up after every test of the program. Call once, after
// the application object is made and before RUN_ALL_TESTS.
void InstallTestIsolation();
// The same for a program inside the application object, whose data folder
// (made by the program for its tests) is `dataFolder`.
void InstallTestIsolation(App& app, const QString& dataFolder);
